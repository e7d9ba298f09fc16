#include "shared/widgets/filter_dropdown.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"

#include <QComboBox>
#include <QTest>

using namespace kelza;

class TestFilterDropdown : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareScreens(); }

    // The label first; a value no item holds shows the label; offering other items keeps the
    // value shown when they hold it and tells nobody; only the user's choice is reported.
    void showsAndReports()
    {
        QList<std::optional<qint64>> reported;
        FilterDropdown<qint64> drop(QStringLiteral("Toutes les compétitions"),
                                    [&reported](std::optional<qint64> value) { reported.append(value); });
        drop.show({{4, QStringLiteral("Coupe")}, {6, QStringLiteral("Ligue")}}, 6);
        QCOMPARE(drop.count(), 3);
        QCOMPARE(drop.comboBox()->itemText(0), QStringLiteral("Toutes les compétitions"));
        QCOMPARE(drop.currentIndex(), 2);

        drop.show({{4, QStringLiteral("Coupe")}}, 6);
        QCOMPARE(drop.currentIndex(), 0);
        drop.show({{4, QStringLiteral("Coupe")}, {6, QStringLiteral("Ligue")}}, 6);
        QCOMPARE(drop.currentIndex(), 2);
        QVERIFY(reported.isEmpty());

        drop.setCurrentIndex(1);
        drop.setCurrentIndex(0);
        QCOMPARE(reported, (QList<std::optional<qint64>>{4, std::nullopt}));
    }
};

KELZA_TEST_MAIN(TestFilterDropdown)
#include "tst_filter_dropdown.moc"
