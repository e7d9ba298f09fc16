// Live theme switches against the same window painted again without one: the widget kit's
// gallery, and the teams list showing 1,000 cached teams. A switch goes from one theme to the
// other (as when the system's appearance changes, without the fade) and lasts until the
// window is painted in the new one; the baseline paints the window again in the theme it
// has. Prints the medians of wall and thread processor time and their ratios.
//
//   bench_theme_switch [rounds]      (default 31)

#include "kit_gallery_page.h"

#include "core/constants/app_theme.h"
#include "core/database/app_database.h"
#include "core/database/app_database_provider.h"
#include "core/database/database_batch.h"
#include "core/network/api_client_provider.h"
#include "features/auth/application/auth_providers.h"
#include "features/teams/presentation/teams_list_screen.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/storage/storage_providers.h"
#include "platform/system/fonts.h"
#include "platform/system/reachability_monitor_provider.h"
#include "platform/ui/theme_manager.h"
#include "support/fake_reachability.h"
#include "support/in_memory_credential_store.h"
#include "support/in_memory_preferences_store.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/task_runner.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QVBoxLayout>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>

using namespace kelza;

namespace {

constexpr int cachedTeams = 1000;

struct Sample
{
    qint64 wallNanoseconds = 0;
    qint64 threadNanoseconds = 0;
};

// The clock belongs to the calling thread, so two readings can only be subtracted when both are
// taken on it. The LL factor keeps the sum in 64 bits: 2 s and 5 ns give 2,000,000,005.
qint64 threadNanoseconds()
{
    timespec used{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &used);
    return used.tv_sec * 1000000000LL + used.tv_nsec;
}

// The thread clock is read before the wall timer starts and after it is read, since a braced list
// is evaluated left to right. Work handed to another thread shows in the wall time alone.
Sample timed(const std::function<void()> &work)
{
    QElapsedTimer wall;
    const qint64 thread = threadNanoseconds();
    wall.start();
    work();
    return {wall.nsecsElapsed(), threadNanoseconds() - thread};
}

// What a paint of the window costs with everything the last change queued done first.
void paintAgain(QWidget &window)
{
    // Delivers posted events without waiting for timers or input; repaint() then paints before it
    // returns, so the cost falls inside the caller's sample.
    QCoreApplication::sendPostedEvents();
    window.repaint();
}

// The manager is a temporary, so the bench relies on the theme outliving the object that sets it.
void useTheme(bool dark)
{
    ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                ui::ThemeManager::Transition::Immediate);
}

// Sorts its own copy, so the caller's samples keep their order. 31 values give the one at index
// 15; an even count gives the upper of the two middle ones, so 1, 2, 3 and 4 ms give 3. An empty
// list gives 0 before at() could go out of range.
double medianMs(QList<qint64> values)
{
    std::sort(values.begin(), values.end());
    return values.isEmpty() ? 0.0 : double(values.at(values.size() / 2)) / 1e6;
}

// Each round times a switch and then a plain paint in the theme just set, so slow drift of the
// machine touches both sides alike. It expects the light theme on entry and puts it back at the
// end, which lets calls follow one another.
void measure(const char *title, QWidget &window, int rounds)
{
    window.show();
    QCoreApplication::processEvents();
    paintAgain(window);
    QList<qint64> switchWall, switchThread, paintWall, paintThread;
    bool dark = false;
    // Round -1 goes to dark and is not recorded; round 0 goes back to light and is the first that
    // counts. With 31 rounds that makes 16 switches to light and 15 to dark.
    for (int round = -1; round < rounds; ++round) {
        dark = !dark;
        const Sample switched = timed([&] {
            useTheme(dark);
            paintAgain(window);
        });
        const Sample painted = timed([&] {
            window.update();
            paintAgain(window);
        });
        if (round < 0)
            continue; // the first switch of each direction fills caches
        switchWall << switched.wallNanoseconds;
        switchThread << switched.threadNanoseconds;
        paintWall << painted.wallNanoseconds;
        paintThread << painted.threadNanoseconds;
    }
    // The ratio divides one median by the other, not round by round: 12 ms against 8 ms prints
    // 1.50. Without a recorded round it would be 0 / 0.
    std::printf("%s: switch %.2f ms, paint without a switch %.2f ms, ratio %.2f;   processor %.2f ms against %.2f ms, "
                "ratio %.2f\n",
                title, medianMs(switchWall), medianMs(paintWall), medianMs(switchWall) / medianMs(paintWall),
                medianMs(switchThread), medianMs(paintThread), medianMs(switchThread) / medianMs(paintThread));
    std::fflush(stdout);
    window.hide();
    useTheme(false);
}

