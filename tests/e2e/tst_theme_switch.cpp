// Every screen of the client, against the local server, switched live from one theme to
// the other and resized across every breakpoint, in both orders, at 600 and at 1300
// pixels: every visible text must read on what is painted behind it (4.5:1; 3:1 for large
// text and the brand's accents). The renderings are written to "theme-switch" in the test's
// working folder (or to $KELZA_SCREENSHOT_DIR), named after the screen, width and theme.

#include "client_session.h"

#include "core/constants/app_theme.h"
#include "features/home/presentation/sidebar_glyphs.h"
#include "features/news/application/news_providers.h"
#include "features/notifications/application/notifications_providers.h"
#include "features/profile_settings/presentation/edit_profile_screen.h"
#include "features/teams/application/teams_providers.h"
#include "platform/routing/navigation.h"
#include "platform/routing/router.h"
#include "platform/ui/shimmer.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/theme_manager.h"
#include "router/app_router.h"
#include "shared/paths/messaging_paths.h"
#include "support/test_main.h"
#include "support/text_contrast.h"

#include <QDir>
#include <QJsonArray>
#include <QTest>

#include <optional>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// Which way round the page meets the two changes.
enum class Order { resizeThenSwitch, switchThenResize };

} // namespace

Q_DECLARE_METATYPE(Order)

namespace {

// The other side of every breakpoint (sidebar, extended sidebar, the profile's columns).
int startWidth(int width)
{
    return width < 1000 ? 1300 : 600;
}

bool loading(QWidget *window)
{
    for (ui::ShimmerBox *box : window->findChildren<ui::ShimmerBox *>())
        if (box->isVisible())
            return true;
    return false;
}

// Applying a theme restyles every widget: the one already applied is left as it is.
void useTheme(ClientSession &session, bool dark)
{
    ui::ThemeManager &manager = *session.container().read(themeManagerProvider);
    if ((manager.theme().brightness == ui::Brightness::Dark) != dark)
        manager.setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                         ui::ThemeManager::Transition::Immediate);
}

