#include "kit_theme_fixture.h"

#include "core/constants/app_theme.h"

#include "platform/ui/button.h"
#include "platform/ui/color_math.h"
#include "platform/ui/material_icon.h"
#include "support/test_main.h"

#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QStandardPaths>
#include <QTest>

using namespace kelza::ui;

namespace {

// Whether two colours differ by at most `tolerance` on every channel.
bool near(const QColor &a, const QColor &b, int tolerance = 3)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
        qAbs(a.blue() - b.blue()) <= tolerance;
}

QColor centreColumnPixel(const QImage &image)
{
    // Between the label and the rounded corners: left edge area, vertically centred.
    return image.pixelColor(6, image.height() / 2);
}

int inkPixels(const QImage &image)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            count += qAlpha(image.pixel(x, y)) > 128;
    return count;
}

// The first column of `image` where something is drawn over `background`, or -1.
int firstInkedColumn(const QImage &image, const QColor &background)
{
    for (int x = 0; x < image.width(); ++x)
        for (int y = 0; y < image.height(); ++y)
            if (!near(image.pixelColor(x, y), background, 40))
                return x;
    return -1;
}

} // namespace

class TestButton : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        QStandardPaths::setTestModeEnabled(true);
        testing::useFixtureTheme();
    }

    void filledButtonBackground_data()
    {
        QTest::addColumn<bool>("appTheme");
        QTest::addColumn<bool>("enabled");
        QTest::addColumn<QColor>("expected");
        const ThemeData theme = testing::fixtureTheme();
        QTest::newRow("enabled") << false << true << QColor(0x16A34A);
        QTest::newRow("disabled") << false << false
                                  << blend(theme.scaffoldBackground, theme.filledButton.disabledBackground);
        // The application's light theme: #16A34A at alpha 110 over the page #F6F7F9, a pale green, not grey.
        QTest::newRow("application light theme, disabled")
            << true << false << blend(QColor(0xF6F7F9), QColor(0x16, 0xA3, 0x4A, 110));
    }

    void filledButtonBackground()
    {
        QFETCH(bool, appTheme);
        QFETCH(bool, enabled);
        QFETCH(QColor, expected);
        ThemeManager().setTheme(appTheme ? kelza::AppTheme::lightTheme() : testing::fixtureTheme(),
                                ThemeManager::Transition::Immediate);
        QWidget page;
        page.setAutoFillBackground(true);
        auto *button = new Button(Button::Kind::Filled, QStringLiteral("Enregistrer"), &page);
        button->setEnabled(enabled);
        button->adjustSize();
        page.resize(button->size());
        const QColor actual = centreColumnPixel(page.grab().toImage());
        QVERIFY2(near(actual, expected), qPrintable(actual.name() + QStringLiteral(" != ") + expected.name()));
        QVERIFY(actual.green() > actual.red() + 40);
        testing::useFixtureTheme();
    }

    // A button of its own colour keeps it when disabled, dimmed as the theme dims its own
    // (amber stays amber, not the theme's pale disabled colour); its own disabled colour wins.
    void disabledButtonKeepsItsOwnColourDimmed_data()
    {
        QTest::addColumn<bool>("ownDisabled");
        QTest::addColumn<QColor>("expected");
        const ThemeData theme = kelza::AppTheme::lightTheme();
        const QColor amber(0xF59E0B);
        QTest::newRow("own colour, dimmed")
            << false << blend(QColor(0xF6F7F9), withAlpha(amber, theme.filledButton.disabledBackground.alpha()));
        QTest::newRow("own disabled colour") << true << QColor(0x808080);
    }

    void disabledButtonKeepsItsOwnColourDimmed()
    {
        QFETCH(bool, ownDisabled);
        QFETCH(QColor, expected);
        ThemeManager().setTheme(kelza::AppTheme::lightTheme(), ThemeManager::Transition::Immediate);
        QWidget page;
        page.setAutoFillBackground(true);
        auto *button = new Button(Button::Kind::Filled, QStringLiteral("Stopper le match"), &page);
        button->setColors({.background = ColorRole::fixed(QColor(0xF59E0B)),
                           .disabledBackground = ownDisabled ? ColorRole::fixed(QColor(0x808080)) : ColorRole(),
                           .foreground = ColorRole::fixed(Qt::white)});
        button->setEnabled(false);
        button->adjustSize();
        page.resize(button->size());
        const QColor actual = centreColumnPixel(page.grab().toImage());
        QVERIFY2(near(actual, expected), qPrintable(actual.name() + QStringLiteral(" != ") + expected.name()));
        testing::useFixtureTheme();
    }

    void tonalButtonTakesTheSecondaryContainer_data()
    {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }

    void tonalButtonTakesTheSecondaryContainer()
    {
        QFETCH(bool, dark);
        const ThemeData theme = dark ? kelza::AppTheme::darkTheme() : kelza::AppTheme::lightTheme();
        ThemeManager().setTheme(theme, ThemeManager::Transition::Immediate);
        const auto face = [](Button::Kind kind) {
            Button button(kind, QStringLiteral("Messages"));
            button.adjustSize();
            return button.grab().toImage();
        };
        const QImage tonal = face(Button::Kind::Tonal);
        const QColor background = centreColumnPixel(tonal);
        const QColor expected = theme.colorScheme.secondaryContainer;
        QVERIFY2(near(background, expected), qPrintable(background.name() + QStringLiteral(" != ") + expected.name()));
        QVERIFY(!near(centreColumnPixel(face(Button::Kind::Filled)), expected, 20));
        // The label is drawn in the colour meant for that container.
        int label = 0;
        for (int y = 0; y < tonal.height(); ++y)
            for (int x = 0; x < tonal.width(); ++x)
                label += near(tonal.pixelColor(x, y), theme.colorScheme.onSecondaryContainer, 40);
        QVERIFY2(label > 20, qPrintable(QString::number(label)));
        testing::useFixtureTheme();
    }

    // A destructive action is red whatever its kind: the filled one on the error colour, the
    // others with their text, glyph and outline in it, and none of the theme's green left.
    void dangerTakesTheErrorColour_data()
    {
        QTest::addColumn<Button::Kind>("kind");
        QTest::addColumn<bool>("dark");
        for (const bool dark : {false, true}) {
            const char *theme = dark ? "dark" : "light";
            QTest::addRow("filled, %s", theme) << Button::Kind::Filled << dark;
            QTest::addRow("outlined, %s", theme) << Button::Kind::Outlined << dark;
            QTest::addRow("text, %s", theme) << Button::Kind::Text << dark;
            QTest::addRow("icon, %s", theme) << Button::Kind::Icon << dark;
        }
    }

    void dangerTakesTheErrorColour()
    {
        QFETCH(Button::Kind, kind);
        QFETCH(bool, dark);
        const ThemeData theme = dark ? kelza::AppTheme::darkTheme() : kelza::AppTheme::lightTheme();
        ThemeManager().setTheme(theme, ThemeManager::Transition::Immediate);
        QWidget page;
        page.setAutoFillBackground(true);
        auto *button = new Button(kind, kind == Button::Kind::Icon ? QString() : QStringLiteral("Retirer"), &page);
        button->setIconName(QStringLiteral("person_remove"));
        button->setDanger(true);
        button->adjustSize();
        page.resize(button->size());
        const QImage image = page.grab().toImage();
        const auto count = [&image](const QColor &colour) {
            int pixels = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    pixels += near(image.pixelColor(x, y), colour, 12);
            return pixels;
        };
        const QColor error = theme.colorScheme.error;
        if (kind == Button::Kind::Filled) {
            const QColor actual = centreColumnPixel(image);
            QVERIFY2(near(actual, error), qPrintable(actual.name()));
        } else {
            QVERIFY2(count(error) > 20, qPrintable(QString::number(count(error))));
        }
        QCOMPARE(count(theme.colorScheme.primary), 0);
        testing::useFixtureTheme();
    }

    void busyDisablesAndDropsTheLabel()
    {
        Button button(Button::Kind::Filled, QStringLiteral("Enregistrer"));
        button.adjustSize();
        const QSize idleSize = button.size();
        button.setBusy(true);
        QVERIFY(button.isBusy());
        QVERIFY(!button.isEnabled());
        QCOMPARE(button.sizeHint(), idleSize);
        int clicks = 0;
        connect(&button, &QPushButton::clicked, this, [&clicks] { ++clicks; });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 0);

        // Busy shows a white spinner and no label: far fewer white pixels than the label.
        auto whitePixels = [](const QImage &image) {
            int count = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x)
                    count += near(image.pixelColor(x, y), Qt::white, 40);
            return count;
        };
        const int busyWhite = whitePixels(button.grab().toImage());
        button.setBusy(false);
        QVERIFY(button.isEnabled());
        const int idleWhite = whitePixels(button.grab().toImage());
        QVERIFY2(busyWhite > 0 && busyWhite < idleWhite,
                 qPrintable(QStringLiteral("%1 %2").arg(busyWhite).arg(idleWhite)));
    }

    // A link's text starts at its left edge, at its own width or stretched in a row, in line with
    // the texts above and below it; a text button keeps its padding around its text.
    void linkTextStartsAtItsEdge_data()
    {
        QTest::addColumn<Button::Kind>("kind");
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        const int padding = testing::fixtureTheme().textButton.padding.horizontal;
        QTest::newRow("link") << Button::Kind::Link << 0 << 0 << 2;
        QTest::newRow("link stretched") << Button::Kind::Link << 400 << 0 << 2;
        QTest::newRow("text button") << Button::Kind::Text << 0 << padding << padding + 2;
    }

    void linkTextStartsAtItsEdge()
    {
        QFETCH(Button::Kind, kind);
        QFETCH(int, width);
        QFETCH(int, from);
        QFETCH(int, to);
        QWidget page;
        page.setAutoFillBackground(true);
        auto *button = new Button(kind, QStringLiteral("07 08 09 10 11"), &page);
        if (kind == Button::Kind::Text)
            button->setContentAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        button->adjustSize();
        if (width > 0)
            button->resize(width, button->height());
        page.resize(button->size());
        const QImage image = page.grab().toImage();
        const int start = firstInkedColumn(image, page.palette().color(QPalette::Window));
        QVERIFY2(start >= from && start <= to, qPrintable(QString::number(start)));
        // Nothing but the text: no space kept above and below it either.
        if (kind == Button::Kind::Link)
            QCOMPARE(button->sizeHint().height(),
                     QFontMetrics(testing::fixtureTheme().textButton.textStyle.font()).height());
    }

    void iconNamesDrawTheirGlyphs()
    {
        const QImage search = materialIcon(QStringLiteral("search"), Qt::black).pixmap(48, 48).toImage();
        const QImage home = materialIcon(QStringLiteral("home"), Qt::black).pixmap(48, 48).toImage();
        QVERIFY(inkPixels(search) > 50);
        QVERIFY(inkPixels(home) > 50);
        QVERIFY(search != home);
        // A ligature is one glyph: the name is not drawn as letters across the width.
        QVERIFY(inkPixels(search) < 48 * 48 / 2);
    }

    void iconButtonTakesItsContentColour()
    {
        QWidget page;
        Button *button = Button::icon(QStringLiteral("search"), QStringLiteral("Rechercher"), &page);
        button->setColors({.foreground = ColorRole::fixed(QColor(200, 0, 0))});
        button->resize(48, 48);
        const QImage image = button->grab().toImage();
        int red = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                red += near(image.pixelColor(x, y), QColor(200, 0, 0), 40);
        QVERIFY2(red > 20, qPrintable(QString::number(red)));
    }
};

KELZA_TEST_MAIN(TestButton)
#include "tst_button.moc"
