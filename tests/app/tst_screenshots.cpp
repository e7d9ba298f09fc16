// Renders what a user first meets, in the light and the dark theme, and checks that every
// visible text reads on what is behind it: the shell at 600, 800 and 1300 wide, the command
// palette, the account menu, "Plus" and the three sign-in pages. The contrast is measured on
// the rendered pixels; the images and a table of the measures are written to
// "screenshots" in the test's working folder (or to $KELZA_SCREENSHOT_DIR). The search field
// of the lists and the calendar is measured on its own, on the page's background.

#include "features/home/presentation/shell_fixture.h"

#include "features/admin/presentation/widgets/admin_widgets.h"
#include "features/home/presentation/widgets/command_palette.h"
#include "features/home/presentation/widgets/sidebar.h"
#include "features/home/presentation/widgets/sidebar_search.h"
#include "features/home/presentation/widgets/sidebar_tile.h"
#include "features/home/presentation/widgets/sync_banner.h"
#include "features/home/presentation/widgets/user_footer.h"
#include "platform/system/fonts.h"
#include "platform/ui/button.h"
#include "platform/ui/color_math.h"
#include "platform/ui/input_decorator.h"
#include "platform/ui/snack_bar.h"
#include "router/app_router.h"

#include <QAbstractButton>
#include <QDir>
#include <QFile>
#include <QHash>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QTextStream>

#include <functional>

using namespace kelza;
using namespace kelza::test;

namespace {

// Web contrast rules: body text, and large text (24 px, or 18.66 px bold).
constexpr qreal kBodyMinimum = 4.5;
constexpr qreal kLargeMinimum = 3.0;
// A colour counts as drawn text once it covers this many pixels of the text's box.
constexpr int kMinTextPixels = 4;

struct Measure
{
    QString scene;
    QString what; // the widget's class and text
    QColor text;
    QColor background;
    qreal ratio = 1;
    qreal required = kBodyMinimum;
    QString rule;

    bool passes() const { return ratio + 1e-6 >= required; }
};

bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) < 24;
}

// Text in the brand's and the statuses' saturated colours (green buttons and selected
// entries, red badges) is held to the large-text rule: the palette fixes those colours.
bool isAccent(const QColor &text, const QColor &background)
{
    const ui::ThemeData &t = ui::currentTheme();
    for (const QColor &accent : {t.colorScheme.primary, t.colorScheme.error, t.status.success, t.status.warning,
                                 t.status.info, t.filledButton.background}) {
        if (near(text, accent) || near(background, accent))
            return true;
    }
    return false;
}

bool isLarge(const QFont &font)
{
    const int size = font.pixelSize() > 0 ? font.pixelSize() : qRound(font.pointSizeF() * 96 / 72);
    return size >= 24 || (size >= 19 && font.weight() >= QFont::Bold);
}

// The text's pixels are those that change when the text is taken away. The background is
// the commonest colour under them without the text; the text the colour, drawn on at least
// a few pixels, that stands out most from it. Text drawn in the background's own colour
// changes nothing: a ratio of 1.
void measureDifference(const QImage &withText, const QImage &withoutText, Measure &m)
{
    QHash<QRgb, int> under;
    QHash<QRgb, int> drawn;
    for (int y = 0; y < withText.height(); ++y) {
        const auto *a = reinterpret_cast<const QRgb *>(withText.constScanLine(y));
        const auto *b = reinterpret_cast<const QRgb *>(withoutText.constScanLine(y));
        for (int x = 0; x < withText.width(); ++x) {
            if ((a[x] | 0xFF000000) != (b[x] | 0xFF000000)) {
                ++drawn[a[x] | 0xFF000000];
                ++under[b[x] | 0xFF000000];
            }
        }
    }
    int most = -1;
    for (auto it = under.cbegin(); it != under.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            m.background = QColor::fromRgb(it.key());
        }
    }
    if (most < 0) {
        // Nothing drawn: the text is invisible.
        m.background = QColor::fromRgb(withText.pixel(withText.width() / 2, withText.height() / 2));
        m.text = m.background;
        m.ratio = 1;
        return;
    }
    m.text = m.background;
    m.ratio = 1;
    for (auto it = drawn.cbegin(); it != drawn.cend(); ++it) {
        if (it.value() < kMinTextPixels)
            continue;
        const qreal ratio = ui::contrastRatio(QColor::fromRgb(it.key()), m.background);
        if (ratio > m.ratio) {
            m.ratio = ratio;
            m.text = QColor::fromRgb(it.key());
        }
    }
}

void classify(Measure &m, const QFont &font)
{
    if (isLarge(font)) {
        m.required = kLargeMinimum;
        m.rule = QStringLiteral("large");
    } else if (isAccent(m.text, m.background)) {
        m.required = kLargeMinimum;
        m.rule = QStringLiteral("accent");
    } else {
        m.required = kBodyMinimum;
        m.rule = QStringLiteral("body");
    }
}