// The id fills both %1 places. Team 31 gets id_utilisateur 31 % 7 + 1 = 4 and members_count 31 %
// 30 = 1.
QByteArray teamJson(int id)
{
    return QStringLiteral(R"({"id":%1,"nom":"Équipe %1","lieu":"Abidjan","statut":1,"id_utilisateur":%2,)"
                          R"("members_count":%3,"updated_at":"2024-03-05T12:00:00.000000Z"})")
        .arg(id)
        .arg(id % 7 + 1)
        .arg(id % 30)
        .toUtf8();
}

// The providers of the teams list over in-memory stores and a local store holding the teams.
class TeamsList
{
public:
    // The overrides go in before the first read, so what is read here finds the replacements. The
    // constructor then waits for the write, so a screen built afterwards finds the rows.
    TeamsList()
        : m_credentials(std::make_shared<test::InMemoryCredentialStore>())
    {
        m_container.overrideWith(credentialStoreProvider, std::shared_ptr<CredentialStore>(m_credentials));
        m_container.overrideWith(preferencesStoreProvider,
                                 std::shared_ptr<PreferencesStore>(std::make_shared<test::InMemoryPreferencesStore>()));
        m_container.overrideWith(reachabilityMonitorProvider,
                                 std::shared_ptr<ReachabilityMonitor>(std::make_shared<test::FakeReachability>()));
        m_container.overrideWith(networkImageLoaderProvider, std::shared_ptr<media::NetworkImageLoader>());
        m_container.overrideWith(appDatabaseProvider,
                                 std::make_shared<AppDatabase>([path = m_folder.filePath(QStringLiteral(
                                                                    "kelza_local.sqlite"))] { return path; }));
        m_container.overrideWith(apiClientProvider, test::loopbackApiClient(m_server, m_credentials));
        m_container.read(authNotifierProvider.notifier())->forceLogout();
        DatabaseBatch batch;
        const QDateTime at = QDateTime::currentDateTimeUtc();
        // The rows share one base time and team n is n seconds older, so team 1 is the newest and
        // no two times tie.
        for (int id = 1; id <= cachedTeams; ++id)
            batch.insertOrUpdate(
                CachedEntityValues::insert(QStringLiteral("team"), QString::number(id), teamJson(id), at.addSecs(-id)));
        test::awaitTask(m_container.read(appDatabaseProvider)->write(std::move(batch)));
    }

    ProviderContainer &container() { return m_container; }

private:
    // Members are destroyed in reverse order: the container goes first, while the server and the
    // folder holding the database file still exist.
    QTemporaryDir m_folder;
    test::LoopbackServer m_server;
    std::shared_ptr<test::InMemoryCredentialStore> m_credentials;
    ProviderContainer m_container;
};

} // namespace

int main(int argc, char *argv[])
{
    QApplication application(argc, argv);
    fonts::registerApplicationFonts();
    useTheme(false);
    // Text that is not a number converts to 0 and so becomes 1 round, which keeps the medians from
    // being empty.
    const int rounds = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 31;
    std::printf("theme switches, medians of %d of each direction together\n", rounds);

    {
        QWidget gallery;
        gallery.resize(1180, 860);
        buildKitGalleryPage(&gallery);
        measure("kit gallery", gallery, rounds);
    }
    {
        // Declared before the window, so the screen inside it is destroyed while its container is
        // still alive.
        TeamsList teams;
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *screen = new TeamsListScreen(teams.container());
        layout->addWidget(screen);
        window.resize(1300, 900);
        window.show();
        // The cached teams reach the list once the store has answered.
        const int cards = [&] {
            // Counts all descendant widgets, not cards, and gives up after 200 turns of about 50
            // ms at most, some 10 s. The run then goes on with what is there, which the printed
            // count shows.
            for (int turn = 0; turn < 200 && screen->findChildren<QWidget *>().size() < cachedTeams; ++turn)
                QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
            return int(screen->findChildren<QWidget *>().size());
        }();
        std::printf("teams list: %d widgets for %d teams\n", cards, cachedTeams);
        measure("teams list, 1,000 teams", window, rounds);
    }
    return 0;
}
