/*
 * Runs the application's main window against in-memory stores and checks what it does at start, on
 * a change of system appearance and on closing. Each test takes the container made by init(), adds
 * its overrides, then builds an App on it; the overrides have to come first because the window
 * reads its providers while it is built. Colours are checked on rendered pixels through the
 * helpers below. Tests that need the real routes make a second container, without the one-page
 * router.
 */
#include "app/app.h"
#include "core/database/app_database.h"
#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "features/auth/application/auth_providers.h"
#include "features/auth/presentation/login_screen.h"
#include "features/home/presentation/app_shell.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/router.h"
#include "platform/storage/storage_providers.h"
#include "platform/system/first_frame.h"
#include "platform/system/fonts.h"
#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/theme_transition.h"
#include "router/app_router.h"
#include "support/in_memory_credential_store.h"
#include "support/in_memory_preferences_store.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/task_runner.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QPointer>
#include <QSignalSpy>
#include <QStackedWidget>
#include <QTest>
#include <QVBoxLayout>

using namespace kelza;

namespace {

// The system appearance as the test sets it.
class SwitchableAppearance final : public AppearanceMonitor
{
public:
    explicit SwitchableAppearance(Appearance appearance)
        : m_appearance(appearance)
    { }

    Appearance appearance() const override { return m_appearance; }

    void switchTo(Appearance appearance)
    {
        m_appearance = appearance;
        // The member is set before the signal goes out, so a slot that calls appearance() already
        // gets the new value.
        Q_EMIT appearanceChanged(appearance);
    }

private:
    Appearance m_appearance;
};

// Written without an alpha byte, which is why the colours compared with these are first masked
// with 0xFFFFFF.
constexpr QRgb darkBackground = 0x05142A;
constexpr QRgb lightBackground = 0xF6F7F9;

// A router with one plain page, in place of the application's routes.
std::shared_ptr<Router> onePageRouter(Ref &)
{
    RouterConfig config;
    config.routes.append(Route{QStringLiteral("/"), [](const RouterState &) {
                                   auto *page = new QWidget;
                                   // The layout is what addLabel puts its labels into; a page
                                   // without one could not take them.
                                   page->setLayout(new QVBoxLayout);
                                   return page;
                               }});
    return std::make_shared<Router>(std::move(config));
}

QWidget *shownPage(const App &root)
{
    // The window's central widget is the router's view, and it has to be a QStackedWidget for the
    // cast to give the page on top.
    return qobject_cast<QStackedWidget *>(root.centralWidget())->currentWidget();
}

QRgb pageColour(QWidget *page)
{
    // One pixel near the top left corner stands for the whole background, so nothing else may be
    // drawn there. The mask drops alpha: 0xFF05142A becomes 0x05142A.
    return page->grab().toImage().pixel(2, 2) & 0xFFFFFF;
}

// `style` is a pointer to a member of TextTheme rather than a finished style, so the picker reads
// the same entry from whichever theme it is given and the label can follow a switch. The page owns
// the label.
ui::Label *addLabel(QWidget *page, ui::TextStyle ui::TextTheme::*style, const QString &text)
{
    auto *label = new ui::Label(
        text, [style](const ui::ThemeData &t) { return t.textTheme.*style; }, page);
    page->layout()->addWidget(label);
    return label;
}

// Adds up the differences of the three channels and allows 12 in total: (11, 37, 64) against (14,
// 40, 68) gives 3 + 3 + 4 = 10 and passes. Alpha is not compared.
bool near(const QColor &a, const QColor &b)
{
    return qAbs(a.red() - b.red()) + qAbs(a.green() - b.green()) + qAbs(a.blue() - b.blue()) <= 12;
}

// The text colour `label` is painted in: the colour furthest from the page under it. The
// label alone, without the fade of a theme switch drawn over the window.
QColor paintedText(QLabel *label)
{
    const QImage image = label->grab().toImage();
    const QColor page = QColor::fromRgb(pageColour(label->parentWidget()));
    // Starts at the page's own colour, so a label that paints nothing visible returns that colour
    // and fails a comparison with the expected text colour.
    QColor text = page;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            const QColor pixel = image.pixelColor(x, y);
            // The edges of glyphs are blends of text and page, so the pixel with the highest
            // contrast is the one closest to the full text colour.
            if (ui::contrastRatio(pixel, page) > ui::contrastRatio(text, page))
                text = pixel;
        }
    }
    return text;
}

} // namespace