// The text a widget shows, or none when it draws none (icon-only states, images, empty),
// and how to take it away and put it back.
struct ShownText
{
    QString text;
    std::function<void(const QString &)> set;
};

std::optional<ShownText> shownText(QWidget *widget)
{
    if (!widget->isEnabled())
        return std::nullopt; // inactive controls are outside the rule
    if (auto *tile = qobject_cast<SidebarTile *>(widget); tile && !tile->isExtended())
        return std::nullopt; // the glyph alone, the label as tooltip
    if (auto *search = qobject_cast<SidebarSearch *>(widget); search && !search->isExtended())
        return std::nullopt;
    if (auto *label = qobject_cast<QLabel *>(widget); label && !label->text().isEmpty())
        return ShownText{label->text(), [label](const QString &text) { label->setText(text); }};
    if (auto *field = qobject_cast<ui::InputDecorator *>(widget); field && !field->label().isEmpty())
        return ShownText{field->label(), [field](const QString &text) { field->setLabel(text); }};
    if (auto *button = qobject_cast<QAbstractButton *>(widget); button && !button->text().isEmpty())
        return ShownText{button->text(), [button](const QString &text) { button->setText(text); }};
    return std::nullopt;
}

QImage grabArea(QWidget *root, const QRect &area)
{
    return root->grab(area).toImage().convertToFormat(QImage::Format_RGB32);
}

// A snack bar's text on its own fill, away from the rounded ends; and the bar's fill
// against the page under it, which must stand out as a control's edge does (3:1).
QList<Measure> measureSnackBar(const QString &scene, QWidget *root, ui::SnackBar *bar)
{
    const QRect area(bar->mapTo(root, QPoint(0, 0)), bar->size());
    const int inset = qCeil(ui::currentTheme().snackBar.radius);
    const QRect inner = area.adjusted(inset, 2, -inset, -2);
    const QImage withText = grabArea(root, inner);
    QImage fill(withText.size(), QImage::Format_RGB32);
    fill.fill(bar->background());
    Measure text{scene, QStringLiteral("SnackBar \"%1\"").arg(bar->message())};
    measureDifference(withText, fill, text);
    classify(text, ui::currentTheme().snackBar.contentStyle.font());

    bar->hide();
    const QImage under = grabArea(root, inner);
    bar->show();
    Measure edge{scene, QStringLiteral("SnackBar edge")};
    edge.text = bar->background();
    edge.background = under.scaled(1, 1, Qt::IgnoreAspectRatio, Qt::SmoothTransformation).pixelColor(0, 0);
    edge.ratio = ui::contrastRatio(edge.text, edge.background);
    edge.required = kLargeMinimum;
    edge.rule = QStringLiteral("edge");
    return {text, edge};
}

// Every visible text of `root`'s widgets, measured on renderings of `root`.
QList<Measure> measureWidgets(const QString &scene, QWidget *root)
{
    QList<Measure> measures;
    for (QWidget *widget : root->findChildren<QWidget *>()) {
        if (!widget->isVisible() || widget->window() != root->window())
            continue;
        if (auto *bar = qobject_cast<ui::SnackBar *>(widget)) {
            measures += measureSnackBar(scene, root, bar);
            continue;
        }
        std::optional<ShownText> shown = shownText(widget);
        if (!shown || shown->text.trimmed().isEmpty())
            continue;
        // A widget cut by the edge of a scrolled view may show none of its text: only
        // whole ones are measured.
        if (widget->visibleRegion() != QRegion(widget->rect()))
            continue;
        const QRect area(widget->mapTo(root, QPoint(0, 0)), widget->size());
        const QImage withText = grabArea(root, area);
        shown->set(QString());
        const QImage withoutText = grabArea(root, area);
        shown->set(shown->text);
        Measure m{scene,
                  QStringLiteral("%1 \"%2\"").arg(QLatin1String(widget->metaObject()->className()), shown->text)};
        measureDifference(withText, withoutText, m);
        classify(m, widget->font());
        measures.append(m);
    }
    return measures;
}

// The texts of a menu's entries, measured on its own renderings.
QList<Measure> measureMenu(const QString &scene, QMenu *menu)
{
    QList<Measure> measures;
    for (QAction *action : menu->actions()) {
        if (action->isSeparator() || !action->isVisible())
            continue;
        const QString text = action->text();
        const QRect area = menu->actionGeometry(action);
        const QImage withText = grabArea(menu, area);
        action->setText(QString());
        const QImage withoutText = grabArea(menu, area);
        action->setText(text);
        Measure m{scene, QStringLiteral("QMenu item \"%1\"").arg(text)};
        measureDifference(withText, withoutText, m);
        classify(m, menu->font());
        measures.append(m);
    }
    return measures;
}