// The layout and painting that a resize or a theme change queues, done.
void settle()
{
    for (int turn = 0; turn < 3; ++turn) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

// Lets what moves after a switch or a resize (the charts slide to their new place) come to
// rest: waits until two renderings a moment apart are alike, or gives up after about a second.
// Returns the last rendering.
QImage waitUntilStill(QWidget *window)
{
    QImage previous = test::render(window);
    for (int poll = 0; poll < 40; ++poll) {
        QTest::qWait(25);
        QImage now = test::render(window);
        if (now == previous)
            break;
        previous = std::move(now);
    }
    return previous;
}

constexpr int pngQuality = 80;

QString outputFolder()
{
    const QString chosen = qEnvironmentVariable("KELZA_SCREENSHOT_DIR");
    const QString folder = chosen.isEmpty() ? QDir::current().filePath(QStringLiteral("theme-switch")) : chosen;
    QDir().mkpath(folder);
    return folder;
}

// The manager of the demo data: a team they own and a player of it.
struct DemoIds
{
    qint64 team = 0;
    qint64 player = 0;
};

std::optional<DemoIds> demoIds(const devserver::RecordStore &store)
{
    const std::optional<QJsonObject> manager = store.findFirst(QStringLiteral("users"), [](const QJsonObject &user) {
        return user.value(QStringLiteral("email")) == managerEmail;
    });
    if (!manager)
        return std::nullopt;
    const qint64 managerId = manager->value(QStringLiteral("id")).toInteger();
    for (const QJsonObject &team : store.all(QStringLiteral("teams"))) {
        if (team.value(QStringLiteral("id_utilisateur")).toInteger() != managerId)
            continue;
        const qint64 teamId = team.value(QStringLiteral("id")).toInteger();
        for (const QJsonObject &position : store.all(QStringLiteral("positions"))) {
            const qint64 userId = position.value(QStringLiteral("id_utilisateur")).toInteger();
            if (position.value(QStringLiteral("id_equipe")).toInteger() == teamId && userId != managerId)
                return DemoIds{teamId, userId};
        }
    }
    return std::nullopt;
}

// The first demo post with comments.
qint64 demoPostWithComments(const devserver::RecordStore &store)
{
    const std::optional<QJsonObject> post = store.findFirst(QStringLiteral("news"), [](const QJsonObject &news) {
        return news.value(QStringLiteral("comments_count")).toInt() > 0;
    });
    return post ? post->value(QStringLiteral("id")).toInteger() : 0;
}

// The demo activity whose attendance lists someone absent.
qint64 demoActivityWithAbsentee(const devserver::RecordStore &store)
{
    const std::optional<QJsonObject> activity =
        store.findFirst(QStringLiteral("activities"), [](const QJsonObject &record) {
            for (const QJsonValue &person : record.value(QStringLiteral("participants")).toArray()) {
                const QJsonValue pivot = person.toObject().value(QStringLiteral("pivot"));
                if (pivot.isObject() && pivot.toObject().value(QStringLiteral("statut")).toInt() == 0)
                    return true;
            }
            return false;
        });
    return activity ? activity->value(QStringLiteral("id")).toInteger() : 0;
}

// The demo manager's chat with a player and with a group they administer.
QStringList chatPaths(const devserver::RecordStore &store)
{
    QStringList paths;
    if (const auto player = store.findFirst(QStringLiteral("users"), [](const QJsonObject &user) {
            return user.value(QStringLiteral("email")) == QStringLiteral("yann.kouadio@kelza.test");
        }))
        paths.append(messaging_paths::privateChat(player->value(QStringLiteral("id")).toInteger()));
    if (const auto group = store.findFirst(QStringLiteral("conversations"), [](const QJsonObject &conversation) {
            return conversation.value(QStringLiteral("sujet")) == QStringLiteral("Parents des Cadets");
        }))
        paths.append(messaging_paths::group(group->value(QStringLiteral("id")).toInteger()));
    return paths;
}

// The details of a group the demo manager owns and of a public group he is not in.
QStringList groupDetailPaths(const devserver::RecordStore &store)
{
    QStringList paths;
    for (const QString &subject : {QStringLiteral("Staff ES Plateau"), QStringLiteral("Supporters de l'ES Plateau")}) {
        if (const auto group = store.findFirst(QStringLiteral("conversations"), [&subject](const QJsonObject &found) {
                return found.value(QStringLiteral("sujet")) == subject;
            }))
            paths.append(messaging_paths::groupDetails(group->value(QStringLiteral("id")).toInteger()));
    }
    return paths;
}

// The demo manager's friendly match in progress with its clock running, which has a
// cancelled goal: its live console.
QString demoLiveConsole(const devserver::RecordStore &store)
{
    const std::optional<QJsonObject> match = store.findFirst(QStringLiteral("matches"), [](const QJsonObject &match) {
        const QJsonArray events = match.value(QStringLiteral("game_events")).toArray();
        return match.value(QStringLiteral("statut")).toInt() == 1 &&
            match.value(QStringLiteral("id_competition")).isNull() && !events.isEmpty() &&
            events.last().toObject().value(QStringLiteral("jeu")).toString() == QStringLiteral("Corners");
    });
    return match ? QStringLiteral("/matches/%1/live").arg(match->value(QStringLiteral("id")).toInteger()) : QString();
}

// The first demo match with photos: its upload page shows the gallery, its event chips and
// its authors' avatars.
qint64 demoMatchWithPhotos(const devserver::RecordStore &store)
{
    const std::optional<QJsonObject> photo = store.findFirst(QStringLiteral("media"), [](const QJsonObject &media) {
        return media.value(QStringLiteral("id_entre")).toInteger() > 0;
    });
    return photo ? photo->value(QStringLiteral("id_entre")).toInteger() : 0;
}

} // namespace

class TestThemeSwitch : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void cleanupTestCase()
    {
        m_session.reset();
        m_administrator.reset();
    }

    void signedOutPages_data();
    void signedOutPages();
    void signedInPages_data();
    void signedInPages();
    void administrationPages_data();
    void administrationPages();

