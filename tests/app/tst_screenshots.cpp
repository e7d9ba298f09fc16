// Renders what a user first meets, in the light and the dark theme, and checks that every
// visible text reads on what is behind it: the shell at 600, 800 and 1300 wide, the command
// palette, the account menu, "Plus" and the three sign-in pages. The contrast is measured on
// the rendered pixels; the images and a table of the measures are written to
// "screenshots" in the test's working folder (or to $KELZA_SCREENSHOT_DIR). The search field
// of the lists and the calendar is measured on its own, on the page's background.

#include "features/home/presentation/shell_fixture.h"

#include "features/home/presentation/sidebar_glyphs.h"
#include "features/home/presentation/widgets/command_palette.h"
#include "features/home/presentation/widgets/sidebar.h"
#include "features/home/presentation/widgets/sidebar_tile.h"
#include "features/home/presentation/widgets/sync_banner.h"
#include "features/home/presentation/widgets/user_footer.h"
#include "platform/system/fonts.h"
#include "platform/ui/button.h"
#include "platform/ui/search_field.h"
#include "platform/ui/snack_bar.h"
#include "router/app_router.h"
#include "support/test_main.h"
#include "support/text_contrast.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTextStream>

using namespace kelza;
using namespace kelza::test;

namespace {

using Measure = TextContrast;

QList<Measure> measureWidgets(const QString &scene, QWidget *root)
{
    return measureTexts(scene, root, sidebarGlyphOnly);
}

// The widget's rectangle in the coordinates of `root`, which has to be one of its ancestors: a
// widget at (5, 5) in a parent at (10, 20) of the root gives the corner (15, 25).
QRect areaIn(QWidget *root, QWidget *widget)
{
    return {widget->mapTo(root, QPoint(0, 0)), widget->size()};
}

QString outputFolder()
{
    // A variable that is set but empty counts as unset.
    const QString chosen = qEnvironmentVariable("KELZA_SCREENSHOT_DIR");
    const QString folder = chosen.isEmpty() ? QDir::current().filePath(QStringLiteral("screenshots")) : chosen;
    QDir().mkpath(folder);
    return folder;
}

// `popup` drawn over `base` (a rendering of `window`) where it stands on screen.
QImage withPopup(const QImage &base, QWidget *window, QWidget *popup)
{
    // Painting on the copy detaches it, so the image passed in as `base` stays unchanged.
    QImage out = base;
    QPainter painter(&out);
    // The difference of the two global positions is the popup's place in the window's image: a
    // popup at (300, 200) over a window at (100, 50) is drawn at (200, 150).
    painter.drawImage(popup->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)),
                      popup->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return out;
}

} // namespace

// The scenes share one course: useTheme first, then the fixture and open, then whatever the scene
// needs on screen, and last keep, which saves the picture and checks the measures. The search
// field has no router and builds a page of its own instead of calling open.
class TestScreenshots : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase();

    void shell_data();
    void shell();
    void commandPalette_data() { themes(); }
    void commandPalette();
    void accountMenu_data() { themes(); }
    void accountMenu();
    void morePage_data() { themes(); }
    void morePage();
    void signInPages_data();
    void signInPages();
    void searchField_data() { themes(); }
    void searchField();

private:
    static void themes();
    void useTheme(bool dark);
    // The application's router on the fixture's container, shown at `width` on `location`.
    void open(ShellFixture &f, const QString &location, int width, int height = 760);
    void keep(const QString &name, const QImage &image, const QList<Measure> &measures);

    // Set by open and held until the next scene's router replaces it.
    std::shared_ptr<Router> m_router;
    QString m_folder;
    // The measures of all scenes, failing ones included, gathered by keep and written out in
    // cleanupTestCase.
    QList<Measure> m_all;
};

void TestScreenshots::initTestCase()
{
    prepareTestEnvironment();
    const QStringList missing = fonts::registerApplicationFonts();
    // A failure here makes Qt Test skip the scenes, which would otherwise be drawn and measured in
    // substitute fonts.
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("fonts missing: ") + missing.join(QStringLiteral(", "))));
    m_folder = outputFolder();
    qInfo("screenshots in %s", qPrintable(m_folder));
}

