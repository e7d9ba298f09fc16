#include "kit_theme_fixture.h"

#include "core/constants/app_theme.h"

#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/chip.h"
#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/popup_menu.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/segmented_choice.h"
#include "platform/ui/sideways_scroll.h"
#include "platform/ui/theme_style.h"
#include "support/test_main.h"

#include <QApplication>
#include <QFontMetrics>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QScrollBar>
#include <QStandardPaths>
#include <QStyleOptionSlider>
#include <QTest>
#include <QVBoxLayout>

using namespace kelza::ui;

namespace {

bool nearInThemeStyle(const QColor &a, const QColor &b, int tolerance = 3)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
        qAbs(a.blue() - b.blue()) <= tolerance;
}

QImage render(QWidget &widget)
{
    return widget.grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// The colour of `widget`'s pixel at `at`, as its window shows it.
QColor shownAt(QWidget *widget, QPoint at)
{
    QWidget *window = widget->window();
    return render(*window).pixelColor(widget->mapTo(window, at));
}

// The most saturated or darkest ink a label leaves on its background: the text's colour.
QColor inkOfInThemeStyle(QWidget *label, const QColor &background)
{
    const QImage image = render(*label->window()).copy(QRect(label->mapTo(label->window(), QPoint()), label->size()));
    QColor ink = background;
    qreal best = 1;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor c = image.pixelColor(x, y);
            const qreal ratio = contrastRatio(c, background);
            if (ratio > best) {
                best = ratio;
                ink = c;
            }
        }
    }
    return ink;
}

// How many pixels of `image` lie near `color`.
int countNear(const QImage &image, const QColor &color)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += nearInThemeStyle(image.pixelColor(x, y), color, 40);
    return count;
}

// A page in the page's background with the widgets laid out in a column.
struct ThemeStylePage
{
    QWidget window;
    QVBoxLayout *column = new QVBoxLayout(&window);

    template<typename W>
    W *add(W *widget)
    {
        column->addWidget(widget, 0, Qt::AlignLeft);
        return widget;
    }

    void show()
    {
        window.setAutoFillBackground(true);
        window.resize(360, 420);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }
};

} // namespace