class TestApp : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        test::prepareTestEnvironment();
        // An empty list means that no font is missing. The test of the font families depends on
        // it, as Qt would otherwise substitute another family.
        QCOMPARE(fonts::registerApplicationFonts(), QStringList());
    }

    void init()
    {
        // A new container for each test, so that no provider state or override carries over from
        // the one before.
        container = makeContainer();
        container->overrideWith(appRouterProvider, &onePageRouter);
    }
    void cleanup() { container.reset(); }

    void remembersItsGeometryBetweenRuns()
    {
        SwitchableAppearance appearance(Appearance::Light);
        {
            // The first window is closed and destroyed before the second is built. Both use the
            // same container, so its preferences store carries the geometry from one to the other.
            App first(*container, appearance);
            QCOMPARE(first.size(), App::initialSize);
            first.show();
            QVERIFY(QTest::qWaitForWindowExposed(&first));
            first.setGeometry(QRect(QPoint(40, 60), QSize(900, 640)));
            first.close();
        }
        QVERIFY(preferences->value(App::geometryKey));
        App second(*container, appearance);
        QCOMPARE(second.size(), QSize(900, 640));
    }

    void nothingStoredShowsTheSignInPageFirst()
    {
        // The container from init() has the one-page router, so this test makes one that keeps the
        // application's routes. The call also points `credentials` at the new container's store,
        // which the API client then shares.
        auto full = makeContainer();
        test::LoopbackServer server;
        full->overrideWith(apiClientProvider, test::loopbackApiClient(server, credentials));
        SwitchableAppearance appearance(Appearance::Light);
        App root(*full, appearance);

        // Decided before the window is ever shown: no shell is built, nothing is sent.
        QCOMPARE(full->read(appRouterProvider)->location(), QStringLiteral("/login"));
        QVERIFY(root.findChild<LoginScreen *>());
        QVERIFY(!root.findChild<AppShell *>());
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QVERIFY(root.findChild<LoginScreen *>()->isVisible());
        QCOMPARE(server.requests().size(), 0);
    }

    void signInNotKeptIsToldOnce()
    {
        test::LoopbackServer server;
        server.setRoute(
            "POST", QStringLiteral("/api/auth/login"),
            test::ScriptedResponse::json(200, R"({"token":"t","user":{"id":3,"email":"a@b.c","telephone":"1"}})"));
        // From here on the credential store fails, while the server still accepts the sign-in: the
        // user is signed in but the session cannot be kept.
        credentials->setFailing(true);
        container->overrideWith(apiClientProvider, test::loopbackApiClient(server, credentials));
        SwitchableAppearance appearance(Appearance::Light);
        App root(*container, appearance);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        const auto notifier = container->read(authNotifierProvider.notifier());

        test::awaitTask(notifier->login(QStringLiteral("a@b.c"), QStringLiteral("secret")));
        const ui::SnackBar *snack = ui::SnackBarHost::of(&root)->current();
        QVERIFY(snack);
        QCOMPARE(snack->message(),
                 QStringLiteral("Connexion non mémorisée : aucun trousseau disponible sur ce poste."));
        // The user must not be left in the preferences when the credentials that go with it were
        // not stored.
        QVERIFY(!preferences->value(QStringLiteral("current_user_json")));

        // The message is dismissed before the second sign-in, so a snack bar found at the end
        // could only be a repeated one.
        ui::SnackBarHost::of(&root)->hideCurrent();
        test::awaitTask(notifier->logout());
        test::awaitTask(notifier->login(QStringLiteral("a@b.c"), QStringLiteral("secret")));
        QVERIFY(!ui::SnackBarHost::of(&root)->current());
    }

    // What the first frame does not need waits for it: the gate is shut while the window is
    // built and opens once it has painted; a window closed before it ever painted opens it too.
    void holdsTheFirstFrameGateUntilItPaints()
    {
        const std::shared_ptr<FirstFrame> gate = container->read(firstFrameProvider);
        SwitchableAppearance appearance(Appearance::Light);
        {
            App root(*container, appearance);
            QVERIFY(!gate->isShown());
            // Letting the event loop turn without showing the window must leave the gate shut: it
            // waits for painting, not for the first events.
            QCoreApplication::processEvents();
            QVERIFY(!gate->isShown());
            root.show();
            QVERIFY(QTest::qWaitForWindowExposed(&root));
            // The window can be exposed before its painting is done, so the gate is polled rather
            // than checked once.
            QTRY_VERIFY(gate->isShown());
        }
        // The first container's gate is open by now, so the case of the window that never paints
        // needs a container of its own.
        auto other = makeContainer();
        other->overrideWith(appRouterProvider, &onePageRouter);
        const std::shared_ptr<FirstFrame> unshown = other->read(firstFrameProvider);
        {
            App root(*other, appearance);
            QVERIFY(!unshown->isShown());
        }
        QVERIFY(unshown->isShown());
    }

    void showsTheRoutersPage()
    {
        SwitchableAppearance appearance(Appearance::Light);
        App root(*container, appearance);
        // Compares pointers: the window has to show the view of the container's router, not one it
        // made for itself.
        QCOMPARE(root.centralWidget(), container->read(appRouterProvider)->view());
        QVERIFY(shownPage(root));
    }

    void appliesTheThemeThroughTheContainersManager()
    {
        auto themes = std::make_shared<ui::ThemeManager>();
        container->overrideWith(themeManagerProvider, themes);
        // The spy is attached before the window exists, so the theme applied during construction
        // is counted: one signal for the start in dark, a second for the switch to light.
        QSignalSpy applied(themes.get(), &ui::ThemeManager::themeChanged);
        SwitchableAppearance system(Appearance::Dark);
        App root(*container, system);
        QCOMPARE(applied.count(), 1);
        QCOMPARE(themes->theme().brightness, ui::Brightness::Dark);
        system.switchTo(Appearance::Light);
        QCOMPARE(applied.count(), 2);
    }

    void isTitledKelza()
    {
        SwitchableAppearance appearance(Appearance::Light);
        App root(*container, appearance);
        QCOMPARE(root.windowTitle(), QStringLiteral("KELZA"));
    }

    void startsInTheSystemAppearance_data()
    {
        QTest::addColumn<Appearance>("appearance");
        QTest::addColumn<QRgb>("background");
        QTest::newRow("dark") << Appearance::Dark << darkBackground;
        QTest::newRow("light") << Appearance::Light << lightBackground;
    }

    void startsInTheSystemAppearance()
    {
        QFETCH(Appearance, appearance);
        QFETCH(QRgb, background);
        SwitchableAppearance system(appearance);

        App root(*container, system);

        // Themed before it is ever shown: the first frame has the right colours.
        QCOMPARE(QApplication::palette().color(QPalette::Window).rgb() & 0xFFFFFF, background);
        // grab() renders the page without its being on screen, so the colour can be read before
        // show() and compared again after it.
        QCOMPARE(pageColour(shownPage(root)), background);
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QCOMPARE(pageColour(shownPage(root)), background);
    }

    void switchesThemeInPlace()
    {
        SwitchableAppearance system(Appearance::Light);
        App root(*container, system);
        QWidget *page = shownPage(root);
        // A QPointer turns null when its label is destroyed, which is how the test would notice a
        // page rebuilt by the theme switch.
        QPointer<QLabel> title = addLabel(page, &ui::TextTheme::titleLarge, QStringLiteral("Équipes"));
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));
        QVERIFY(near(paintedText(title), QColor(0x0B2540)));

        system.switchTo(Appearance::Dark);

        // The same page and label, now in the dark colours; the switch fades over the window.
        QVERIFY(title);
        QCOMPARE(shownPage(root), page);
        QCOMPARE(pageColour(page), darkBackground);
        QVERIFY(near(paintedText(title), QColor(Qt::white)));
        QVERIFY(root.findChild<ui::ThemeTransition *>() != nullptr);
        QCOMPARE(ui::currentTheme().brightness, ui::Brightness::Dark);

        // Goes back without waiting for the fade of the first switch to finish; the page has to
        // take the light colours at once all the same.
        system.switchTo(Appearance::Light);
        QCOMPARE(pageColour(page), lightBackground);
    }

    void textUsesManropeAndInter_data()
    {
        // An index into the `styles` array of the test below, so the rows and the array have to
        // keep the same order: 2 is bodyMedium, expected in Inter.
        QTest::addColumn<int>("style");
        QTest::addColumn<QString>("family");
        QTest::newRow("title") << 0 << QStringLiteral("Manrope");
        QTest::newRow("headline") << 1 << QStringLiteral("Manrope");
        QTest::newRow("body") << 2 << QStringLiteral("Inter");
        QTest::newRow("label") << 3 << QStringLiteral("Inter");
    }

    void textUsesManropeAndInter()
    {
        QFETCH(int, style);
        QFETCH(QString, family);
        constexpr ui::TextStyle ui::TextTheme::*styles[] = {&ui::TextTheme::titleLarge, &ui::TextTheme::headlineSmall,
                                                            &ui::TextTheme::bodyMedium, &ui::TextTheme::labelLarge};
        SwitchableAppearance system(Appearance::Light);
        App root(*container, system);
        QWidget *page = shownPage(root);
        QLabel *label = addLabel(page, styles[style], QStringLiteral("Bonjour"));
        root.show();
        QVERIFY(QTest::qWaitForWindowExposed(&root));

        // QFontInfo gives the family really used for drawing, while QFont::family() would only
        // repeat the one asked for and hide a substitution.
        QCOMPARE(QFontInfo(label->font()).family(), family);
    }