void TestScreenshots::cleanupTestCase()
{
    // Runs after the last scene, even when some have failed, so the table also covers the
    // failures.
    QFile table(QDir(m_folder).filePath(QStringLiteral("contrast.txt")));
    QVERIFY(table.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    QTextStream out(&table);
    out << "scene\tratio\trequired\trule\ttext\tbackground\twidget\n";
    for (const Measure &m : std::as_const(m_all)) {
        // A measure that fails gets an eighth column, FAILS, which the header does not name.
        out << m.scene << '\t' << QString::number(m.ratio, 'f', 2) << '\t' << m.required << '\t' << m.rule << '\t'
            << m.text.name() << '\t' << m.background.name() << '\t' << m.what << (m.passes() ? "" : "\tFAILS") << '\n';
    }
}

void TestScreenshots::themes()
{
    // The rows shared by the scenes that vary in nothing but the theme.
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestScreenshots::useTheme(bool dark)
{
    // The manager is a temporary: the theme it sets applies to the application and stays after it
    // is gone. The immediate transition keeps a half-finished fade out of the pictures.
    ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                ui::ThemeManager::Transition::Immediate);
}

void TestScreenshots::open(ShellFixture &f, const QString &location, int width, int height)
{
    m_router = f.container.read(appRouterProvider);
    auto *layout = new QVBoxLayout(&f.window);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_router->view());
    f.window.resize(width, height);
    f.window.show();
    QApplication::setActiveWindow(&f.window);
    QVERIFY(QTest::qWaitForWindowExposed(&f.window));
    // Navigation waits until the session has been looked up, so that `location` is judged with the
    // final sign-in status and not with the unknown one.
    QTRY_VERIFY(f.status() != SignInStatus::unknown);
    m_router->go(location);
    QTRY_COMPARE(m_router->location(), location);
    // The first sync's banner comes and goes; the images show the settled page.
    if (AppShell *shell = f.shell())
        QTRY_VERIFY(shell->banner()->status() == SyncStatus::idle);
}

// The order matters: the picture is saved and the measures are added to m_all before the contrast
// is checked, so a failing scene still leaves its image and its rows in the table. An empty list
// is a failure too, or a scene in which no text was found would pass unnoticed.
void TestScreenshots::keep(const QString &name, const QImage &image, const QList<Measure> &measures)
{
    QVERIFY(image.save(QDir(m_folder).filePath(name + QStringLiteral(".png"))));
    QVERIFY2(!measures.isEmpty(), qPrintable(name + QStringLiteral(": no text found")));
    const QStringList failures = contrastFailures(measures);
    m_all += measures;
    QVERIFY2(failures.isEmpty(), qPrintable(name + QStringLiteral(":\n  ") + failures.join(QStringLiteral("\n  "))));
}

void TestScreenshots::shell_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("switched"); // shown in the other theme first, as when the system's appearance changes
    // Eight rows: for each theme the three widths, and 1300 once more after a switch.
    for (const bool dark : {false, true}) {
        for (const int width : {600, 800, 1300})
            QTest::addRow("%s %d", dark ? "dark" : "light", width) << dark << width << false;
        QTest::addRow("%s 1300 after a switch", dark ? "dark" : "light") << dark << 1300 << true;
    }
}