class TestThemeStyle : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }
    void init() { testing::useFixtureTheme(Brightness::Light); }

    void themesAreAppliedWithoutAStyleSheet()
    {
        QVERIFY(qobject_cast<ThemeStyle *>(QApplication::style()) ||
                qobject_cast<const ThemeStyle *>(QApplication::style()->proxy()));
        QVERIFY(qApp->styleSheet().isEmpty());
        testing::useFixtureTheme(Brightness::Dark);
        QVERIFY(qApp->styleSheet().isEmpty());
    }

    // The same widgets, painted from the new theme's roles: nothing is rebuilt or told.
    void aSwitchRepaintsTheWidgetsInTheNewRoles()
    {
        ThemeStylePage page;
        auto *button = page.add(new Button(Button::Kind::Filled, QStringLiteral("Enregistrer")));
        auto *tonal = page.add(new Button(Button::Kind::Tonal, QStringLiteral("Messages")));
        auto *card = page.add(new Card);
        card->setFixedSize(120, 60);
        auto *label = page.add(new Label(QStringLiteral("Bonjour"), [](const ThemeData &t) {
            return t.textTheme.bodyLarge.withColor(t.colorScheme.primary);
        }));
        page.show();
        const QPoint inButton(8, button->height() / 2);
        const QPoint inCard(card->width() / 2, card->height() / 2);
        for (const Brightness brightness : {Brightness::Light, Brightness::Dark, Brightness::Light}) {
            testing::useFixtureTheme(brightness);
            const ThemeData theme = testing::fixtureTheme(brightness);
            QCOMPARE(page.window.findChild<Button *>(), button);
            QVERIFY(nearInThemeStyle(shownAt(button, inButton), theme.filledButton.background));
            QVERIFY(nearInThemeStyle(shownAt(tonal, inButton), theme.tonalButton.background));
            QVERIFY(countNear(render(*tonal), theme.tonalButton.foreground) > 20);
            QVERIFY(nearInThemeStyle(shownAt(card, inCard), theme.card.color));
            QVERIFY(
                nearInThemeStyle(inkOfInThemeStyle(label, theme.scaffoldBackground), theme.colorScheme.primary, 40));
        }
    }

    // A frame line is a divider: one line in the divider's colour of the theme shown.
    void statusRolesAreReadFromTheThemeTheyPaintIn()
    {
        ThemeData first;
        first.status.warning = QColor(0xF5, 0x9E, 0x0B);
        first.status.neutral = QColor(0x95, 0xA1, 0xAD);
        ThemeData second = first;
        second.status.warning = QColor(0xD9, 0x77, 0x06);
        const ColorRole warning = ColorRole::status(&StatusColors::warning);
        QCOMPARE(warning(first), QColor(0xF5, 0x9E, 0x0B));
        QCOMPARE(warning(second), QColor(0xD9, 0x77, 0x06));
        QCOMPARE(ColorRole::status(&StatusColors::neutral)(second), QColor(0x95, 0xA1, 0xAD));
    }

    void frameLinesAreDividers()
    {
        ThemeStylePage page;
        auto *line = new QFrame;
        line->setFrameShape(QFrame::HLine);
        line->setFixedHeight(9);
        page.column->addWidget(line);
        page.show();
        for (const Brightness brightness : {Brightness::Light, Brightness::Dark}) {
            testing::useFixtureTheme(brightness);
            const ThemeData theme = testing::fixtureTheme(brightness);
            const QImage image = render(*line);
            const int middle = image.height() / 2;
            QVERIFY(nearInThemeStyle(image.pixelColor(image.width() / 2, middle), theme.divider.color));
            QVERIFY(nearInThemeStyle(image.pixelColor(image.width() / 2, middle - 2), theme.scaffoldBackground));
        }
    }

    // The dark theme's outlined buttons keep the toolkit's smaller padding and type: the
    // layout gives the button its new size after a switch.
    void buttonSizesFollowTheTheme()
    {
        kelza::ui::ThemeManager().setTheme(kelza::AppTheme::lightTheme(), ThemeManager::Transition::Immediate);
        ThemeStylePage page;
        auto *button = page.add(new Button(Button::Kind::Outlined, QStringLiteral("Réessayer")));
        page.show();
        const auto expected = [button](const ThemeData &t) {
            const ButtonThemeData &b = t.outlinedButton;
            const QSize text = QFontMetrics(b.textStyle.font()).size(Qt::TextShowMnemonic, button->text());
            return QSize(text.width() + 2 * b.padding.horizontal, text.height() + 2 * b.padding.vertical);
        };
        QCOMPARE(button->size(), expected(kelza::AppTheme::lightTheme()));
        kelza::ui::ThemeManager().setTheme(kelza::AppTheme::darkTheme(), ThemeManager::Transition::Immediate);
        QTRY_COMPARE(button->size(), expected(kelza::AppTheme::darkTheme()));
        QVERIFY(button->height() < expected(kelza::AppTheme::lightTheme()).height());
    }

    // The dark theme's chips take a larger type: after a switch the layout gives the chip the
    // width of its whole label.
    void chipSizesFollowTheTheme()
    {
        kelza::ui::ThemeManager().setTheme(kelza::AppTheme::lightTheme(), ThemeManager::Transition::Immediate);
        ThemeStylePage page;
        // In a row that scrolls sideways, as the chips of a page's tabs.
        auto *row = new QWidget;
        auto *chip = new Chip(QStringLiteral("Commentaires du jeu"));
        auto *chips = new QHBoxLayout(row);
        chips->addWidget(chip);
        chips->addStretch(1);
        page.column->addWidget(new SidewaysScroll(row));
        page.show();
        const int lightWidth = chip->width();
        const auto labelWidth = [chip](const ThemeData &t) {
            return QFontMetrics(t.chip.labelStyle.font()).horizontalAdvance(chip->text()) +
                2 * t.chip.padding.horizontal;
        };
        QVERIFY(lightWidth >= labelWidth(kelza::AppTheme::lightTheme()));
        kelza::ui::ThemeManager().setTheme(kelza::AppTheme::darkTheme(), ThemeManager::Transition::Immediate);
        // The layout pass the switch queues, and nothing after it.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QVERIFY(chip->width() >= labelWidth(kelza::AppTheme::darkTheme()));
        QVERIFY(chip->width() > lightWidth);
    }

    // A chip's selected colour and a segment's corners are read when they are painted.
    void chipsAndSegments()
    {
        ThemeStylePage page;
        auto *chip = page.add(new Chip(QStringLiteral("U17")));
        auto *segments = page.add(new SegmentedChoice);
        segments->addSegment(QStringLiteral("Croissant"), 0);
        segments->addSegment(QStringLiteral("Stable"), 1);
        segments->addSegment(QStringLiteral("Décroissant"), 2);
        page.show();
        const ThemeData theme = testing::fixtureTheme();
        const QPoint inChip(chip->width() / 2, 3);
        QVERIFY(nearInThemeStyle(shownAt(chip, inChip), blend(theme.scaffoldBackground, theme.chip.background)));
        chip->setChecked(true);
        QVERIFY(nearInThemeStyle(shownAt(chip, inChip), theme.chip.selectedColor));

        // A chip's own colours: its selected fill and text, an edge while not selected.
        auto *own = page.add(new Chip(QStringLiteral("U19")));
        own->setColors({.selectedFill = ColorRole::fixed(QColor(0x1B, 0x2A, 0x4A)),
                        .selectedContent = ColorRole::fixed(QColor(0xFF, 0xFF, 0xFF)),
                        .outline = ColorRole::fixed(QColor(0xC0, 0x30, 0x30))});
        QTRY_VERIFY(nearInThemeStyle(shownAt(own, QPoint(own->width() / 2, 0)), QColor(0xC0, 0x30, 0x30)));
        own->setChecked(true);
        QTRY_VERIFY(nearInThemeStyle(shownAt(own, QPoint(own->width() / 2, 3)), QColor(0x1B, 0x2A, 0x4A)));
        // And its fill while not selected.
        auto *filled = page.add(new Chip(QStringLiteral("U21")));
        filled->setColors({.fill = ColorRole::fixed(QColor(0x20, 0x80, 0xC0))});
        QTRY_VERIFY(nearInThemeStyle(shownAt(filled, QPoint(filled->width() / 2, 3)), QColor(0x20, 0x80, 0xC0)));
        filled->setChecked(true);
        QTRY_VERIFY(nearInThemeStyle(shownAt(filled, QPoint(filled->width() / 2, 3)), theme.chip.selectedColor));

        // The first segment is rounded at its left corners only; the middle one at none.
        QPushButton *first = segments->findChildren<QPushButton *>().value(0);
        QPushButton *middle = segments->findChildren<QPushButton *>().value(1);
        QVERIFY(nearInThemeStyle(shownAt(first, QPoint(0, 0)), theme.scaffoldBackground));
        QVERIFY(!nearInThemeStyle(shownAt(first, QPoint(first->width() - 1, 0)), theme.scaffoldBackground));
        QVERIFY(!nearInThemeStyle(shownAt(middle, QPoint(0, 0)), theme.scaffoldBackground));
        QVERIFY(!nearInThemeStyle(shownAt(middle, QPoint(middle->width() - 1, 0)), theme.scaffoldBackground));
    }

    void scrollBarsAreThinWithoutArrows()
    {
        QScrollBar bar(Qt::Vertical);
        bar.setRange(0, 1000);
        bar.setPageStep(10);
        bar.resize(bar.sizeHint().width(), 300);
        QCOMPARE(bar.sizeHint().width(), 10);
        QStyleOptionSlider option;
        option.initFrom(&bar);
        option.orientation = Qt::Vertical;
        option.minimum = bar.minimum();
        option.maximum = bar.maximum();
        option.pageStep = bar.pageStep();
        option.sliderPosition = 0;
        option.rect = bar.rect();
        QStyle *style = bar.style();
        QVERIFY(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarAddLine, &bar).isEmpty());
        QVERIFY(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSubLine, &bar).isEmpty());
        // A long list keeps a handle one can still take hold of.
        QCOMPARE(style->subControlRect(QStyle::CC_ScrollBar, &option, QStyle::SC_ScrollBarSlider, &bar).height(), 28);
    }

    void progressBarsFillInTheirRole()
    {
        ThemeStylePage page;
        auto *bar = page.add(new ProgressBar);
        bar->setFixedSize(200, 8);
        bar->setRange(0, 100);
        bar->setValue(50);
        page.show();
        const QPoint filled(50, 4);
        const QPoint empty(150, 4);
        QVERIFY(nearInThemeStyle(shownAt(bar, filled), testing::fixtureTheme().colorScheme.primary));
        QVERIFY(nearInThemeStyle(shownAt(bar, empty), testing::fixtureTheme().divider.color));
        QVERIFY(!nearInThemeStyle(shownAt(bar, empty), testing::fixtureTheme().colorScheme.surface));
        bar->setBarColor([](const ThemeData &t) { return t.colorScheme.error; });
        QVERIFY(nearInThemeStyle(shownAt(bar, filled), testing::fixtureTheme().colorScheme.error));
        testing::useFixtureTheme(Brightness::Dark);
        QVERIFY(nearInThemeStyle(shownAt(bar, empty), testing::fixtureTheme(Brightness::Dark).divider.color));
    }

    // Items padded 8 above and below; a popup menu keeps room for its shadow around the panel.
    void menusSpaceTheirItems()
    {
        const ThemeData theme = testing::fixtureTheme();
        PopupMenu menu;
        QAction *first = menu.addAction(QStringLiteral("Mon profil"));
        menu.addSeparator();
        QAction *last = menu.addAction(QStringLiteral("Déconnexion"));
        menu.ensurePolished();
        menu.adjustSize();
        const int itemHeight = QFontMetrics(theme.popup.itemStyle.font()).height() + 16;
        QCOMPARE(menu.actionGeometry(first).height(), itemHeight);
        QCOMPARE(menu.actionGeometry(first).top(), theme.popup.shadowMargin + 1 + 6);
        QCOMPARE(menu.actionGeometry(last).top(), menu.actionGeometry(first).bottom() + 1 + 13);
    }
};

KELZA_TEST_MAIN(TestThemeStyle)
#include "tst_theme_style.moc"
