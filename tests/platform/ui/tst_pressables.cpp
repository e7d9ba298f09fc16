#include "kit_theme_fixture.h"

#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/link_tile.h"
#include "platform/ui/navigation_item.h"
#include "platform/ui/pressable_row.h"
#include "support/test_main.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

using namespace kelza::ui;

namespace {

enum class PressableKind { Card, LinkTile, Button, NavigationItem, PressableRow };

// A window with a field, then the pressable thing under test: Tab from the field reaches it.
struct Window
{
    explicit Window(PressableKind kind)
    {
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(field);
        switch (kind) {
        case PressableKind::Card: {
            auto *card = new Card;
            card->setClickable(true);
            (new QVBoxLayout(card))->addWidget(new QLabel(QStringLiteral("Racing Lagune")));
            card->setMinimumSize(240, 90);
            spy = std::make_unique<QSignalSpy>(card, &Card::clicked);
            target = card;
            break;
        }
        case PressableKind::LinkTile:
            target = new LinkTile(QStringLiteral("settings"), QStringLiteral("Paramètres"));
            break;
        case PressableKind::Button:
            target = new Button(Button::Kind::Filled, QStringLiteral("CRÉER L'ÉQUIPE"));
            break;
        case PressableKind::NavigationItem:
            target = new NavigationItem(NavigationItem::Place::Bar, QStringLiteral("groups_outlined"),
                                        QStringLiteral("groups"), QStringLiteral("Équipes"));
            break;
        case PressableKind::PressableRow: {
            auto *row = new PressableRow;
            row->setText(QStringLiteral("Racing Lagune"));
            auto *content = new QHBoxLayout;
            content->addWidget(new QLabel(QStringLiteral("Racing Lagune")));
            row->setRowLayout(content);
            target = row;
            break;
        }
        }
        if (!spy)
            spy = std::make_unique<QSignalSpy>(static_cast<QAbstractButton *>(target), &QAbstractButton::clicked);
        layout->addWidget(target);
        window.resize(320, 240);
        window.show();
        QApplication::setActiveWindow(&window);
    }

    QWidget window;
    QLineEdit *field = new QLineEdit;
    QWidget *target = nullptr;
    std::unique_ptr<QSignalSpy> spy;
};

} // namespace

Q_DECLARE_METATYPE(PressableKind)

class TestPressables : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        testing::useFixtureTheme();
    }

    void kinds_data()
    {
        QTest::addColumn<PressableKind>("kind");
        QTest::newRow("clickable card") << PressableKind::Card;
        QTest::newRow("link tile") << PressableKind::LinkTile;
        QTest::newRow("button") << PressableKind::Button;
        QTest::newRow("navigation item") << PressableKind::NavigationItem;
        QTest::newRow("pressable row") << PressableKind::PressableRow;
    }

    // Reached by Tab, the thing shows the focus ring; Enter, keypad Enter and Space each press
    // it once; a held key presses it no more.
    void keyboardFocusShowsTheRingAndKeysPress_data() { kinds_data(); }
    void keyboardFocusShowsTheRingAndKeysPress()
    {
        QFETCH(PressableKind, kind);
        Window w(kind);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.field->setFocus(Qt::MouseFocusReason);
        const QImage plain = w.target->grab().toImage();
        QTest::keyClick(w.field, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), w.target);
        QVERIFY(w.target->grab().toImage() != plain);

        QTest::keyClick(w.target, Qt::Key_Return);
        QCOMPARE(w.spy->size(), 1);
        QTest::keyClick(w.target, Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(w.spy->size(), 2);
        QTest::keyClick(w.target, Qt::Key_Space);
        QCOMPARE(w.spy->size(), 3);
        QTest::sendKeyEvent(QTest::KeyAction::Press, w.target, Qt::Key_Return, '\r', Qt::NoModifier);
        QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"), true);
        QApplication::sendEvent(w.target, &repeat);
        QCOMPARE(w.spy->size(), 4);
    }

    // Focused by the mouse, the thing shows no ring: the look is the one it has unfocused.
    void mouseFocusShowsNoRing_data() { kinds_data(); }
    void mouseFocusShowsNoRing()
    {
        QFETCH(PressableKind, kind);
        Window w(kind);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        w.field->setFocus(Qt::MouseFocusReason);
        const QImage plain = w.target->grab().toImage();
        w.target->setFocus(Qt::MouseFocusReason);
        QCOMPARE(QApplication::focusWidget(), w.target);
        QCOMPARE(w.target->grab().toImage(), plain);
    }

    // A row's content lets the pointer through: a click on it presses the row.
    void rowContentPressesTheRow()
    {
        Window w(PressableKind::PressableRow);
        QVERIFY(QTest::qWaitForWindowActive(&w.window));
        auto *label = w.target->findChild<QLabel *>();
        QVERIFY(label);
        QVERIFY(label->testAttribute(Qt::WA_TransparentForMouseEvents));
        QTest::mouseClick(w.target, Qt::LeftButton, {}, label->geometry().center());
        QCOMPARE(w.spy->size(), 1);
        QVERIFY(w.target->sizeHint().height() >= label->sizeHint().height());
    }

    // A tint colours the surface inside the border and leaves the border as it was.
    void tintColoursTheSurfaceInsideTheBorder()
    {
        Card card;
        card.setBorder([](const ThemeData &) { return BorderSide{QColor(Qt::black), 2}; });
        card.resize(120, 60);
        const QImage plain = card.grab().toImage();
        card.setTint(ColorRole::fixed(QColor(0, 200, 0)));
        const QImage tinted = card.grab().toImage();
        const QPoint middle(60, 30);
        const QPoint onTheBorder(0, 30);
        QCOMPARE(tinted.pixelColor(middle), QColor(0, 200, 0));
        QVERIFY(plain.pixelColor(middle) != QColor(0, 200, 0));
        QCOMPARE(tinted.pixelColor(onTheBorder), plain.pixelColor(onTheBorder));
    }

    // A card that is not clickable takes no focus and ignores the keys.
    void plainCardIgnoresTheKeyboard()
    {
        Card card;
        QSignalSpy clicked(&card, &Card::clicked);
        QCOMPARE(card.focusPolicy(), Qt::NoFocus);
        QTest::keyClick(&card, Qt::Key_Return);
        QTest::keyClick(&card, Qt::Key_Space);
        QCOMPARE(clicked.size(), 0);
    }
};

KELZA_TEST_MAIN(TestPressables)
#include "tst_pressables.moc"