void TestScreenshots::shell()
{
    QFETCH(bool, dark);
    QFETCH(int, width);
    QFETCH(bool, switched);
    // A switched row starts in the opposite theme and changes once the window is open: with dark
    // and switched both true the shell is built in light, then turned dark. This catches widgets
    // that keep colours from the time they were built.
    useTheme(switched ? !dark : dark);
    ShellFixture f(Session::administrator, 12);
    open(f, QStringLiteral("/"), width);
    if (switched)
        useTheme(dark);
    AppShell *shell = f.shell();
    QVERIFY(shell);
    // The badges arrive after the window is shown, so where the sidebar is expected the scene
    // waits until at least one tile has a count and the picture includes it.
    if (width >= AppShell::sidebarMinWidth) {
        const auto tiles = shell->sidebar()->tiles();
        QTRY_VERIFY(std::any_of(tiles.begin(), tiles.end(), [](SidebarTile *t) { return t->badgeCount() > 0; }));
    }
    // For example "shell-1300-dark-switched", or "shell-600-light" without a switch. The name is
    // also the file name, so each row needs its own.
    const QString name =
        QStringLiteral("shell-%1-%2%3").arg(width).arg(dark ? "dark" : "light", switched ? "-switched" : "");
    keep(name, render(&f.window), measureWidgets(name, &f.window));
}

void TestScreenshots::commandPalette()
{
    QFETCH(bool, dark);
    useTheme(dark);
    ShellFixture f(Session::member);
    open(f, QStringLiteral("/"), 1300);
    f.shell()->openPalette();
    CommandPalette *palette = nullptr;
    // The assignment sits inside the polled condition, so the search is repeated until the palette
    // exists and is visible, and `palette` is set for the lines below.
    QTRY_VERIFY((palette = f.window.findChild<CommandPalette *>()) && palette->isVisible());
    QVERIFY(palette->scrim() && palette->scrim()->isVisible());
    const QString name = QStringLiteral("palette-%1").arg(dark ? "dark" : "light");
    // The palette is drawn onto the window's rendering for the picture, but only its own texts are
    // measured; those of the shell belong to shell().
    keep(name, withPopup(render(&f.window), &f.window, palette), measureWidgets(name, palette));
    palette->reject();
    // Closing the palette has to remove the scrim too.
    QVERIFY(!palette->scrim());
}

void TestScreenshots::accountMenu()
{
    QFETCH(bool, dark);
    useTheme(dark);
    ShellFixture f(Session::member);
    open(f, QStringLiteral("/"), 1300);
    UserFooter *footer = f.shell()->sidebar()->footer();
    // Opens the menu with a click, as a user would, so the footer's own handling is exercised as
    // well.
    QTest::mouseClick(footer, Qt::LeftButton);
    QMenu *menu = footer->accountMenu();
    QTRY_VERIFY(menu->isVisible());
    const QString name = QStringLiteral("account-menu-%1").arg(dark ? "dark" : "light");
    // The entries of a QMenu are actions painted by the menu, not child widgets, hence a measure
    // of their own in place of measureWidgets.
    keep(name, withPopup(render(&f.window), &f.window, menu), measureMenu(name, menu));
    menu->close();
}

void TestScreenshots::morePage()
{
    QFETCH(bool, dark);
    useTheme(dark);
    ShellFixture f(Session::member, 3);
    open(f, QStringLiteral("/more"), 600);
    // The location alone does not tell that the page's widgets are there, so the screen itself is
    // awaited.
    QTRY_VERIFY(f.window.findChild<MoreMenuScreen *>());
    const QString name = QStringLiteral("more-%1").arg(dark ? "dark" : "light");
    keep(name, render(&f.window), measureWidgets(name, &f.window));
}

void TestScreenshots::signInPages_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width"); // 0: 900 wide, the picture named without its width
    // Twelve rows: for each theme the three pages at the default width, then the sign-in page at
    // three widths.
    for (const bool dark : {false, true}) {
        for (const char *path : {"/login", "/register", "/forgot-password"})
            QTest::addRow("%s %s", dark ? "dark" : "light", path) << dark << QString::fromLatin1(path) << 0;
        // The gradient behind the sign-in page, at the shell's widths.
        for (const int width : {600, 800, 1300})
            QTest::addRow("%s /login %d", dark ? "dark" : "light", width) << dark << QStringLiteral("/login") << width;
    }
}

