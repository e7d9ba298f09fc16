#include "shared/widgets/kept_part.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace kelza;

namespace {

// A part showing `value`: a button, a field named "field" and, for an odd value, a field named
// "odd".
QWidget *keptPartOf(const int &value)
{
    auto *box = new QWidget;
    box->setObjectName(QString::number(value));
    auto *column = new QVBoxLayout(box);
    auto *button = new QPushButton(QString::number(value));
    button->setObjectName(QStringLiteral("button"));
    column->addWidget(button);
    auto *field = new QLineEdit;
    field->setObjectName(QStringLiteral("field"));
    column->addWidget(field);
    if (value % 2 != 0) {
        auto *odd = new QLineEdit;
        odd->setObjectName(QStringLiteral("odd"));
        column->addWidget(odd);
    }
    return box;
}

} // namespace

class TestKeptPart : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void showKeepsOrSwapsInPlace_data()
    {
        QTest::addColumn<int>("next"); // the value shown second (the first is 1)
        QTest::addColumn<QString>("focusedName"); // the control of the part focused, empty: focus above
        QTest::addColumn<bool>("madeAgain");
        QTest::addColumn<QString>("focusAfter"); // the control of the part focused after, empty: above
        QTest::newRow("equal value keeps the widget") << 1 << u"field"_qs << false << u"field"_qs;
        QTest::newRow("other value swaps it in place") << 2 << QString() << true << QString();
        QTest::newRow("focus to the same-named control") << 2 << u"field"_qs << true << u"field"_qs;
        // Never to another control, which a key meant for the former one would press.
        QTest::newRow("focus to the part itself when none has the name") << 2 << u"odd"_qs << true << u"2"_qs;
    }

    // Given an equal value the part keeps its widget, and the focus in it; given another, the
    // new widget sits at the same index of the layout, shown, the former one hidden at once and
    // deleted from the event loop, and the focus held in the former goes to the new one.
    void showKeepsOrSwapsInPlace()
    {
        QFETCH(int, next);
        QFETCH(QString, focusedName);
        QFETCH(bool, madeAgain);
        QFETCH(QString, focusAfter);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *above = new QLineEdit;
        layout->addWidget(above);
        layout->addWidget(new QLineEdit);
        KeptPart<int> kept(keptPartOf);
        kept.placeAt(layout, 1);
        QVERIFY(!kept.content());
        QVERIFY(kept.setShown(1));
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QPointer<QWidget> former = kept.content();
        QCOMPARE(layout->indexOf(former), 1);
        QWidget *focused = focusedName.isEmpty() ? above : former->findChild<QWidget *>(focusedName);
        focused->setFocus();

        QCOMPARE(kept.setShown(next), madeAgain);
        QWidget *shown = kept.content();
        QCOMPARE(shown->objectName(), QString::number(next));
        QCOMPARE(layout->indexOf(shown), 1);
        QCOMPARE(layout->count(), 3);
        QVERIFY(shown->isVisible());
        QCOMPARE(shown == former, !madeAgain);
        QWidget *expected = focusAfter.isEmpty() ? above
            : focusAfter == shown->objectName()  ? shown
                                                 : shown->findChild<QWidget *>(focusAfter);
        QCOMPARE(window.focusWidget(), expected);
        if (madeAgain) {
            QVERIFY(former && former->isHidden());
            QTRY_VERIFY(!former);
        }
    }
};

KELZA_TEST_MAIN(TestKeptPart)
#include "tst_kept_part.moc"
