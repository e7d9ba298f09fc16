#pragma once

#include "account_api.h"
#include "activities_api.h"
#include "admin_api.h"
#include "admin_dashboard_api.h"
#include "auth_api.h"
#include "calendar_api.h"
#include "competition_links_api.h"
#include "competitions_api.h"
#include "console_lines.h"
#include "conversations_api.h"
#include "fields_api.h"
#include "follow_api.h"
#include "http_server.h"
#include "idempotency_keys.h"
#include "list_api.h"
#include "matches_api.h"
#include "media_api.h"
#include "media_files.h"
#include "messaging_api.h"
#include "news_api.h"
#include "notifications_api.h"
#include "plans_api.h"
#include "propositions_api.h"
#include "record_store.h"
#include "router.h"
#include "server_context.h"
#include "teams_api.h"
#include "users_api.h"
#include "write_rate.h"

#include <QDateTime>
#include <QHash>
#include <QHostAddress>
#include <QObject>
#include <QStringList>
#include <QTimer>

#include <functional>

namespace kelza::devserver {

// The local platform server: the API under "/api", media files under "/storage/",
// and test switches under "/__control/" (a delay, a forced status for a path, closing
// the port for a while). Its records live in <dataDir>/devserver.sqlite and its media
// in <dataDir>/storage; a folder without records is filled with the demo data.
// It answers this machine only: a request naming another host or coming from a web
// page of another origin is refused, and so is a write whose body is neither JSON nor
// multipart. A write sent again with the same Idempotency-Key gets the first answer.
class DevServer : public QObject
{
    Q_OBJECT
public:
    struct Options
    {
        QString dataDir; // empty: records in memory, no media folder
        bool reset = false; // start again from the demo data
        int perPage = ListApi::defaultPerPage;
        std::function<QDateTime()> clock; // UTC; the system clock when empty
        std::function<void(const QString &)> console; // standard output when empty
        httpcore::TimerSource *timers = nullptr; // the HTTP side's waits; Qt timers when none
        WriteLimit writeLimit; // per account and route that adds; sign-ups per address and in total
    };

    explicit DevServer(Options options, QObject *parent = nullptr);

    // Prepares the data and opens the port (0 picks a free one).
    bool start(const QHostAddress &address, quint16 port);
    QString errorString() const { return m_errorString; }
    quint16 port() const { return m_http.port(); }

    // Test switches (also reachable through "/__control/").
    void setDelay(int milliseconds) { m_delayMs = qMax(0, milliseconds); }
    // Every API request to this path (for instance "/teams") is answered with the
    // status; with htmlBody the body is an HTML page instead of a JSON object.
    // A status of 0 removes the switch.
    void forceStatus(const QString &apiPath, int status, bool htmlBody = false);
    // Closes the port and every open connection; opens it again after the given time
    // (never by itself when 0).
    void goOffline(int milliseconds = 0);
    bool goOnline();
    bool isOnline() const { return m_http.isListening(); }
    // The administrators' dashboard answers zero counts and empty lists while set.
    void setEmptyDashboard(bool empty) { m_adminDashboard.setEmpty(empty); }
    void resetSwitches();
    // Removes what has expired: tokens, one-time codes, kept answers to writes. The
    // server does it at start and then at most once a minute, before a request.
    void purgeExpired();
    // How long the server holds this request before answering it: the delay switch, and
    // for a sign-in or a code check, the wait the client's failures have earned it.
    int answerDelayMs(const HttpRequest &request) const;
    // The part of that wait the client's and the account's failures have earned; asked
    // again when it is over, until it is 0.
    int attemptWaitMs(const HttpRequest &request) const;
    // "METHOD /path" of the API requests received, oldest first.
    QStringList requestLog() const { return m_requestLog; }
    // The API's routes as declared, in the order they are tried.
    QList<RouteDeclaration> routes() const { return m_router.routes(); }

    RecordStore &store() { return m_store; }

private:
    struct ForcedStatus
    {
        int status;
        bool htmlBody;
    };

    HttpResponse handle(const HttpRequest &request);
    HttpResponse handleApi(const HttpRequest &request, const QString &apiPath);
    HttpResponse handleControl(const HttpRequest &request, const QString &command);
    HttpResponse dispatchApi(const HttpRequest &request, const QString &apiPath);
    bool prepareData();

    Options m_options;
    RecordStore m_store;
    ConsoleLines m_standardOutput; // the console when no other is given
    ServerContext m_context;
    AuthApi m_auth;
    TeamsApi m_teams;
    NotificationsApi m_notifications;
    FollowApi m_follow;
    UsersApi m_users;
    AccountApi m_account;
    MatchesApi m_matches;
    CalendarApi m_calendar;
    MediaApi m_mediaUploads;
    PropositionsApi m_propositions;
    CompetitionsApi m_competitions;
    CompetitionLinksApi m_competitionLinks;
    FieldsApi m_fields;
    ActivitiesApi m_activities;
    MessagingApi m_messaging;
    ConversationsApi m_conversations;
    NewsApi m_news;
    IdempotencyKeys m_idempotency;
    ListApi m_lists;
    AdminApi m_admin;
    AdminDashboardApi m_adminDashboard;
    PlansApi m_plans;
    WriteRate m_writeRate;
    Router m_router;
    MediaFiles m_media;
    HttpServer m_http;
    QTimer m_reopenTimer;
    int m_delayMs = 0;
    QHash<QString, ForcedStatus> m_forcedStatuses;
    QStringList m_requestLog;
    QDateTime m_lastPurge;
    QString m_errorString;
};

} // namespace kelza::devserver