private:
    // A container over in-memory stores and a local store in a temporary folder.
    std::unique_ptr<ProviderContainer> makeContainer()
    {
        // Each call replaces both members, so they belong to the container made last. An earlier
        // container keeps its own stores alive through its overrides.
        credentials = std::make_shared<test::InMemoryCredentialStore>();
        preferences = std::make_shared<test::InMemoryPreferencesStore>();
        auto made = std::make_unique<ProviderContainer>();
        // The container gets the store as its interface, while the member keeps the concrete type
        // for calls such as setFailing().
        made->overrideWith(credentialStoreProvider, std::shared_ptr<CredentialStore>(credentials));
        made->overrideWith(preferencesStoreProvider, std::shared_ptr<PreferencesStore>(preferences));
        // The path is worked out now and captured by value, so the callable does not refer back to
        // the test object.
        made->overrideWith(appDatabaseProvider,
                           std::make_shared<AppDatabase>(
                               [path = folder.filePath(QStringLiteral("kelza_local.sqlite"))] { return path; }));
        return made;
    }

    // One folder serves the whole run, so every container gets the same database path. Members are
    // destroyed in reverse order, so the container goes before the folder that holds its database.
    test::TemporaryFolder folder;
    std::shared_ptr<test::InMemoryCredentialStore> credentials;
    std::shared_ptr<test::InMemoryPreferencesStore> preferences;
    std::unique_ptr<ProviderContainer> container;
};

KELZA_TEST_MAIN(TestApp)
#include "tst_app.moc"
