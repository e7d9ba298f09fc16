/*
 * Runs the admin providers against a local scripted HTTP server and checks what they request and
 * what state they expose. Each test builds its own container and routes, listens to a provider,
 * then waits with the QTRY macros, which keep the event loop running while the replies arrive.
 * Changing a filter through its notifier makes the page provider that depends on it fetch again,
 * so the server's request log shows whether and with which query that happened. Routes must be set
 * before the listening that triggers the request.
 */
#include "core/network/api_client_provider.h"
#include "core/network/failure.h"
#include "features/admin/application/admin_providers.h"
#include "support/loopback_api_client.h"
#include "support/loopback_server.h"
#include "support/test_environment.h"
#include "support/test_main.h"

#include <QCoreApplication>
#include <QTest>

using namespace kelza;
using kelza::test::ScriptedResponse;

namespace {

// Carries two rows but announces a total of 17, so a size of 2 in the tests below counts the rows
// received and not the total.
const char *twoTeams = R"({"data": [{"id": 1, "nom": "Lions"}, {"id": 2, "nom": "Aigles"}],
    "current_page": 1, "last_page": 2, "total": 17, "per_page": 15})";

// A container whose client talks to the loopback server.
struct ProvidersFixture
{
    // The client is replaced before any provider is read, so requests go to the local server from
    // the first one on.
    ProvidersFixture() { container.overrideWith(apiClientProvider, test::loopbackApiClient(server)); }

    // Converted to int so that it compares directly with the plain integers in QCOMPARE, which
    // wants the same type on both sides.
    int requestsTo(const QString &path) const { return int(server.requestsTo(path).size()); }

    // Declared before the container on purpose of order: members are destroyed in reverse, so the
    // container and its client go while the server still exists.
    test::LoopbackServer server;
    ProviderContainer container;
};

// Lets the queued disposals run.
void settleAdminProviders()
{
    // Several turns, because work handled in one turn may post more work for the next.
    for (int turn = 0; turn < 5; ++turn)
        QCoreApplication::processEvents();
}

} // namespace

