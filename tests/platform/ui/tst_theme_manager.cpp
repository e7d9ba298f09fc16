#include "kit_theme_fixture.h"

#include "platform/ui/label.h"
#include "platform/ui/theme_transition.h"
#include "support/test_main.h"

#include <QApplication>
#include <QLabel>
#include <QPalette>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTest>
#include <QVBoxLayout>

using namespace kelza::ui;

class TestThemeManager : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void appliesPaletteAndFont()
    {
        ThemeManager manager;
        QSignalSpy changed(&manager, &ThemeManager::themeChanged);
        const ThemeData theme = testing::fixtureTheme();
        manager.setTheme(theme, ThemeManager::Transition::Immediate);
        QCOMPARE(changed.count(), 1);
        QCOMPARE(manager.theme(), theme);
        // The application paints with it, whichever manager applied it.
        QCOMPARE(currentTheme(), theme);
        QCOMPARE(ThemeManager().theme(), theme);
        QCOMPARE(QApplication::palette().color(QPalette::Window), QColor(0xF6F7F9));
        QCOMPARE(QApplication::palette().color(QPalette::Highlight), QColor(0x16A34A));
        QVERIFY(qApp->styleSheet().isEmpty());
        QCOMPARE(QApplication::font().family(), QStringLiteral("Inter"));
    }

    // Before the event loop runs (the root window applies the first theme while it is being
    // built), a window made earlier takes the theme's font and hands it to the pages put in it;
    // a window with a font of its own keeps it.
    void windowsMadeBeforeTakeTheFont()
    {
        QWidget window;
        QWidget ownFont;
        ownFont.setFont(QFont(QStringLiteral("DejaVu Sans Mono"), 11));
        ThemeData theme = testing::fixtureTheme();
        theme.textTheme.bodyMedium.size = 17;
        ThemeManager().setTheme(theme, ThemeManager::Transition::Immediate);
        auto *page = new QLabel(&window);
        QCOMPARE(window.font().pixelSize(), 17);
        QCOMPARE(window.font().family(), QStringLiteral("Inter"));
        QCOMPARE(page->font(), window.font());
        QCOMPARE(ownFont.font().family(), QStringLiteral("DejaVu Sans Mono"));
        QCOMPARE(ownFont.font().pointSize(), 11);
        testing::useFixtureTheme(Brightness::Light);
    }

    // Roles the application leaves out take the toolkit's defaults from the main ones.
    void derivedRolesFollowTheMainOnes()
    {
        ColorScheme s;
        s.primary = QColor(0x4CC96A);
        s.onPrimary = QColor(0x05142A);
        s.secondary = QColor(0x16A34A);
        s.onSecondary = Qt::white;
        s.surface = QColor(0x0B2540);
        s.onSurface = Qt::white;
        s.background = QColor(0x121212);
        s.onBackground = Qt::white;
        s.outline = QColor(0x123456);
        s.fillDerivedRoles();
        QCOMPARE(s.secondaryContainer, QColor(0x16A34A));
        QCOMPARE(s.inverseSurface, QColor(Qt::white));
        QCOMPARE(s.onInverseSurface, QColor(0x0B2540));
        QCOMPARE(s.outline, QColor(0x123456));
        const ThemeData t = ThemeData::fromScheme(s, testing::fixtureTextTheme(Qt::white));
        QCOMPARE(t.snackBar.background, QColor(Qt::white));
        QCOMPARE(t.navigationBar.indicatorColor, QColor(0x16A34A));
        QCOMPARE(t.scaffoldBackground, QColor(0x121212));
    }

    // Switching re-themes the open page in place: the same widgets, new colours, and a
    // fading picture of the old look over the window while the switch animates.
    void switchRethemesOpenPagesInPlace()
    {
        testing::useFixtureTheme(Brightness::Light);
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        auto *label = new Label(QStringLiteral("Bonjour"), [](const ThemeData &t) { return t.textTheme.bodyLarge; });
        layout->addWidget(label);
        window.resize(200, 100);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QCOMPARE(label->shownStyle().color, QColor(0x0B2540));

        ThemeManager().setTheme(testing::fixtureTheme(Brightness::Dark));
        QCOMPARE(window.findChildren<QLabel *>().value(0), label);
        QCOMPARE(window.findChildren<ThemeTransition *>().size(), 1);
        QCOMPARE(window.palette().color(QPalette::Window), QColor(0x05142A));
        window.findChild<ThemeTransition *>()->hide();
        QCOMPARE(window.grab().toImage().pixelColor(2, 2), QColor(0x05142A));
        QCOMPARE(label->shownStyle().color, QColor(Qt::white));
    }
};

KELZA_TEST_MAIN(TestThemeManager)
#include "tst_theme_manager.moc"