private:
    static void addRows(const QStringList &paths);
    // Shows `path`, then switches theme and resizes as the row says, and measures.
    void check(ClientSession &session, const QString &path);

    QString m_folder;
    std::unique_ptr<ClientSession> m_session;
    std::unique_ptr<ClientSession> m_administrator;
    DemoIds m_ids;
};

void TestThemeSwitch::initTestCase()
{
    test::prepareTestEnvironment();
    m_folder = outputFolder();
    qInfo("renderings in %s", qPrintable(m_folder));
}

void TestThemeSwitch::addRows(const QStringList &paths)
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<int>("width");
    QTest::addColumn<bool>("toDark");
    QTest::addColumn<Order>("order");
    // Each row ends in the theme the next one starts from: the page is restyled once a row.
    for (const QString &path : paths) {
        for (const int width : {600, 1300}) {
            for (const Order order : {Order::resizeThenSwitch, Order::switchThenResize}) {
                for (const bool toDark : {true, false})
                    QTest::addRow("%s %d to %s, %s", qPrintable(path), width, toDark ? "dark" : "light",
                                  order == Order::resizeThenSwitch ? "resized first" : "switched first")
                        << path << width << toDark << order;
            }
        }
    }
}

void TestThemeSwitch::check(ClientSession &session, const QString &path)
{
    QFETCH(int, width);
    QFETCH(bool, toDark);
    QFETCH(Order, order);
    // A chat reads its messages again every few seconds: its waits stay pending here.
    // So does the live console's clock.
    session.screenSleeper().setMode(path.startsWith(QStringLiteral("/messaging/")) ||
                                            path.endsWith(QStringLiteral("/live"))
                                        ? test::VirtualSleeper::Mode::Manual
                                        : test::VirtualSleeper::Mode::Immediate);
    App &window = session.showRoot();
    useTheme(session, !toDark);
    window.resize(startWidth(width), 760);
    settle();
    if (path == QStringLiteral("/profile/edit")) {
        Navigation(session.container()).go(QStringLiteral("/profile"));
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/profile"), networkTimeout);
        QCoro::Task<std::any> pushed =
            session.container().read(routerProvider)->pushPage(new EditProfileScreen(session.container()));
        Q_UNUSED(pushed);
        QTRY_VERIFY_WITH_TIMEOUT(window.findChild<EditProfileScreen *>(), networkTimeout);
    } else {
        // "#n" after a path: the page's tab n.
        const QString location = path.section(u'#', 0, 0);
        Navigation(session.container()).go(location);
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), location, networkTimeout);
        if (path.contains(u'#')) {
            QTRY_VERIFY_WITH_TIMEOUT(window.findChild<ui::TabBar *>(), networkTimeout);
            window.findChild<ui::TabBar *>()->setCurrentIndex(path.section(u'#', 1).toInt());
        }
    }
    settle();
    QTRY_VERIFY_WITH_TIMEOUT(!loading(&window), networkTimeout);
    settle();

    if (order == Order::resizeThenSwitch) {
        window.resize(width, 760);
        settle();
        useTheme(session, toDark);
    } else {
        useTheme(session, toDark);
        settle();
        window.resize(width, 760);
    }
    settle();
    const QImage still = waitUntilStill(&window);

    const QString scene =
        QStringLiteral("%1-%2-%3%4")
            .arg(path == QStringLiteral("/") ? QStringLiteral("home")
                                             : QString(path.mid(1)).replace(u'/', u'-').replace(u'#', u'-'))
            .arg(width)
            .arg(toDark ? "dark" : "light", order == Order::resizeThenSwitch ? "" : "-switched-first");
    // Quick compression: the flat colours of a screen compress well at any level.
    QVERIFY(still.save(QDir(m_folder).filePath(scene + QStringLiteral(".png")), "PNG", pngQuality));
    const QList<test::TextContrast> measures = test::measureTexts(scene, &window, test::sidebarGlyphOnly);
    QVERIFY2(!measures.isEmpty(), qPrintable(scene + QStringLiteral(": no text found")));
    const QStringList failures = test::contrastFailures(measures);
    QVERIFY2(failures.isEmpty(), qPrintable(scene + QStringLiteral(":\n  ") + failures.join(QStringLiteral("\n  "))));
}

