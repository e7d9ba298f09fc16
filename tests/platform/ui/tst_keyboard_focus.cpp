#include "platform/ui/button.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/keyboard_focus.h"
#include "platform/ui/toggle_switch.h"
#include "support/test_main.h"

#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

using namespace kelza;

namespace {

// A window whose frame takes the focus on a click, as the application's frame does, around a
// field, a control and a label.
class FramedWindow : public QWidget
{
public:
    explicit FramedWindow(QWidget *control)
        : frame(new QWidget(this))
        , field(new QLineEdit(frame))
        , control(control)
        , label(new QLabel(QStringLiteral("Un texte"), frame))
    {
        frame->setFocusPolicy(Qt::StrongFocus);
        auto *column = new QVBoxLayout(frame);
        column->addWidget(field);
        control->setParent(frame);
        column->addWidget(control);
        column->addWidget(label);
        (new QVBoxLayout(this))->addWidget(frame);
    }

    QWidget *frame;
    QLineEdit *field;
    QWidget *control;
    QLabel *label;
};

enum class Control { keyboardOnlyButton, disabledButton, button, keyboardOnlySwitch, label };

} // namespace

Q_DECLARE_METATYPE(Control)

class TestKeyboardFocus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // A press on a control that does not take the focus from a click leaves it in the field
    // being written in; one that takes it takes it; a press on no control goes to the frame,
    // as Qt does.
    void pressKeepsTheFocusOffRefusingControls_data()
    {
        QTest::addColumn<Control>("pressed");
        QTest::addColumn<QString>("focusAfter"); // "field", "control" or "frame"
        QTest::newRow("button reached from the keyboard only") << Control::keyboardOnlyButton << "field";
        QTest::newRow("disabled button") << Control::disabledButton << "field";
        QTest::newRow("switch reached from the keyboard only") << Control::keyboardOnlySwitch << "field";
        QTest::newRow("button taking the click") << Control::button << "control";
        QTest::newRow("label") << Control::label << "frame";
    }

    void pressKeepsTheFocusOffRefusingControls()
    {
        QFETCH(Control, pressed);
        QFETCH(QString, focusAfter);
        QWidget *control = pressed == Control::keyboardOnlySwitch
            ? static_cast<QWidget *>(new ui::Switch(QStringLiteral("Compte bloqué")))
            : new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Envoyer"));
        if (pressed == Control::keyboardOnlyButton || pressed == Control::keyboardOnlySwitch)
            control->setFocusPolicy(Qt::TabFocus);
        control->setEnabled(pressed != Control::disabledButton);
        FramedWindow window(control);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        QTest::mouseClick(window.field, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), window.field);

        QTest::mouseClick(pressed == Control::label ? static_cast<QWidget *>(window.label) : control, Qt::LeftButton);
        const QHash<QString, QWidget *> widgets{
            {u"field"_qs, window.field}, {u"control"_qs, control}, {u"frame"_qs, window.frame}};
        QCOMPARE(QApplication::focusWidget(), widgets.value(focusAfter));
        // Keys typed next go where the focus is: the field keeps them.
        QCoreApplication::processEvents();
        QTest::keyClicks(QApplication::focusWidget(), u"ok"_qs);
        QCOMPARE(window.field->text(), focusAfter == u"field" ? u"ok"_qs : QString());
    }

    // A button or switch disabled while it holds the focus keeps it (no key reaches it, and
    // none reaches the next control); Tab goes on from it, and hidden it hands the focus on.
    void disabledControlKeepsTheFocus_data()
    {
        QTest::addColumn<bool>("isSwitch");
        QTest::newRow("button") << false;
        QTest::newRow("switch") << true;
    }

    void disabledControlKeepsTheFocus()
    {
        QFETCH(bool, isSwitch);
        QWidget *control = isSwitch ? static_cast<QWidget *>(new ui::Switch(QStringLiteral("Compte bloqué")))
                                    : new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Mettre à jour"));
        FramedWindow window(control);
        auto *next = new ui::Button(ui::Button::Kind::Text, QStringLiteral("Suivant"), window.frame);
        window.frame->layout()->addWidget(next);
        int pressed = 0;
        connect(next, &QPushButton::clicked, this, [&pressed] { ++pressed; });
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        control->setFocus(Qt::TabFocusReason);

        control->setEnabled(false);
        QCOMPARE(QApplication::focusWidget(), control);
        QTest::keyClick(&window, Qt::Key_Space);
        QCOMPARE(pressed, 0);
        control->setEnabled(true);
        QCOMPARE(QApplication::focusWidget(), control);

        control->setEnabled(false);
        QTest::keyClick(control, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), next);
        control->setEnabled(true);
        control->setFocus(Qt::TabFocusReason);
        control->setEnabled(false);
        control->hide();
        QVERIFY(QApplication::focusWidget() != control);
    }

    // The ring shows where the keyboard put the focus, not where a click did, though Tab was
    // pressed in the window before.
    void ringOnlyWhereTheKeyboardPutTheFocus()
    {
        QWidget window;
        auto *column = new QVBoxLayout(&window);
        auto *field = new QLineEdit;
        auto *first = new ui::Switch(QStringLiteral("Compte bloqué"));
        auto *second = new ui::Switch(QStringLiteral("Administrateur du site"));
        for (QWidget *widget :
             {static_cast<QWidget *>(field), static_cast<QWidget *>(first), static_cast<QWidget *>(second)})
            column->addWidget(widget);
        window.show();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        field->setFocus(Qt::MouseFocusReason);
        QTest::keyClick(field, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), first);
        QVERIFY(ui::showsKeyboardFocus(*first));

        QTest::mouseClick(second, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), second);
        QVERIFY(!ui::showsKeyboardFocus(*second));
        QTest::keyClick(second, Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget(), first);
        QVERIFY(ui::showsKeyboardFocus(*first));
    }

    // A part built again gives the focus to its control of the same name, else holds it itself.
    void focusTakerOfARebuiltPart_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("taker");
        QTest::newRow("control of the same name") << "accept"
                                                  << "accept";
        QTest::newRow("the part itself, so named") << "card"
                                                   << "card";
        QTest::newRow("a control the part no longer has") << "refuse"
                                                          << "card";
        QTest::newRow("a disabled control of the same name") << "later"
                                                             << "card";
        QTest::newRow("no name") << ""
                                 << "card";
    }

    void focusTakerOfARebuiltPart()
    {
        QFETCH(QString, name);
        QFETCH(QString, taker);
        QWidget card;
        card.setObjectName(u"card"_qs);
        auto *accept = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Accepter"), &card);
        accept->setObjectName(u"accept"_qs);
        auto *later = new ui::Button(ui::Button::Kind::Text, QStringLiteral("Plus tard"), &card);
        later->setObjectName(u"later"_qs);
        later->setEnabled(false);
        QCOMPARE(ui::focusTakerIn(&card, name)->objectName(), taker);
    }
};

KELZA_TEST_MAIN(TestKeyboardFocus)
#include "tst_keyboard_focus.moc"
