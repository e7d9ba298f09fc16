/*
 * Builds the paths of endpoints that concern one record, and finds the server root in the API
 * address. The methods that take an id go through the path() helpers, which join the collection,
 * the decimal id and an optional tail with slashes. Ids are not checked, so 0 or a negative number
 * goes into the path as it is.
 */
#include "core/constants/api_constants.h"

namespace kelza {

namespace {

// path(u"teams", 7) gives "/teams/7". The collection must come without a slash at either end, but
// may hold one inside.
QString path(QStringView collection, qint64 id)
{
    return QString(u'/') + collection.toString() + u'/' + QString::number(id);
}

// path(u"teams", 7, u"logo") gives "/teams/7/logo". The slash before the tail is added here, so a
// tail must not begin with one.
QString path(QStringView collection, qint64 id, QStringView tail)
{
    return path(collection, id) + u'/' + tail.toString();
}

} // namespace

// The macro must expand to a string literal, as QStringLiteral accepts nothing else; the address
// is therefore fixed when the client is built.
QString ApiConstants::baseUrl()
{
    return QStringLiteral(KELZA_API_BASE_URL);
}

// "host/api/" loses its slash, then "/api", and gives "host". "host/v1/" has no such ending and
// comes back unchanged, as does an empty address.
QString ApiConstants::mediaBaseUrl(const QString &apiBaseUrl)
{
    // Without its "/api" or "/api/" ending; compared as text, as a regular expression would
    // be compiled at start-up, where the first avatar asks for this.
    QString root = apiBaseUrl;
    // Removes one slash at most: "host/api//" becomes "host/api/", fails the next test and is
    // returned whole.
    if (root.endsWith(u'/'))
        root.chop(1);
    // The 4 is the length of "/api", so the two must change together. The comparison is
    // case-sensitive.
    if (root.endsWith(QLatin1String("/api")))
        return root.chopped(4);
    // Returns the argument and not root, which may have lost its final slash above.
    return apiBaseUrl;
}

QString ApiConstants::userById(qint64 userId)
{
    return path(u"users", userId);
}
QString ApiConstants::userChangePassword(qint64 userId)
{
    return path(u"users", userId, u"change-password");
}
QString ApiConstants::userAvatar(qint64 userId)
{
    return path(u"users", userId, u"avatar");
}
QString ApiConstants::userPerformances(qint64 userId)
{
    return path(u"users", userId, u"performances");
}
QString ApiConstants::userStatistics(qint64 userId)
{
    return path(u"users", userId, u"statistics");
}
QString ApiConstants::userPositions(qint64 userId)
{
    return path(u"users", userId, u"positions");
}

QString ApiConstants::teamById(qint64 teamId)
{
    return path(u"teams", teamId);
}
QString ApiConstants::teamMembers(qint64 teamId)
{
    return path(u"teams", teamId, u"members");
}
QString ApiConstants::teamLogo(qint64 teamId)
{
    return path(u"teams", teamId, u"logo");
}
QString ApiConstants::teamStatistics(qint64 teamId)
{
    return path(u"teams", teamId, u"statistics");
}

QString ApiConstants::matchById(qint64 matchId)
{
    return path(u"matches", matchId);
}
QString ApiConstants::matchEvents(qint64 matchId)
{
    return path(u"matches", matchId, u"events");
}
QString ApiConstants::matchEventById(qint64 matchId, qint64 eventId)
{
    // The helpers take a single id, so the tail brings its own slash and the second id is
    // appended: match 12 and event 5 give "/matches/12/events/5".
    return path(u"matches", matchId, u"events/") + QString::number(eventId);
}
QString ApiConstants::matchStart(qint64 matchId)
{
    return path(u"matches", matchId, u"start");
}
QString ApiConstants::matchEnd(qint64 matchId)
{
    return path(u"matches", matchId, u"end");
}

QString ApiConstants::competitionById(qint64 competitionId)
{
    return path(u"competitions", competitionId);
}

QString ApiConstants::fieldById(qint64 fieldId)
{
    return path(u"fields", fieldId);
}
QString ApiConstants::fieldPhoto(qint64 fieldId)
{
    return path(u"fields", fieldId, u"photo");
}

QString ApiConstants::activityById(qint64 activityId)
{
    return path(u"activities", activityId);
}
QString ApiConstants::activityTasks(qint64 activityId)
{
    return path(u"activities", activityId, u"tasks");
}
QString ApiConstants::activityJoin(qint64 activityId)
{
    return path(u"activities", activityId, u"join");
}
QString ApiConstants::activityAttendance(qint64 activityId)
{
    return path(u"activities", activityId, u"attendance");
}
// Takes the id of the task itself, not that of its activity as activityTasks() does.
QString ApiConstants::taskStatus(qint64 taskId)
{
    return path(u"tasks", taskId, u"status");
}

QString ApiConstants::conversationById(qint64 conversationId)
{
    return path(u"conversations", conversationId);
}
QString ApiConstants::conversationUsers(qint64 conversationId)
{
    return path(u"conversations", conversationId, u"users");
}
QString ApiConstants::conversationMessages(qint64 conversationId)
{
    return path(u"conversations", conversationId, u"messages");
}
QString ApiConstants::messageById(qint64 messageId)
{
    return path(u"messages", messageId);
}

QString ApiConstants::newsById(qint64 newsId)
{
    return path(u"news", newsId);
}
QString ApiConstants::newsComments(qint64 newsId)
{
    return path(u"news", newsId, u"comments");
}
QString ApiConstants::newsLike(qint64 newsId)
{
    return path(u"news", newsId, u"like");
}

QString ApiConstants::notificationById(qint64 notificationId)
{
    return path(u"notifications", notificationId);
}
QString ApiConstants::notificationRead(qint64 notificationId)
{
    return path(u"notifications", notificationId, u"read");
}
QString ApiConstants::propositionById(qint64 propositionId)
{
    return path(u"propositions", propositionId);
}

QString ApiConstants::adminUserStatus(qint64 userId)
{
    // Here the collection has a slash inside: user 3 gives "/admin/users/3/status".
    return path(u"admin/users", userId, u"status");
}
QString ApiConstants::adminTeamStatus(qint64 teamId)
{
    return path(u"admin/teams", teamId, u"status");
}
QString ApiConstants::adminCompetitionStatus(qint64 competitionId)
{
    return path(u"admin/competitions", competitionId, u"status");
}
QString ApiConstants::adminFieldStatus(qint64 fieldId)
{
    return path(u"admin/fields", fieldId, u"status");
}

} // namespace kelza