void TestThemeSwitch::signedOutPages_data()
{
    addRows({QStringLiteral("/login"), QStringLiteral("/register"), QStringLiteral("/forgot-password")});
}

void TestThemeSwitch::signedOutPages()
{
    QFETCH(QString, path);
    if (!m_session) {
        m_session = std::make_unique<ClientSession>();
        m_session->showRoot();
        QTRY_COMPARE_WITH_TIMEOUT(m_session->location(), QStringLiteral("/login"), networkTimeout);
    }
    check(*m_session, path);
}

void TestThemeSwitch::signedInPages_data()
{
    ClientSession probe;
    const std::optional<DemoIds> ids = demoIds(probe.server().store());
    QVERIFY(ids);
    const QString team = QStringLiteral("/teams/%1").arg(ids->team);
    const QString player = QStringLiteral("/users/%1").arg(ids->player);
    const QStringList paths{QStringLiteral("/"),
                            QStringLiteral("/news/compose"),
                            QStringLiteral("/news/%1").arg(demoPostWithComments(probe.server().store())),
                            QStringLiteral("/more"),
                            QStringLiteral("/notifications"),
                            QStringLiteral("/profile"),
                            QStringLiteral("/profile/edit"),
                            QStringLiteral("/settings"),
                            QStringLiteral("/settings/password"),
                            QStringLiteral("/settings/contact/email"),
                            QStringLiteral("/settings/contact/telephone"),
                            QStringLiteral("/teams"),
                            QStringLiteral("/teams/create"),
                            team,
                            team + QStringLiteral("/members"),
                            team + QStringLiteral("/add-member"),
                            team + QStringLiteral("/performances"),
                            QStringLiteral("/my-team"),
                            QStringLiteral("/users"),
                            player,
                            player + QStringLiteral("/career"),
                            QStringLiteral("/career"),
                            QStringLiteral("/card"),
                            QStringLiteral("/plans"),
                            QStringLiteral("/messaging"),
                            QStringLiteral("/messaging/directory"),
                            QStringLiteral("/messaging/groups/create"),
                            QStringLiteral("/calendar"),
                            QStringLiteral("/activities"),
                            QStringLiteral("/activities/%1#2").arg(demoActivityWithAbsentee(probe.server().store()))};
    addRows(paths + chatPaths(probe.server().store()) + groupDetailPaths(probe.server().store()) +
            QStringList{demoLiveConsole(probe.server().store()),
                        QStringLiteral("/matches/%1/media").arg(demoMatchWithPhotos(probe.server().store()))});
}

void TestThemeSwitch::signedInPages()
{
    QFETCH(QString, path);
    if (!m_session || m_session->location() == QStringLiteral("/login") ||
        m_session->location() == QStringLiteral("/register") ||
        m_session->location() == QStringLiteral("/forgot-password")) {
        m_session.reset();
        m_session = std::make_unique<ClientSession>(
            QList<SyncResourceDeclaration>{teamsSyncResource, notificationsSyncResource, newsSyncResource});
        QVERIFY(m_session->signIn(managerEmail, managerPassword));
    }
    check(*m_session, path);
}

void TestThemeSwitch::administrationPages_data()
{
    addRows({QStringLiteral("/admin"), QStringLiteral("/admin/fields"), QStringLiteral("/admin/competitions"),
             QStringLiteral("/admin/users"), QStringLiteral("/admin/teams")});
}

// Signed in as the administrator.
void TestThemeSwitch::administrationPages()
{
    QFETCH(QString, path);
    if (!m_administrator) {
        m_session.reset();
        m_administrator = std::make_unique<ClientSession>();
        QVERIFY(m_administrator->signIn());
    }
    check(*m_administrator, path);
    // The page fits the window it is given: nothing on it makes the window grow.
    QFETCH(int, width);
    QCOMPARE(m_administrator->showRoot().size(), QSize(width, 760));
}

KELZA_TEST_MAIN(TestThemeSwitch)
#include "tst_theme_switch.moc"