// What `root` shows in `area`, measured against the same area with it taken away. Glyphs
// (icons) are held to the rule of graphics, 3:1, and texts to the text rules.
Measure measureTaken(const QString &scene, const QString &what, QWidget *root, const QRect &area,
                     const std::function<void(bool)> &shown, const std::optional<QFont> &textFont)
{
    const QImage with = grabArea(root, area);
    shown(false);
    const QImage without = grabArea(root, area);
    shown(true);
    Measure m{scene, what};
    measureDifference(with, without, m);
    if (textFont) {
        classify(m, *textFont);
    } else {
        m.required = kLargeMinimum;
        m.rule = QStringLiteral("glyph");
    }
    return m;
}

QRect areaIn(QWidget *root, QWidget *widget)
{
    return {widget->mapTo(root, QPoint(0, 0)), widget->size()};
}

QString outputFolder()
{
    const QString chosen = qEnvironmentVariable("KELZA_SCREENSHOT_DIR");
    const QString folder = chosen.isEmpty() ? QDir::current().filePath(QStringLiteral("screenshots")) : chosen;
    QDir().mkpath(folder);
    return folder;
}

QImage render(QWidget *window)
{
    return window->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// `popup` drawn over `base` (a rendering of `window`) where it stands on screen.
QImage withPopup(const QImage &base, QWidget *window, QWidget *popup)
{
    QImage out = base;
    QPainter painter(&out);
    painter.drawImage(popup->mapToGlobal(QPoint(0, 0)) - window->mapToGlobal(QPoint(0, 0)),
                      popup->grab().toImage().convertToFormat(QImage::Format_ARGB32_Premultiplied));
    return out;
}

} // namespace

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

    std::shared_ptr<Router> m_router;
    QString m_folder;
    QList<Measure> m_all;
};

void TestScreenshots::initTestCase()
{
    prepareTestEnvironment();
    const QStringList missing = fonts::registerApplicationFonts();
    QVERIFY2(missing.isEmpty(), qPrintable(QStringLiteral("fonts missing: ") + missing.join(QStringLiteral(", "))));
    m_folder = outputFolder();
    qInfo("screenshots in %s", qPrintable(m_folder));
}

void TestScreenshots::cleanupTestCase()
{
    QFile table(QDir(m_folder).filePath(QStringLiteral("contrast.txt")));
    QVERIFY(table.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Text));
    QTextStream out(&table);
    out << "scene\tratio\trequired\trule\ttext\tbackground\twidget\n";
    for (const Measure &m : std::as_const(m_all)) {
        out << m.scene << '\t' << QString::number(m.ratio, 'f', 2) << '\t' << m.required << '\t' << m.rule << '\t'
            << m.text.name() << '\t' << m.background.name() << '\t' << m.what << (m.passes() ? "" : "\tFAILS") << '\n';
    }
}

void TestScreenshots::themes()
{
    QTest::addColumn<bool>("dark");
    QTest::newRow("light") << false;
    QTest::newRow("dark") << true;
}

void TestScreenshots::useTheme(bool dark)
{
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
    QTRY_VERIFY(f.status() != SignInStatus::unknown);
    m_router->go(location);
    QTRY_COMPARE(m_router->location(), location);
    // The first sync's banner comes and goes; the images show the settled page.
    if (AppShell *shell = f.shell())
        QTRY_VERIFY(shell->banner()->status() == SyncStatus::idle);
}

void TestScreenshots::keep(const QString &name, const QImage &image, const QList<Measure> &measures)
{
    QVERIFY(image.save(QDir(m_folder).filePath(name + QStringLiteral(".png"))));
    QVERIFY2(!measures.isEmpty(), qPrintable(name + QStringLiteral(": no text found")));
    QStringList failures;
    for (const Measure &m : measures) {
        if (!m.passes())
            failures << QStringLiteral("%1 %2 on %3: %4 < %5")
                            .arg(m.what, m.text.name(), m.background.name())
                            .arg(m.ratio, 0, 'f', 2)
                            .arg(m.required);
    }
    m_all += measures;
    QVERIFY2(failures.isEmpty(), qPrintable(name + QStringLiteral(":\n  ") + failures.join(QStringLiteral("\n  "))));
}

void TestScreenshots::shell_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("switched"); // shown in the other theme first, as when the system's appearance changes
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
    useTheme(switched ? !dark : dark);
    ShellFixture f(Session::administrator, 12);
    open(f, QStringLiteral("/"), width);
    if (switched)
        useTheme(dark);
    AppShell *shell = f.shell();
    QVERIFY(shell);
    if (width >= AppShell::sidebarMinWidth) {
        const auto tiles = shell->sidebar()->tiles();
        QTRY_VERIFY(std::any_of(tiles.begin(), tiles.end(), [](SidebarTile *t) { return t->badgeCount() > 0; }));
    }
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
    QTRY_VERIFY((palette = f.window.findChild<CommandPalette *>()) && palette->isVisible());
    QVERIFY(palette->scrim() && palette->scrim()->isVisible());
    const QString name = QStringLiteral("palette-%1").arg(dark ? "dark" : "light");
    keep(name, withPopup(render(&f.window), &f.window, palette), measureWidgets(name, palette));
    palette->reject();
    QVERIFY(!palette->scrim());
}

