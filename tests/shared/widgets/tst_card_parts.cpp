#include "shared/widgets/card_parts.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QVBoxLayout>

using namespace kelza;

namespace {

// A part holding a button and a field, named `name`.
QWidget *part(const QString &name)
{
    auto *box = new QWidget;
    box->setObjectName(name);
    auto *column = new QVBoxLayout(box);
    column->addWidget(new QPushButton(name));
    column->addWidget(new QLineEdit);
    return box;
}

} // namespace

class TestCardParts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void replacePartTakesItsPlace_data()
    {
        QTest::addColumn<bool>("focusedBefore"); // whether the old part held the keyboard focus
        QTest::newRow("focus elsewhere") << false;
        QTest::newRow("focus inside") << true;
    }

    // The new part sits where the old one was, shown at once; the old one is hidden at once and
    // deleted from the event loop; the focus inside the old part, on a control the new one has
    // not, goes to the new part itself (never to another control).
    void replacePartTakesItsPlace()
    {
        QFETCH(bool, focusedBefore);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *above = new QLineEdit;
        layout->addWidget(above);
        QWidget *slot = nullptr;
        replacePart(layout, slot, part(u"first"_qs));
        layout->addWidget(new QLineEdit);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(layout->indexOf(slot), 1);
        const QPointer<QWidget> old = slot;
        (focusedBefore ? static_cast<QWidget *>(old->findChild<QLineEdit *>()) : above)->setFocus();

        replacePart(layout, slot, part(u"second"_qs));
        QCOMPARE(slot->objectName(), u"second");
        QCOMPARE(layout->indexOf(slot), 1);
        QVERIFY(slot->isVisible());
        QVERIFY(old && old->isHidden());
        QCOMPARE(window.focusWidget() == slot, focusedBefore);
        QCOMPARE(window.focusWidget() == above, !focusedBefore);
        QTRY_VERIFY(!old);
        QCOMPARE(layout->count(), 3);
    }
};

KELZA_TEST_MAIN(TestCardParts)
#include "tst_card_parts.moc"
