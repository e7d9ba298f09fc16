#include "dev_server.h"

#include "demo_data.h"
#include "request_guard.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>

namespace kelza::devserver {

namespace {

constexpr qsizetype requestLogLimit = 2000;
constexpr qint64 purgeIntervalSeconds = 60;
const QString apiPrefix = QStringLiteral("/api");
const QString storagePrefix = QStringLiteral("/storage/");
const QString controlPrefix = QStringLiteral("/__control/");

QString joinPath(const QString &dir, const QString &name)
{
    return dir.isEmpty() ? QString() : QDir(dir).filePath(name);
}

std::function<void(const QString &)> consoleOr(std::function<void(const QString &)> console,
                                               ConsoleLines &standardOutput)
{
    if (console)
        return console;
    // The lines of a turn of the event loop leave together at its end (a reader may be
    // waiting for them).
    return [&standardOutput](const QString &line) { standardOutput.write(line); };
}

httpcore::HttpServerOptions httpOptions(httpcore::TimerSource *timers)
{
    httpcore::HttpServerOptions options;
    options.timers = timers;
    return options;
}

std::function<QDateTime()> clockOr(std::function<QDateTime()> clock)
{
    if (clock)
        return clock;
    return [] { return QDateTime::currentDateTimeUtc(); };
}

} // namespace

DevServer::DevServer(Options options, QObject *parent)
    : QObject(parent)
    , m_options(std::move(options))
    , m_store(joinPath(m_options.dataDir, QStringLiteral("devserver.sqlite")))
    , m_context{m_store, clockOr(m_options.clock), consoleOr(m_options.console, m_standardOutput)}
    , m_auth(m_context)
    , m_teams(m_context, joinPath(m_options.dataDir, QStringLiteral("storage")))
    , m_notifications(m_context)
    , m_follow(m_context)
    , m_users(m_context)
    , m_account(m_context, joinPath(m_options.dataDir, QStringLiteral("storage")))
    , m_matches(m_context)
    , m_calendar(m_context)
    , m_mediaUploads(m_context, joinPath(m_options.dataDir, QStringLiteral("storage")))
    , m_propositions(m_context)
    , m_competitions(m_context, joinPath(m_options.dataDir, QStringLiteral("storage")), m_options.perPage)
    , m_competitionLinks(m_context)
    , m_fields(m_context, joinPath(m_options.dataDir, QStringLiteral("storage")))
    , m_activities(m_context)
    , m_messaging(m_context)
    , m_conversations(m_context)
    , m_news(m_context)
    , m_idempotency(m_context)
    , m_lists(m_context, m_options.perPage)
    , m_admin(m_context)
    , m_adminDashboard(m_context)
    , m_plans(m_context, joinPath(m_options.dataDir, QStringLiteral("storage")))
    , m_writeRate(m_context.now, m_options.writeLimit)
    , m_media(joinPath(m_options.dataDir, QStringLiteral("storage")))
    , m_http([this](const HttpRequest &request) { return handle(request); }, httpOptions(m_options.timers))
{
    m_auth.registerRoutes(m_router);
    m_teams.registerRoutes(m_router);
    m_notifications.registerRoutes(m_router);
    m_follow.registerRoutes(m_router);
    m_users.registerRoutes(m_router);
    m_account.registerRoutes(m_router);
    m_matches.registerRoutes(m_router);
    m_calendar.registerRoutes(m_router);
    m_mediaUploads.registerRoutes(m_router);
    m_propositions.registerRoutes(m_router);
    // Before the lists: the competition list takes its own filters.
    m_competitions.registerRoutes(m_router);
    m_competitionLinks.registerRoutes(m_router);
    m_fields.registerRoutes(m_router);
    m_activities.registerRoutes(m_router);
    m_messaging.registerRoutes(m_router);
    m_conversations.registerRoutes(m_router);
    m_news.registerRoutes(m_router);
    m_lists.registerRoutes(m_router);
    m_admin.registerRoutes(m_router);
    m_adminDashboard.registerRoutes(m_router);
    m_plans.registerRoutes(m_router);
    m_router.setGate(
        [this](const RouteDeclaration &route, const ApiCall &call) { return m_writeRate.refuse(route, call); });
    m_http.setDelayPolicy([this](const HttpRequest &request) { return answerDelayMs(request); });
    // Attempts held for one account pass one at a time: each asks again once its wait is
    // over, after the attempts that went first have counted their failures.
    m_http.setHoldPolicy([this](const HttpRequest &request) { return attemptWaitMs(request); });
    m_reopenTimer.setSingleShot(true);
    connect(&m_reopenTimer, &QTimer::timeout, this, [this] { goOnline(); });
}

bool DevServer::prepareData()
{
    if (!m_options.dataDir.isEmpty()) {
        const bool created = !QFileInfo::exists(m_options.dataDir);
        if (!QDir().mkpath(m_media.root())) {
            m_errorString = QStringLiteral("impossible de créer le dossier %1").arg(m_media.root());
            return false;
        }
        // A folder made here is the owner's only; an existing one keeps its rights.
        if (created) {
            QFile::setPermissions(m_options.dataDir,
                                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        }
    }
    if (!m_store.open()) {
        m_errorString = m_store.errorString();
        return false;
    }
    if (m_options.reset || !m_store.load())
        demo_data::fill(m_context, m_media.root());
    purgeExpired();
    if (!m_store.commit()) {
        m_errorString = QStringLiteral("impossible d'écrire les données dans %1 (%2)")
                            .arg(m_options.dataDir, m_store.errorString());
        return false;
    }
    return true;
}

bool DevServer::start(const QHostAddress &address, quint16 port)
{
    if (!prepareData())
        return false;
    if (!m_http.listen(address, port)) {
        m_errorString = m_http.errorString();
        return false;
    }
    return true;
}

void DevServer::forceStatus(const QString &apiPath, int status, bool htmlBody)
{
    if (status <= 0)
        m_forcedStatuses.remove(apiPath);
    else
        m_forcedStatuses.insert(apiPath, {status, htmlBody});
}

void DevServer::goOffline(int milliseconds)
{
    m_http.closePort();
    m_context.console(QStringLiteral("Port fermé (hors ligne)."));
    if (milliseconds > 0)
        m_reopenTimer.start(milliseconds);
    else
        m_reopenTimer.stop();
}

bool DevServer::goOnline()
{
    m_reopenTimer.stop();
    const bool ok = m_http.reopenPort();
    m_context.console(ok ? QStringLiteral("Port rouvert (en ligne).")
                         : QStringLiteral("Impossible de rouvrir le port : %1").arg(m_http.errorString()));
    return ok;
}

void DevServer::resetSwitches()
{
    m_delayMs = 0;
    m_forcedStatuses.clear();
    m_requestLog.clear();
    m_adminDashboard.setEmpty(false);
}

void DevServer::purgeExpired()
{
    m_auth.purgeExpired();
    m_idempotency.purge();
    m_lastPurge = m_context.now();
}

int DevServer::answerDelayMs(const HttpRequest &request) const
{
    if (request.path.startsWith(controlPrefix))
        return 0;
    return m_delayMs + attemptWaitMs(request);
}

int DevServer::attemptWaitMs(const HttpRequest &request) const
{
    if (!request.path.startsWith(apiPrefix + QLatin1Char('/')))
        return 0;
    return int(m_auth.attemptWaitMs(request, request.path.mid(apiPrefix.size())));
}

HttpResponse DevServer::handle(const HttpRequest &request)
{
    HttpResponse response;
    if (auto refusal = refuseForeignRequest(request, port())) {
        response = *refusal;
    } else if (request.path.startsWith(controlPrefix)) {
        response = handleControl(request, request.path.mid(controlPrefix.size()));
    } else if (request.path.startsWith(storagePrefix)) {
        response = request.method == "GET" ? m_media.serve(request.path.mid(storagePrefix.size()))
                                           : HttpResponse::message(405, QStringLiteral("Méthode non autorisée."));
    } else if (request.path == apiPrefix || request.path.startsWith(apiPrefix + QLatin1Char('/'))) {
        response = handleApi(request, request.path.mid(apiPrefix.size()));
    } else {
        response = HttpResponse::message(404, QStringLiteral("Ressource introuvable."));
    }
    m_context.console(QString::fromLatin1(request.method) + QLatin1Char(' ') + request.path + QLatin1String(" -> ") +
                      QString::number(response.status));
    return response;
}

HttpResponse DevServer::handleApi(const HttpRequest &request, const QString &apiPath)
{
    m_requestLog.append(QString::fromLatin1(request.method) + QLatin1Char(' ') + apiPath);
    if (m_requestLog.size() > requestLogLimit)
        m_requestLog.removeFirst();
    const auto forced = m_forcedStatuses.constFind(apiPath);
    if (forced != m_forcedStatuses.cend()) {
        if (forced->htmlBody) {
            return {forced->status, "text/html",
                    "<!DOCTYPE html><html><body><h1>" + QByteArray::number(forced->status) + "</h1></body></html>"};
        }
        return HttpResponse::message(forced->status, QStringLiteral("Erreur simulée par le serveur de démonstration."));
    }
    if (!m_lastPurge.isValid() || m_lastPurge.secsTo(m_context.now()) >= purgeIntervalSeconds)
        purgeExpired();
    const HttpResponse response = dispatchApi(request, apiPath);
    // Everything the request changed, in one transaction.
    if (!m_store.commit()) {
        m_context.console(QStringLiteral("Attention : impossible d'écrire les données sur le disque (%1).")
                              .arg(m_store.errorString()));
    }
    return response;
}

HttpResponse DevServer::dispatchApi(const HttpRequest &request, const QString &apiPath)
{
    auto resolveToken = [this](const QString &token) { return m_auth.userForToken(token); };
    if (!changesState(request.method) || !IdempotencyKeys::carriesKey(request))
        return m_router.dispatch(request, apiPath, resolveToken);
    // Keys are kept per user; requests without a valid token share one space.
    const auto user = m_auth.userForToken(bearerToken(request));
    const qint64 userId = user ? recordId(*user) : 0;
    if (auto answer = m_idempotency.recall(request, apiPath, userId))
        return *answer;
    HttpResponse response = m_router.dispatch(request, apiPath, resolveToken);
    m_idempotency.remember(request, apiPath, userId, response);
    return response;
}

HttpResponse DevServer::handleControl(const HttpRequest &request, const QString &command)
{
    // The switches change the server: POST only. The request list is read with GET.
    static const QStringList switches = {QStringLiteral("delay"),   QStringLiteral("status"),
                                         QStringLiteral("offline"), QStringLiteral("reset"),
                                         QStringLiteral("notify"),  QStringLiteral("dashboard")};
    const bool isSwitch = switches.contains(command);
    if (!isSwitch && command != QLatin1String("requests"))
        return HttpResponse::message(404, QStringLiteral("Commande inconnue."));
    if (request.method != (isSwitch ? "POST" : "GET"))
        return HttpResponse::message(405, QStringLiteral("Méthode non autorisée."));
    const QUrlQuery &query = request.query;
    auto number = [&query](const char *name, bool *ok) { return query.queryItemValue(QLatin1String(name)).toInt(ok); };
    bool ok = false;
    if (command == QLatin1String("delay")) {
        const int ms = number("ms", &ok);
        if (!ok || ms < 0)
            return HttpResponse::message(400, QStringLiteral("Paramètre ms attendu (millisecondes)."));
        setDelay(ms);
        return HttpResponse::json(200, QJsonObject{{QStringLiteral("delay_ms"), m_delayMs}});
    }
    if (command == QLatin1String("status")) {
        const QString path = query.queryItemValue(QStringLiteral("path"), QUrl::FullyDecoded);
        const int code = number("code", &ok);
        if (!path.startsWith(QLatin1Char('/')) || !ok || code < 0 || code > 599)
            return HttpResponse::message(
                400, QStringLiteral("Paramètres path (/teams…) et code (0 pour retirer) attendus."));
        forceStatus(path, code, query.queryItemValue(QStringLiteral("body")) == QLatin1String("html"));
        return HttpResponse::json(200, QJsonObject{{QStringLiteral("path"), path}, {QStringLiteral("code"), code}});
    }
    if (command == QLatin1String("offline")) {
        const int seconds = number("seconds", &ok);
        if (!ok || seconds <= 0)
            return HttpResponse::message(400, QStringLiteral("Paramètre seconds attendu (au moins 1)."));
        // Closed once this answer has left.
        QTimer::singleShot(0, this, [this, seconds] { goOffline(seconds * 1000); });
        return HttpResponse::json(200, QJsonObject{{QStringLiteral("offline_seconds"), seconds}});
    }
    if (command == QLatin1String("notify")) {
        const qint64 userId = query.queryItemValue(QStringLiteral("user")).toLongLong(&ok);
        if (!ok || !m_store.find(QStringLiteral("users"), userId))
            return HttpResponse::message(400, QStringLiteral("Paramètre user attendu (l'id d'un utilisateur)."));
        const QString now = m_context.nowText();
        const QJsonObject added = m_store.insert(
            QStringLiteral("notifications"),
            {{QStringLiteral("titre"), QStringLiteral("Notification de test")},
             {QStringLiteral("contenu"), QStringLiteral("Une notification ajoutée par le serveur de démonstration.")},
             {QStringLiteral("statut"), 1},
             {QStringLiteral("categorie"), QStringLiteral("notification")},
             {QStringLiteral("created_at"), now},
             {QStringLiteral("updated_at"), now},
             {QStringLiteral("statut_lecture"), QStringLiteral("non lu")},
             {QStringLiteral("id_destinataire"), userId}});
        m_store.commit();
        return HttpResponse::json(200, QJsonObject{{QStringLiteral("id"), added.value(QStringLiteral("id"))}});
    }
    if (command == QLatin1String("dashboard")) {
        const QString empty = query.queryItemValue(QStringLiteral("empty"));
        if (empty != QLatin1String("1") && empty != QLatin1String("0"))
            return HttpResponse::message(400, QStringLiteral("Paramètre empty attendu (1 ou 0)."));
        setEmptyDashboard(empty == QLatin1String("1"));
        return HttpResponse::json(200, QJsonObject{{QStringLiteral("empty"), empty == QLatin1String("1")}});
    }
    if (command == QLatin1String("reset")) {
        resetSwitches();
        return HttpResponse::message(200, QStringLiteral("Interrupteurs remis à zéro."));
    }
    return HttpResponse::json(200, QJsonObject{{QStringLiteral("requests"), QJsonArray::fromStringList(m_requestLog)}});
}

} // namespace kelza::devserver