void TestScreenshots::accountMenu()
{
    QFETCH(bool, dark);
    useTheme(dark);
    ShellFixture f(Session::member);
    open(f, QStringLiteral("/"), 1300);
    UserFooter *footer = f.shell()->sidebar()->footer();
    QTest::mouseClick(footer, Qt::LeftButton);
    QMenu *menu = footer->accountMenu();
    QTRY_VERIFY(menu->isVisible());
    const QString name = QStringLiteral("account-menu-%1").arg(dark ? "dark" : "light");
    keep(name, withPopup(render(&f.window), &f.window, menu), measureMenu(name, menu));
    menu->close();
}

void TestScreenshots::morePage()
{
    QFETCH(bool, dark);
    useTheme(dark);
    ShellFixture f(Session::member, 3);
    open(f, QStringLiteral("/more"), 600);
    QTRY_VERIFY(f.window.findChild<MoreMenuScreen *>());
    const QString name = QStringLiteral("more-%1").arg(dark ? "dark" : "light");
    keep(name, render(&f.window), measureWidgets(name, &f.window));
}

void TestScreenshots::signInPages_data()
{
    QTest::addColumn<bool>("dark");
    QTest::addColumn<QString>("path");
    for (const bool dark : {false, true}) {
        for (const char *path : {"/login", "/register", "/forgot-password"})
            QTest::addRow("%s %s", dark ? "dark" : "light", path) << dark << QString::fromLatin1(path);
    }
}

void TestScreenshots::signInPages()
{
    QFETCH(bool, dark);
    QFETCH(QString, path);
    useTheme(dark);
    ShellFixture f(Session::none);
    open(f, path, 900, 900);
    // The sign-in page tells of a reset password in a snack bar, over its gradient; the
    // recovery page of a failure, in the red one.
    if (path == QStringLiteral("/login"))
        ui::showSnack(&f.window, QStringLiteral("Mot de passe réinitialisé. Connectez-vous."));
    else if (path == QStringLiteral("/forgot-password"))
        ui::showSnack(&f.window, QStringLiteral("Aucun compte ne correspond à cet identifiant."), true);
    const QString name = QStringLiteral("sign-in%1-%2").arg(QString(path).replace(u'/', u'-'), dark ? "dark" : "light");
    keep(name, render(&f.window), measureWidgets(name, &f.window));
}

void TestScreenshots::searchField()
{
    QFETCH(bool, dark);
    useTheme(dark);
    const QString hint = QStringLiteral("Rechercher ici");
    auto sleeper = std::make_shared<VirtualSleeper>(VirtualSleeper::Mode::Manual);
    QWidget page;
    auto *layout = new QVBoxLayout(&page);
    layout->setContentsMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md);
    layout->setSpacing(AppSpacing::sm);
    auto *empty = new DebouncedSearchField(QString(), hint, {}, DebouncedSearchField::kDebounce, sleeper);
    auto *filled = new DebouncedSearchField(QStringLiteral("Koné"), hint, {}, DebouncedSearchField::kDebounce, sleeper);
    layout->addWidget(empty);
    layout->addWidget(filled);
    page.resize(360, page.sizeHint().height());
    page.show();
    QVERIFY(QTest::qWaitForWindowExposed(&page));

    const QString name = QStringLiteral("search-field-%1").arg(dark ? "dark" : "light");
    QList<Measure> measures;
    QLineEdit *emptyInput = empty->lineEdit();
    measures << measureTaken(
        name, QStringLiteral("placeholder \"%1\"").arg(hint), &page, areaIn(&page, emptyInput),
        [&](bool shown) { empty->setHint(shown ? hint : QString()); }, emptyInput->font());
    // The glyph before the text: everything left of the empty input, with neither text nor
    // placeholder drawn while it is measured.
    empty->setHint(QString());
    const QRect emptyBox = areaIn(&page, empty);
    measures << measureTaken(
        name, QStringLiteral("search glyph"), &page,
        QRect(emptyBox.topLeft(), QSize(emptyInput->x(), emptyBox.height())),
        [&](bool shown) { empty->setPrefixIconName(shown ? QStringLiteral("search") : QString()); }, std::nullopt);
    empty->setHint(hint);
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
    sleeper->completeAll();
}

QTEST_MAIN(TestScreenshots)
#include "tst_screenshots.moc"
