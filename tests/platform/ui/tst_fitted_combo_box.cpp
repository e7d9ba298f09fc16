#include "platform/ui/fitted_combo_box.h"

#include "support/test_environment.h"
#include "support/test_main.h"

#include <QStringList>
#include <QTest>

using namespace kelza::ui;

namespace {

// Counts the texts it measures.
class CountingComboBox : public FittedComboBox
{
public:
    mutable int measured = 0;

protected:
    int textWidth(const QString &text) const override
    {
        ++measured;
        return FittedComboBox::textWidth(text);
    }
};

// The days of a long season, the longest text among them given.
QStringList seasonDays(int count, const QString &longest)
{
    QStringList days;
    days.reserve(count);
    for (int i = 1; i <= count; ++i)
        days.append(QStringLiteral("JOURNEE %1 (6 janv. 2025)").arg(i % 100));
    days[count / 2] = longest;
    return days;
}

} // namespace

class TestFittedComboBox : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // Of a few items, the box is as wide and as tall as Qt's box fitted to its contents.
    void aFewItemsSizeAsQtFitsThem_data()
    {
        QTest::addColumn<QStringList>("items");
        QTest::addColumn<QString>("placeholder");
        QTest::newRow("none") << QStringList() << QString();
        QTest::newRow("one") << QStringList{u"Gardien"_qs} << QString();
        QTest::newRow("the widest in the middle")
            << QStringList{u"Défenseur"_qs, u"Milieu offensif gauche"_qs, u"Ailier"_qs} << QString();
        QTest::newRow("a placeholder wider than the items")
            << QStringList{u"A"_qs, u"B"_qs} << u"Choisir un poste sur le terrain"_qs;
    }
    void aFewItemsSizeAsQtFitsThem()
    {
        QFETCH(QStringList, items);
        QFETCH(QString, placeholder);
        FittedComboBox fitted;
        QComboBox qt;
        qt.setSizeAdjustPolicy(QComboBox::AdjustToContents);
        for (QComboBox *box : {static_cast<QComboBox *>(&fitted), &qt}) {
            box->addItems(items);
            box->setPlaceholderText(placeholder);
        }
        QCOMPARE(fitted.sizeHint(), qt.sizeHint());
        QCOMPARE(fitted.minimumSizeHint(), qt.minimumSizeHint());
    }

    // Of a season's days, the box measures only the longest texts, once however the items
    // came, and is as wide as the widest; a longer item added widens it.
    void manyItemsMeasureOnlyTheLongest_data()
    {
        QTest::addColumn<bool>("oneByOne");
        QTest::newRow("added at once") << false;
        QTest::newRow("added one by one") << true;
    }
    void manyItemsMeasureOnlyTheLongest()
    {
        QFETCH(bool, oneByOne);
        const QString longest = QStringLiteral("JOURNEE 625 (28 sept. 2036)");
        const QStringList days = seasonDays(10000, longest);
        CountingComboBox box;
        if (oneByOne) {
            for (const QString &day : days)
                box.addItem(day);
        } else {
            box.addItems(days);
        }
        const int width = box.sizeHint().width();
        QVERIFY(box.measured <= FittedComboBox::measuredTexts);
        QComboBox alone;
        alone.addItem(longest);
        QCOMPARE(width, alone.sizeHint().width());

        box.measured = 0;
        box.sizeHint();
        box.minimumSizeHint();
        QCOMPARE(box.measured, 0);

        box.addItem(longest + QStringLiteral(" · reportée"));
        QVERIFY(box.sizeHint().width() > width);
        QVERIFY(box.measured <= FittedComboBox::measuredTexts);
    }
};

KELZA_TEST_MAIN(TestFittedComboBox)
#include "tst_fitted_combo_box.moc"
