#include "kit_theme_fixture.h"

#include "platform/ui/chip.h"
#include "platform/ui/color_math.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/segmented_choice.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/toggle_switch.h"
#include "support/test_main.h"

#include <QAbstractItemView>
#include <QButtonGroup>
#include <QComboBox>
#include <QLineEdit>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QStyleOptionMenuItem>
#include <QTest>
#include <QVBoxLayout>

using namespace kelza::ui;

class TestSelectionControls : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        testing::useFixtureTheme();
    }

    // A click anywhere on the row, the title included, toggles it.
    void wholeRowToggles()
    {
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        auto *check = new CheckBox(QStringLiteral("Modifications apportées à votre compte"));
        auto *toggle = new Switch(QStringLiteral("Notifications"));
        toggle->setSubtitle(QStringLiteral("Sur cet appareil"));
        layout->addWidget(check);
        layout->addWidget(toggle);
        page.resize(500, 200);
        page.show();
        QTest::mouseClick(check, Qt::LeftButton, {}, QPoint(check->width() - 10, check->height() / 2));
        QVERIFY(check->isChecked());
        QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(10, toggle->height() / 2));
        QVERIFY(toggle->isChecked());
        QTest::mouseClick(toggle, Qt::LeftButton, {}, QPoint(toggle->width() - 10, toggle->height() / 2));
        QVERIFY(!toggle->isChecked());
    }

    // A glyph before the title takes its colour and pushes the title to its right; the row
    // still toggles when it is pressed.
    void switchWithALeadingGlyph()
    {
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *plain = new Switch(QStringLiteral("Compte bloqué"));
        auto *marked = new Switch(QStringLiteral("Compte bloqué"));
        marked->setLeadingIcon(QStringLiteral("block"), ColorRole::fixed(Qt::magenta));
        layout->addWidget(plain);
        layout->addWidget(marked);
        page.resize(400, 200);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        QCOMPARE(marked->leadingIcon(), QStringLiteral("block"));
        const QImage shot = marked->grab().toImage();
        // The glyph stands at the start of the row, in its colour.
        int glyph = 0;
        for (int x = 0; x < 24; ++x)
            for (int y = 0; y < shot.height(); ++y)
                glyph += shot.pixelColor(x, y) == QColor(Qt::magenta) ? 1 : 0;
        QVERIFY(glyph > 20);
        // The title starts after it: its first inked column is further right than the plain row's.
        const auto firstInk = [](const QImage &image) {
            const QColor background = image.pixelColor(image.width() / 2, 0);
            for (int x = 0; x < image.width(); ++x)
                for (int y = 0; y < image.height(); ++y)
                    // Ink: not the background, nor the magenta glyph on it.
                    if (const QColor c = image.pixelColor(x, y); c != background && (c.red() < 200 || c.blue() < 200))
                        return x;
            return -1;
        };
        QVERIFY(firstInk(shot) >= firstInk(plain->grab().toImage()) + 24);
        QTest::mouseClick(marked, Qt::LeftButton, {}, QPoint(12, marked->height() / 2));
        QVERIFY(marked->isChecked());
    }

    // Reached with Tab, a check box, a radio row and a switch each draw a focus ring; they
    // draw none once Tab has moved on.
    void keyboardFocusShowsARing()
    {
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        auto *first = new QLineEdit;
        auto *check = new CheckBox(QStringLiteral("Rester connecté"));
        auto *radio = new RadioButton(QStringLiteral("Public"));
        auto *toggle = new Switch(QStringLiteral("Notifications"));
        auto *last = new QLineEdit;
        for (QWidget *widget :
             {static_cast<QWidget *>(first), static_cast<QWidget *>(check), static_cast<QWidget *>(radio),
              static_cast<QWidget *>(toggle), static_cast<QWidget *>(last)})
            layout->addWidget(widget);
        page.resize(500, 300);
        page.show();
        QVERIFY(QTest::qWaitForWindowExposed(&page));
        first->setFocus(Qt::OtherFocusReason);
        QList<QImage> unfocused;
        for (QWidget *control :
             {static_cast<QWidget *>(check), static_cast<QWidget *>(radio), static_cast<QWidget *>(toggle)})
            unfocused << control->grab().toImage();
        int i = 0;
        for (QWidget *control :
             {static_cast<QWidget *>(check), static_cast<QWidget *>(radio), static_cast<QWidget *>(toggle)}) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), control);
            QVERIFY2(control->grab().toImage() != unfocused.at(i), control->metaObject()->className());
            ++i;
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(toggle->grab().toImage(), unfocused.at(2));
    }

    void radioRowsExcludeEachOther()
    {
        QWidget page;
        auto *layout = new QVBoxLayout(&page);
        auto *publicRow = new RadioButton(QStringLiteral("Public"));
        publicRow->setSubtitle(QStringLiteral("Les informations sont disponibles pour tous"));
        auto *privateRow = new RadioButton(QStringLiteral("Privé"));
        layout->addWidget(publicRow);
        layout->addWidget(privateRow);
        page.show();
        QTest::mouseClick(publicRow, Qt::LeftButton);
        QVERIFY(publicRow->isChecked());
        QTest::mouseClick(privateRow, Qt::LeftButton);
        QVERIFY(privateRow->isChecked());
        QVERIFY(!publicRow->isChecked());
        // A subtitle makes the row taller.
        QVERIFY(publicRow->heightForWidth(400) > privateRow->heightForWidth(400));
    }

    void choiceChipsAreExclusiveFilterChipsAreNot()
    {
        QButtonGroup choices;
        Chip all(QStringLiteral("Tous"));
        Chip mine(QStringLiteral("Mes équipes"));
        choices.addButton(&all);
        choices.addButton(&mine);
        all.click();
        mine.click();
        QVERIFY(mine.isChecked());
        QVERIFY(!all.isChecked());

        Chip u17(QStringLiteral("U17"), Chip::Variant::Filter);
        Chip u19(QStringLiteral("U19"), Chip::Variant::Filter);
        QVERIFY(u17.icon().isNull());
        u17.click();
        u19.click();
        QVERIFY(u17.isChecked() && u19.isChecked());
        // A selected filter chip shows its check.
        QVERIFY(!u17.icon().isNull());
        u17.click();
        QVERIFY(!u17.isChecked());
        QVERIFY(u17.icon().isNull());
    }

    void segmentedChoiceSelectsOne()
    {
        SegmentedChoice order;
        order.addSegment(QStringLiteral("Croissant"), QStringLiteral("asc"), QStringLiteral("arrow_upward"));
        order.addSegment(QStringLiteral("Décroissant"), QStringLiteral("desc"), QStringLiteral("arrow_downward"));
        QCOMPARE(order.selectedIndex(), 0);
        QSignalSpy changed(&order, &SegmentedChoice::selectionChanged);
        order.segment(1)->click();
        QCOMPARE(order.selectedValue(), QVariant(QStringLiteral("desc")));
        QCOMPARE(changed.count(), 1);
        QCOMPARE(changed.at(0).at(0).toInt(), 1);
        // Clicking the selected segment keeps it selected.
        order.segment(1)->click();
        QCOMPARE(order.selectedIndex(), 1);
        order.setSelectedValue(QStringLiteral("asc"));
        QCOMPARE(order.selectedIndex(), 0);
        QCOMPARE(order.segment(0)->property("segment").toString(), QStringLiteral("first"));
        QCOMPARE(order.segment(1)->property("segment").toString(), QStringLiteral("last"));
    }

    // A choice longer than its field ends in an ellipsis before the arrow: its text's ink
    // stops short of the box's right edge.
    void dropDownCutsALongChoice()
    {
        DropDown status(QStringLiteral("Statut"));
        status.addItem(QStringLiteral("Toutes les compétitions de la saison en cours"), 1);
        status.setCurrentIndex(0);
        status.setFixedWidth(180);
        status.show();
        QVERIFY(QTest::qWaitForWindowExposed(&status));
        QComboBox *box = status.comboBox();
        QVERIFY(box->width() < box->fontMetrics().horizontalAdvance(box->currentText()));
        const QImage shot = box->grab().toImage();
        const QColor background = shot.pixelColor(shot.width() - 1, 0);
        int inkAtTheEdge = 0;
        for (int x = shot.width() - 3; x < shot.width(); ++x)
            for (int y = 0; y < shot.height(); ++y)
                inkAtTheEdge += shot.pixelColor(x, y) != background ? 1 : 0;
        QCOMPARE(inkAtTheEdge, 0);
    }

    // A box fitting its items resizes itself a moment after they change, whatever its field:
    // the field puts it back within itself at once.
    void dropDownKeepsItsBoxWithinTheField()
    {
        DropDown status(QStringLiteral("Statut"));
        status.setFixedWidth(180);
        status.show();
        QVERIFY(QTest::qWaitForWindowExposed(&status));
        QComboBox *box = status.comboBox();
        const QRect placed = box->geometry();
        status.addItem(QStringLiteral("Toutes les compétitions de la saison en cours"), 1);
        // What the box does then (QComboBox::AdjustToContents).
        box->adjustSize();
        QCOMPARE(box->geometry(), placed);
    }

    void dropDownStartsWithoutChoice()
    {
        DropDown post(QStringLiteral("Poste"));
        post.setHint(QStringLiteral("Choisir un poste"));
        post.addItem(QStringLiteral("Gardien"), 1);
        post.addItem(QStringLiteral("Défenseur"), 2);
        QCOMPARE(post.currentIndex(), -1);
        QVERIFY(!post.labelFloats());
        QSignalSpy changed(&post, &DropDown::currentIndexChanged);
        post.setCurrentValue(2);
        QCOMPARE(post.currentIndex(), 1);
        QCOMPARE(post.currentValue(), QVariant(2));
        QVERIFY(post.labelFloats());
        QCOMPARE(changed.count(), 1);
        post.setCurrentValue(99);
        QCOMPARE(post.currentIndex(), -1);
    }

    // An item's glyph takes the colour given with it (a status and its colour), else the text's.
    void dropDownItemGlyphsTakeTheirColours()
    {
        DropDown status(QStringLiteral("Statut"));
        status.addItem(QStringLiteral("Suspendu"), 0, QStringLiteral("block"), ColorRole::fixed(QColor(0xE53E4D)));
        status.addItem(QStringLiteral("Actif"), 1, QStringLiteral("check_circle"), ColorRole::fixed(QColor(0x22A559)));
        status.addItem(QStringLiteral("Autre"), 2, QStringLiteral("help"));
        const auto inked = [&status](int index, const QColor &colour) {
            const QImage glyph = status.comboBox()->itemIcon(index).pixmap(18, 18).toImage();
            int pixels = 0;
            for (int y = 0; y < glyph.height(); ++y)
                for (int x = 0; x < glyph.width(); ++x) {
                    const QColor pixel = glyph.pixelColor(x, y);
                    pixels += pixel.alpha() > 200 && qAbs(pixel.red() - colour.red()) < 8 &&
                        qAbs(pixel.green() - colour.green()) < 8 && qAbs(pixel.blue() - colour.blue()) < 8;
                }
            return pixels;
        };
        QVERIFY(inked(0, QColor(0xE53E4D)) > 10);
        QVERIFY(inked(1, QColor(0x22A559)) > 10);
        QCOMPARE(inked(1, QColor(0xE53E4D)), 0);
        QVERIFY(inked(2, currentTheme().textTheme.bodyLarge.color) > 10);
    }

    // The list opens as one of the theme's menus under the whole field: rows of a menu item's
    // height on the popup's rounded panel, the row the keyboard is on highlighted, a heading neither highlighted nor
    // chosen.
    void dropDownListIsAMenu()
    {
        DropDown event(QStringLiteral("Évènement"));
        event.addHeading(QStringLiteral("Matchs"));
        event.addItem(QStringLiteral("Séance du mardi"), 1);
        event.addItem(QStringLiteral("Tournoi"), 2);
        event.resize(320, event.sizeHint().height());
        event.show();
        QVERIFY(QTest::qWaitForWindowExposed(&event));
        event.comboBox()->showPopup();
        QAbstractItemView *list = event.comboBox()->view();
        QTRY_VERIFY(list->isVisible());

        QStyleOptionMenuItem item;
        item.menuItemType = QStyleOptionMenuItem::Normal;
        item.text = QStringLiteral("Tournoi");
        const int menuRow = list->style()->sizeFromContents(QStyle::CT_MenuItem, &item, QSize(), list).height();
        const QModelIndex chosen = list->model()->index(2, 0);
        QCOMPARE(list->visualRect(chosen).height(), menuRow);

        list->setCurrentIndex(chosen);
        QWidget *window = list->window();
        // The list spans the whole field, not only the text inside it.
        QCOMPARE(window->x(), event.mapToGlobal(QPoint(0, 0)).x());
        QVERIFY(window->width() >= event.width());
        const QImage shot = window->grab().toImage();
        const PopupThemeData &popup = currentTheme().popup;
        QCOMPARE(shot.pixelColor(0, 0).alpha(), 0);
        const QPoint inPadding(window->width() / 2, window->height() - 3);
        QCOMPARE(shot.pixelColor(inPadding).rgb(), popup.background.rgb());
        const QRect row = list->visualRect(chosen).translated(list->viewport()->mapTo(window, QPoint(0, 0)));
        const QColor highlighted = shot.pixelColor(row.center().x(), row.top() + 2);
        const QColor hover = blend(popup.background, popup.hoverColor);
        QVERIFY(qAbs(highlighted.red() - hover.red()) + qAbs(highlighted.green() - hover.green()) +
                    qAbs(highlighted.blue() - hover.blue()) <=
                3);
        const QRect heading =
            list->visualRect(list->model()->index(0, 0)).translated(list->viewport()->mapTo(window, QPoint(0, 0)));
        QCOMPARE(shot.pixelColor(heading.center().x(), heading.top() + 2).rgb(), popup.background.rgb());

        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Up);
        QTest::keyClick(list, Qt::Key_Return);
        QCOMPARE(event.currentValue(), QVariant(1));
    }
};

KELZA_TEST_MAIN(TestSelectionControls)
#include "tst_selection_controls.moc"