void TestScreenshots::signInPages()
{
    QFETCH(bool, dark);
    QFETCH(QString, path);
    QFETCH(int, width);
    useTheme(dark);
    ShellFixture f(Session::none);
    open(f, path, width > 0 ? width : 900, 900);
    // The sign-in page tells of a reset password in a snack bar, over its gradient; the
    // recovery page of a failure, in the red one.
    if (path == QStringLiteral("/login"))
        ui::showSnack(&f.window, QStringLiteral("Mot de passe réinitialisé. Connectez-vous."));
    else if (path == QStringLiteral("/forgot-password"))
        ui::showSnack(&f.window, QStringLiteral("Aucun compte ne correspond à cet identifiant."), true);
    // The slash becomes a hyphen: "/login" at 600 in dark gives "sign-in-login-600-dark", and
    // "/forgot-password" with width 0 in light gives "sign-in-forgot-password-light".
    const QString name = QStringLiteral("sign-in%1%2-%3")
                             .arg(QString(path).replace(u'/', u'-'),
                                  width > 0 ? QStringLiteral("-%1").arg(width) : QString(), dark ? "dark" : "light");
    keep(name, render(&f.window), measureWidgets(name, &f.window));
}

void TestScreenshots::searchField()
{
    QFETCH(bool, dark);
    useTheme(dark);
    const QString hint = QStringLiteral("Rechercher ici");
    // With the manual sleeper the debounce delay does not run out by itself while the texts are
    // switched on and off for measuring. Both fields share it.
    auto sleeper = std::make_shared<VirtualSleeper>(VirtualSleeper::Mode::Manual);
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    layout->setContentsMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md);
    layout->setSpacing(AppSpacing::sm);
    auto *empty = new ui::DebouncedSearchField(QString(), hint, {}, ui::DebouncedSearchField::kDebounce, sleeper);
    auto *filled =
        new ui::DebouncedSearchField(QStringLiteral("Koné"), hint, {}, ui::DebouncedSearchField::kDebounce, sleeper);
    layout->addWidget(empty);
    layout->addWidget(filled);
    page.resize(360, page.sizeHint().height());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    const QString name = QStringLiteral("search-field-%1").arg(dark ? "dark" : "light");
    QList<Measure> measures;
    QLineEdit *emptyInput = empty->lineEdit();
    // The callable shows or clears the placeholder on request, so that its pixels can be told from
    // the background behind them.
    measures << measureTaken(
        name, QStringLiteral("placeholder \"%1\"").arg(hint), &page, areaIn(&page, emptyInput),
        [&](bool shown) { empty->setHint(shown ? hint : QString()); }, emptyInput->font());
    // The glyph before the text: everything left of the empty input, with neither text nor
    // placeholder drawn while it is measured.
    empty->setHint(QString());
    // The strip is as wide as the input's offset: an input starting at x = 40 gives a strip 40
    // wide and as high as the field. x() counts from the input's parent, so this needs the input
    // to be a direct child of the field.
    const QRect emptyBox = areaIn(&page, empty);
    measures << measureTaken(
        name, QStringLiteral("search glyph"), &page,
        QRect(emptyBox.topLeft(), QSize(emptyInput->x(), emptyBox.height())),
        [&](bool shown) { empty->setPrefixIconName(shown ? QStringLiteral("search") : QString()); }, std::nullopt);
    // Puts the placeholder back for the picture kept at the end.
    empty->setHint(hint);
    // The hint is cleared together with the text, because an emptied field would show its
    // placeholder and spoil the rendering of the bare background.
    measures << measureTaken(
        name, QStringLiteral("text \"Koné\""), &page, areaIn(&page, filled->lineEdit()),
        [&](bool shown) {
            filled->setHint(shown ? hint : QString());
            filled->setText(shown ? QStringLiteral("Koné") : QString());
        },
        filled->lineEdit()->font());
    measures << measureTaken(
        name, QStringLiteral("clear glyph"), &page, areaIn(&page, filled->clearButton()),
        [&](bool shown) { filled->clearButton()->setVisible(shown); }, std::nullopt);
    keep(name, render(&page), measures);
    // Ends any waits still pending from the text changes while the page and its fields exist.
    sleeper->completeAll();
}

KELZA_TEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
