/*
 * Pins the request paths that ApiConstants builds and the media address it derives from an API
 * address. The builders are called while the data table is filled, so the matching test function
 * has two finished strings to compare. Further tests use ids at the ends of their range, run the
 * address rule on fixed inputs, and tie the forms without argument to the base URL set at build
 * time. It is string work throughout: no request is sent.
 */
#include "core/constants/api_constants.h"
#include "support/test_main.h"

#include <QTest>

using kelza::ApiConstants;

class TestApiConstants : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void builders_data();
    void builders();
    void idsAreDecimalWithoutPadding();
    void mediaBaseUrl_data();
    void mediaBaseUrl();
    void mediaBaseUrlFollowsCompiledBaseUrl();
};

void TestApiConstants::builders_data()
{
    // Holds the result of a builder, not its input. A builder that throws would therefore fail
    // while the table is filled, before the first row runs.
    QTest::addColumn<QString>("path");
    QTest::addColumn<QString>("expected");

    // One kind of resource keeps one id through the table, for instance 7 for users, 3 for teams
    // and 12 for matches, and the admin rows reuse them. A path built from the wrong kind is then
    // easy to spot in a failure.
    QTest::newRow("userById") << ApiConstants::userById(7) << "/users/7";
    QTest::newRow("userChangePassword") << ApiConstants::userChangePassword(7) << "/users/7/change-password";
    QTest::newRow("userAvatar") << ApiConstants::userAvatar(7) << "/users/7/avatar";
    QTest::newRow("userPerformances") << ApiConstants::userPerformances(7) << "/users/7/performances";
    QTest::newRow("userStatistics") << ApiConstants::userStatistics(7) << "/users/7/statistics";
    QTest::newRow("userPositions") << ApiConstants::userPositions(7) << "/users/7/positions";
    QTest::newRow("teamById") << ApiConstants::teamById(3) << "/teams/3";
    QTest::newRow("teamMembers") << ApiConstants::teamMembers(3) << "/teams/3/members";
    QTest::newRow("teamLogo") << ApiConstants::teamLogo(3) << "/teams/3/logo";
    QTest::newRow("teamStatistics") << ApiConstants::teamStatistics(3) << "/teams/3/statistics";
    QTest::newRow("matchById") << ApiConstants::matchById(12) << "/matches/12";
    QTest::newRow("matchEvents") << ApiConstants::matchEvents(12) << "/matches/12/events";
    // Two ids that differ, so that their order is tested: swapped arguments would give
    // "/matches/5/events/12".
    QTest::newRow("matchEventById") << ApiConstants::matchEventById(12, 5) << "/matches/12/events/5";
    QTest::newRow("matchStart") << ApiConstants::matchStart(12) << "/matches/12/start";
    QTest::newRow("matchEnd") << ApiConstants::matchEnd(12) << "/matches/12/end";
    QTest::newRow("competitionById") << ApiConstants::competitionById(4) << "/competitions/4";
    QTest::newRow("fieldById") << ApiConstants::fieldById(9) << "/fields/9";
    QTest::newRow("fieldPhoto") << ApiConstants::fieldPhoto(9) << "/fields/9/photo";
    QTest::newRow("activityById") << ApiConstants::activityById(2) << "/activities/2";
    QTest::newRow("activityTasks") << ApiConstants::activityTasks(2) << "/activities/2/tasks";
    QTest::newRow("activityJoin") << ApiConstants::activityJoin(2) << "/activities/2/join";
    QTest::newRow("activityAttendance") << ApiConstants::activityAttendance(2) << "/activities/2/attendance";
    QTest::newRow("taskStatus") << ApiConstants::taskStatus(8) << "/tasks/8/status";
    QTest::newRow("conversationById") << ApiConstants::conversationById(6) << "/conversations/6";
    QTest::newRow("conversationUsers") << ApiConstants::conversationUsers(6) << "/conversations/6/users";
    QTest::newRow("conversationMessages") << ApiConstants::conversationMessages(6) << "/conversations/6/messages";
    QTest::newRow("messageById") << ApiConstants::messageById(11) << "/messages/11";
    QTest::newRow("newsById") << ApiConstants::newsById(5) << "/news/5";
    QTest::newRow("newsComments") << ApiConstants::newsComments(5) << "/news/5/comments";
    QTest::newRow("newsLike") << ApiConstants::newsLike(5) << "/news/5/like";
    QTest::newRow("notificationById") << ApiConstants::notificationById(1) << "/notifications/1";
    QTest::newRow("notificationRead") << ApiConstants::notificationRead(1) << "/notifications/1/read";
    QTest::newRow("propositionById") << ApiConstants::propositionById(10) << "/propositions/10";
    // Same id as the user rows, under the "/admin" prefix: the status path is distinct from the
    // user's own paths.
    QTest::newRow("adminUserStatus") << ApiConstants::adminUserStatus(7) << "/admin/users/7/status";
    QTest::newRow("adminTeamStatus") << ApiConstants::adminTeamStatus(3) << "/admin/teams/3/status";
    QTest::newRow("adminCompetitionStatus")
        << ApiConstants::adminCompetitionStatus(4) << "/admin/competitions/4/status";
    QTest::newRow("adminFieldStatus") << ApiConstants::adminFieldStatus(9) << "/admin/fields/9/status";
}