class TestAdminProviders : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this slot once, before the first test function.
    void initTestCase() { test::prepareTestEnvironment(); }

    void theUsersPageFollowsItsFilter()
    {
        ProvidersFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/admin/users"),
                                ScriptedResponse::json(200, R"({"data": [{"id": 4, "nom": "Koné"}], "total": 1})"));
        auto page = fixture.container.listen(adminUsersProvider, [](const auto &) {});
        QTRY_VERIFY(page.read().hasValue());
        QCOMPARE(page.read().value().data.first().fullName(), QStringLiteral("Koné"));
        // The whole query is compared, so this also shows that a default filter sends neither a
        // search nor a genre.
        QCOMPARE(fixture.server.requests().last().queryMap(),
                 (QMap<QString, QString>{{"sort", "nom"}, {"order", "asc"}, {"page", "1"}, {"per_page", "15"}}));

        auto filter = fixture.container.read(adminUsersFilterProvider.notifier());
        // All the changes go in one update, and the request count of 2 below shows that they cost
        // one further fetch, not five.
        filter->update([](const AdminUsersFilter &current) {
            return current.copyWith({.search = QStringLiteral(""),
                                     .genre = QStringLiteral("Féminin"),
                                     .sort = QStringLiteral("age"),
                                     .ascending = false,
                                     .page = 2});
        });
        QTRY_COMPARE(fixture.requestsTo(QStringLiteral("/api/admin/users")), 2);
        // The empty search is left out of the query rather than sent as an empty parameter, and
        // ascending = false becomes "desc".
        QCOMPARE(fixture.server.requests().last().queryMap(),
                 (QMap<QString, QString>{
                     {"genre", "Féminin"}, {"sort", "age"}, {"order", "desc"}, {"page", "2"}, {"per_page", "15"}}));
    }

    // A status of 0 has to reach the query as "0", not be dropped as if no status were chosen.
    void competitionsSendStatusZero()
    {
        ProvidersFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/admin/competitions"), ScriptedResponse::json(200, "{}"));
        auto page = fixture.container.listen(adminCompetitionsProvider, [](const auto &) {});
        fixture.container.read(adminCompetitionsFilterProvider.notifier())
            ->setState(AdminCompetitionsFilter().copyWith({.statut = 0}));
        // At least one request must have been logged before last() is called, since it needs a
        // list that is not empty. The status is then awaited, because an earlier request may have
        // gone out without it.
        QTRY_VERIFY(page.read().hasValue() && fixture.requestsTo(QStringLiteral("/api/admin/competitions")) >= 1);
        QTRY_COMPARE(fixture.server.requests().last().queryMap().value(QStringLiteral("statut")), QStringLiteral("0"));
    }

    void anEqualFilterFetchesAgain()
    {
        ProvidersFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/admin/teams"), ScriptedResponse::json(200, twoTeams));
        auto page = fixture.container.listen(adminTeamsProvider, [](const auto &) {});
        QTRY_VERIFY(page.read().hasValue());
        QCOMPARE(fixture.requestsTo(QStringLiteral("/api/admin/teams")), 1);

        auto filter = fixture.container.read(adminTeamsFilterProvider.notifier());
        // copyWith() without changes on a filter at page 1 gives an equal filter. Setting it must
        // still cause a second request, so the notifier may not skip equal values.
        filter->setState(filter->state().copyWith());
        QTRY_COMPARE(fixture.requestsTo(QStringLiteral("/api/admin/teams")), 2);
        // While it fetches, the page is loading and still shows the previous rows.
        QVERIFY(page.read().hasValue());
        QCOMPARE(page.read().value().data.size(), 2);
        // The venues keep a filter of their own.
        QCOMPARE(fixture.container.read(adminFieldsFilterProvider).page, 1);
    }

    // The two keys are separate objects with the same kind and id. They must compare equal by
    // value to reach the same provider, which the single request confirms.
    void twoWatchersOfOneRecordShareOneFetch()
    {
        ProvidersFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/teams/3"),
                                ScriptedResponse::json(200, R"({"nom": "Lions", "statut": 2})"));
        auto editor =
            fixture.container.listen(adminTargetProvider(AdminTargetKey{AdminEntity::equipes, 3}), [](const auto &) {});
        auto second =
            fixture.container.listen(adminTargetProvider(AdminTargetKey{AdminEntity::equipes, 3}), [](const auto &) {});
        QTRY_VERIFY(editor.read().hasValue() && second.read().hasValue());
        QCOMPARE(editor.read().value().title, QStringLiteral("Lions"));
        QCOMPARE(second.read().value().statut, 2);
        QCOMPARE(fixture.requestsTo(QStringLiteral("/api/teams/3")), 1);
        // The same id under another kind is another record, so the kind has to be part of the
        // comparison.
        QVERIFY((AdminTargetKey{AdminEntity::equipes, 3} != AdminTargetKey{AdminEntity::terrains, 3}));
    }

    void aFilterLivesAsLongAsItsPage()
    {
        ProvidersFixture fixture;
        // Held in an optional so that the subscription can be ended by reset() in the middle of
        // the test.
        auto pageOfTeams = std::make_optional(fixture.container.listen(adminTeamsFilterProvider, [](const auto &) {}));
        // Page 3 differs from the default 1, which lets the test tell a surviving filter from a
        // new one.
        fixture.container.read(adminTeamsFilterProvider.notifier())->setState(AdminListFilter().copyWith({.page = 3}));
        {
            // A page pushed over it (the status editor) comes and goes.
            auto editor = fixture.container.listen(adminTargetProvider(AdminTargetKey{AdminEntity::equipes, 3}),
                                                   [](const auto &) {});
        }
        settleAdminProviders();
        QCOMPARE(pageOfTeams->read().page, 3);

        // Ending the last subscription queues the disposal of the filter. The event loop has to
        // turn before the container no longer holds it, and listening again then starts from page
        // 1.
        pageOfTeams.reset();
        settleAdminProviders();
        QVERIFY(!fixture.container.contains(adminTeamsFilterProvider));
        auto again = fixture.container.listen(adminTeamsFilterProvider, [](const auto &) {});
        QCOMPARE(again.read().page, 1);
    }

    // Both providers first load successfully and then fail on a reload, which is the only way to
    // see what becomes of the earlier data.
    void aFailedReloadKeepsTheRowsApartWhileTheDashboardShowsItsError()
    {
        ProvidersFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/admin/teams"), ScriptedResponse::json(200, twoTeams));
        fixture.server.setRoute("GET", QStringLiteral("/api/admin/dashboard"),
                                ScriptedResponse::json(200, R"({"counts": {"users": 3}})"));
        auto teams = fixture.container.listen(adminTeamsProvider, [](const auto &) {});
        auto dashboard = fixture.container.listen(adminDashboardProvider, [](const auto &) {});
        QTRY_VERIFY(teams.read().hasValue() && dashboard.read().hasValue());

        // Setting a route again for the same path replaces its reply, so the invalidated providers
        // meet a 500 on their second request.
        const auto refused = ScriptedResponse::json(500, R"({"message": "Serveur indisponible."})");
        fixture.server.setRoute("GET", QStringLiteral("/api/admin/teams"), refused);
        fixture.server.setRoute("GET", QStringLiteral("/api/admin/dashboard"), refused);
        fixture.container.invalidate(adminTeamsProvider);
        fixture.container.invalidate(adminDashboardProvider);
        QTRY_VERIFY(teams.read().hasError() && dashboard.read().hasError());

        QVERIFY(!teams.read().hasValue());
        QCOMPARE(teams.read().errorMessage(), QStringLiteral("Serveur indisponible."));
        // After the failure the rows are no longer the current value, but remain reachable through
        // previousValue(), so a page can show them next to the error.
        QVERIFY(teams.read().previousValue());
        QCOMPARE(teams.read().previousValue()->data.size(), 2);
        // The dashboard's own state is an error without data: its error panel shows.
        QVERIFY(!dashboard.read().hasValue());
        QCOMPARE(dashboard.read().errorMessage(), QStringLiteral("Serveur indisponible."));
    }

    // The reply is a bare array, without the "data" wrapper of the paged lists. The second price
    // arrives as the string "5000" and must still be read as the number 5000.
    void thePlansList()
    {
        ProvidersFixture fixture;
        fixture.server.setRoute("GET", QStringLiteral("/api/admin/plans"),
                                ScriptedResponse::json(200, R"([{"id": 1, "nom": "Découverte", "prix": 0},
                                    {"id": 2, "nom": "Club", "prix": "5000", "statut": 0}])"));
        auto plans = fixture.container.listen(plansListProvider, [](const auto &) {});
        QTRY_VERIFY(plans.read().hasValue());
        QCOMPARE(plans.read().value().size(), 2);
        QCOMPARE(plans.read().value().at(1).prix, 5000.0);
    }

    void offlineEverythingFailsWithTheUnreachableServer()
    {
        // Built without the fixture, since no server is wanted: the client used here has its
        // connections refused, and the message must be the one for a missing connection.
        ProviderContainer container;
        container.overrideWith(apiClientProvider, test::refusedApiClient());
        auto dashboard = container.listen(adminDashboardProvider, [](const auto &) {});
        auto plans = container.listen(plansListProvider, [](const auto &) {});
        QTRY_VERIFY(dashboard.read().hasError() && plans.read().hasError());
        QCOMPARE(dashboard.read().errorMessage(), Failure::noConnection().message());
    }
};

KELZA_TEST_MAIN(TestAdminProviders)
#include "tst_admin_providers.moc"
