#include "features/teams/application/teams_providers.h"
#include "features/teams/presentation/my_team_screen.h"
#include "features/teams/presentation/team_detail/team_detail_screen.h"
#include "features/teams/teams_routes.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/skeleton_list.h"
#include "support/screen_fixture.h"
#include "support/task_runner.h"
#include "support/test_main.h"
#include "team_records.h"

#include <QPushButton>

using namespace kelza;
using namespace kelza::test;

namespace {

// The team shown in place, or 0 for the empty state, or -1 for anything else.
qint64 shownFace(const MyTeamScreen *screen)
{
    for (const TeamDetailScreen *page : screen->findChildren<TeamDetailScreen *>())
        if (page->isVisibleTo(screen))
            return page->teamId();
    const auto *empty = screen->findChild<EmptyState *>(QStringLiteral("noOwnTeam"));
    return empty && empty->isVisibleTo(screen) ? 0 : -1;
}

// Whether the cached list the screens watch holds a team of that name.
bool listed(ScreenFixture &f, const QString &name)
{
    const AsyncValue<QList<Team>> teams = f.container.read(teamsListProvider);
    return teams.hasValue() &&
        std::any_of(teams.value().begin(), teams.value().end(), [&name](const Team &t) { return t.nom == name; });
}

} // namespace

class TestMyTeamScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    void ownTeam_data()
    {
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<QList<QByteArray>>("teams"); // oldest first
        QTest::addColumn<qint64>("shown");

        const QByteArray owned1 = teamJson(1, QStringLiteral("AS Cocody"), 7);
        const QByteArray owned3 = teamJson(3, QStringLiteral("Stella Club"), 7);
        const QByteArray other = teamJson(2, QStringLiteral("Racing Lagune"), 9,
                                          R"("members":[{"id":4,"id_utilisateur":7,"nom":"Koné","prenoms":"Issa"}])");
        const QByteArray offline = teamJson(-5, QStringLiteral("Nouvelle équipe"), 7);
        QTest::newRow("two owned: the most recently updated") << qint64(7) << QList{owned1, other, owned3} << qint64(3);
        QTest::newRow("order decides, not the id") << qint64(7) << QList{owned3, owned1} << qint64(1);
        QTest::newRow("a member who owns nothing") << qint64(7) << QList{other} << qint64(0);
        QTest::newRow("an offline copy never counts") << qint64(7) << QList{offline} << qint64(0);
        QTest::newRow("an offline copy newer than the own team") << qint64(7) << QList{owned1, offline} << qint64(1);
        QTest::newRow("signed out") << qint64(0) << QList{owned1, owned3} << qint64(0);
        QTest::newRow("no team at all") << qint64(7) << QList<QByteArray>{} << qint64(0);
    }

    void ownTeam()
    {
        QFETCH(qint64, userId);
        QFETCH(QList<QByteArray>, teams);
        QFETCH(qint64, shown);
        ScreenFixture f;
        f.signIn(Account{userId, 1, false});
        for (qsizetype i = 0; i < teams.size(); ++i)
            f.cacheEntity(QStringLiteral("team"), teams.at(i), int(teams.size() - i) * 10);
        f.start(teamsRoutes(), QStringLiteral("/my-team"));
        auto *screen = f.page<MyTeamScreen>();
        QVERIFY(screen);
        QTRY_COMPARE(shownFace(screen), shown);
        QCOMPARE(f.router->location(), QStringLiteral("/my-team"));
    }

    void switchesWithTheCache()
    {
        ScreenFixture f;
        f.signIn(member);
        f.start(teamsRoutes(), QStringLiteral("/my-team"));
        auto *screen = f.page<MyTeamScreen>();
        QTRY_COMPARE(shownFace(screen), qint64(0));
        f.cacheEntity(QStringLiteral("team"), teamJson(4, QStringLiteral("Étoile Marcory"), 7));
        QTRY_COMPARE(shownFace(screen), qint64(4));
        QCOMPARE(screen->shownTeamId(), std::optional<qint64>(4));
        // The same team again: the page it shows stays.
        const QPointer<TeamDetailScreen> page = screen->findChild<TeamDetailScreen *>();
        f.cacheEntity(QStringLiteral("team"), teamJson(4, QStringLiteral("Étoile Marcory FC"), 7));
        QTRY_VERIFY(listed(f, QStringLiteral("Étoile Marcory FC")));
        QVERIFY(page && page->isVisibleTo(screen));
        // Given to another owner: back to the invitation.
        f.cacheEntity(QStringLiteral("team"), teamJson(4, QStringLiteral("Étoile Marcory FC"), 9));
        QTRY_COMPARE(shownFace(screen), qint64(0));
    }

    void offlineEditKeepsTheOwnTeam()
    {
        ScreenFixture f;
        f.signIn(member);
        f.cacheEntity(QStringLiteral("team"), teamJson(3, QStringLiteral("Stella Club"), 7, R"("lieu":"Adjamé")"));
        f.server.setRoute("PUT", QStringLiteral("/api/teams/3"), ScriptedResponse::dropped());
        f.start(teamsRoutes(), QStringLiteral("/my-team"));
        auto *screen = f.page<MyTeamScreen>();
        QTRY_COMPARE(shownFace(screen), qint64(3));
        const Team edited = awaitTask(f.container.read(teamsRepositoryProvider)
                                          ->update(3, QStringLiteral("Stella FC"), QStringLiteral("Adjamé")));
        QCOMPARE(edited.idUtilisateur, qint64(7));
        QCOMPARE(awaitTask(f.container.read(appDatabaseProvider)->pendingOps()).size(), 1);
        QTRY_VERIFY(listed(f, QStringLiteral("Stella FC")));
        QCOMPARE(shownFace(screen), qint64(3));
    }

    void emptyStateOpensTheForm()
    {
        ScreenFixture f;
        f.signIn(member);
        f.start(teamsRoutes(), QStringLiteral("/my-team"));
        auto *screen = f.page<MyTeamScreen>();
        QTRY_COMPARE(shownFace(screen), qint64(0));
        QStringList texts;
        for (const QLabel *label :
             screen->findChild<EmptyState *>(QStringLiteral("noOwnTeam"))->findChildren<QLabel *>())
            texts.append(label->text());
        QVERIFY(texts.contains(QStringLiteral("Vous n'avez pas encore d'équipe")));
        QVERIFY(
            texts.contains(QStringLiteral("Créez votre équipe pour gérer vos membres, activités et compétitions.")));
        auto *create = screen->findChild<QPushButton *>(QStringLiteral("createOwnTeam"));
        QCOMPARE(create->text(), QStringLiteral("Créer mon équipe"));
        QTest::mouseClick(create, Qt::LeftButton);
        QTRY_COMPARE(f.router->location(), QStringLiteral("/teams/create"));
    }

    void loadingThenErrorWithRetry()
    {
        auto controller = std::make_shared<StreamController<QList<Team>>>();
        int builds = 0;
        ScreenFixture f;
        f.container.overrideWith(teamsListProvider, [controller, &builds](Ref &) {
            ++builds;
            return controller->stream();
        });
        f.signIn(member);
        f.start(teamsRoutes(), QStringLiteral("/my-team"));
        auto *screen = f.page<MyTeamScreen>();
        QVERIFY(screen->findChild<SkeletonList *>());
        controller->addError(std::make_exception_ptr(Failure(QStringLiteral("Cache illisible."))));
        QTRY_VERIFY(screen->findChild<ErrorState *>() && screen->findChild<ErrorState *>()->isVisibleTo(screen));
        const int before = builds;
        QTest::mouseClick(screen->findChild<ErrorState *>()->findChild<QPushButton *>(), Qt::LeftButton);
        QTRY_VERIFY(builds > before);
    }
};

KELZA_TEST_MAIN(TestMyTeamScreen)
#include "tst_my_team_screen.moc"