void TestApiConstants::builders()
{
    QFETCH(QString, path);
    QFETCH(QString, expected);
    QCOMPARE(path, expected);
}

void TestApiConstants::idsAreDecimalWithoutPadding()
{
    // Zero is an id like another and is written as one digit, not left out.
    QCOMPARE(ApiConstants::teamById(0), QStringLiteral("/teams/0"));
    // A negative id keeps its sign, and this one does not fit in 32 bits, so a narrower parameter
    // would change the digits.
    QCOMPARE(ApiConstants::teamById(-1712000000000), QStringLiteral("/teams/-1712000000000"));
    // The largest signed 64-bit value comes out in full, without grouping marks or an exponent,
    // beside a short second id.
    QCOMPARE(ApiConstants::matchEventById(9223372036854775807, 10),
             QStringLiteral("/matches/9223372036854775807/events/10"));
}

void TestApiConstants::mediaBaseUrl_data()
{
    QTest::addColumn<QString>("apiBaseUrl");
    QTest::addColumn<QString>("expected");

    // The final "/api" is cut off, and no slash is left behind.
    QTest::newRow("api") << "https://club.example/api"
                         << "https://club.example";
    // A slash after the ending goes with it, so both spellings of the address give the same
    // result.
    QTest::newRow("api slash") << "https://club.example/api/"
                               << "https://club.example";
    // One segment goes and the rest stays: the port and "/v2" are kept.
    QTest::newRow("nested api") << "http://127.0.0.1:8787/v2/api"
                                << "http://127.0.0.1:8787/v2";
    // With no such ending there is nothing to cut, and the address comes back unchanged.
    QTest::newRow("no api ending") << "https://club.example/rest"
                                   << "https://club.example/rest";
    // "/api" followed by another segment is not an ending, so it stays.
    QTest::newRow("api inside only") << "https://club.example/api/v1"
                                     << "https://club.example/api/v1";
    // The ending has to be the whole last segment; "/apis" merely begins with the same letters.
    QTest::newRow("apis") << "https://club.example/apis"
                          << "https://club.example/apis";
}

void TestApiConstants::mediaBaseUrl()
{
    QFETCH(QString, apiBaseUrl);
    QFETCH(QString, expected);
    QCOMPARE(ApiConstants::mediaBaseUrl(apiBaseUrl), expected);
}

void TestApiConstants::mediaBaseUrlFollowsCompiledBaseUrl()
{
    // The macro has to expand to a string literal, because QStringLiteral builds its string at
    // compile time.
    QCOMPARE(ApiConstants::baseUrl(), QStringLiteral(KELZA_API_BASE_URL));
    // The form without argument must apply the same rule to the compiled address, whatever that
    // address is in this build.
    QCOMPARE(ApiConstants::mediaBaseUrl(), ApiConstants::mediaBaseUrl(ApiConstants::baseUrl()));
}

KELZA_TEST_GUILESS_MAIN(TestApiConstants)
#include "tst_api_constants.moc"
