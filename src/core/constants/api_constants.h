#pragma once

#include <QString>

namespace kelza {

// Paths of the REST endpoints that take a record id, relative to the API base
// address, and the address under which the server serves media files.
class ApiConstants
{
public:
    ApiConstants() = delete;

    // The API base address compiled into the client (server root + "/api").
    static QString baseUrl();
    // The server root: the API base address without its final "/api" or "/api/".
    static QString mediaBaseUrl(const QString &apiBaseUrl = baseUrl());

    static QString userById(qint64 userId);
    static QString userChangePassword(qint64 userId);
    static QString userAvatar(qint64 userId);
    static QString userPerformances(qint64 userId);
    static QString userStatistics(qint64 userId);
    static QString userPositions(qint64 userId);

    static QString teamById(qint64 teamId);
    static QString teamMembers(qint64 teamId);
    static QString teamLogo(qint64 teamId);
    static QString teamStatistics(qint64 teamId);

    static QString matchById(qint64 matchId);
    static QString matchEvents(qint64 matchId);
    static QString matchEventById(qint64 matchId, qint64 eventId);
    static QString matchStart(qint64 matchId);
    static QString matchEnd(qint64 matchId);

    static QString competitionById(qint64 competitionId);

    static QString fieldById(qint64 fieldId);
    static QString fieldPhoto(qint64 fieldId);

    static QString activityById(qint64 activityId);
    static QString activityTasks(qint64 activityId);
    static QString activityJoin(qint64 activityId);
    static QString activityAttendance(qint64 activityId);
    static QString taskStatus(qint64 taskId);

    static QString conversationById(qint64 conversationId);
    static QString conversationUsers(qint64 conversationId);
    static QString conversationMessages(qint64 conversationId);
    static QString messageById(qint64 messageId);

    static QString newsById(qint64 newsId);
    static QString newsComments(qint64 newsId);
    static QString newsLike(qint64 newsId);

    static QString notificationById(qint64 notificationId);
    static QString notificationRead(qint64 notificationId);
    static QString propositionById(qint64 propositionId);

    static QString adminUserStatus(qint64 userId);
    static QString adminTeamStatus(qint64 teamId);
    static QString adminCompetitionStatus(qint64 competitionId);
    static QString adminFieldStatus(qint64 fieldId);
};

} // namespace kelza
