#pragma once

#include "support/recorded_request.h"
#include "support/scripted_response.h"

#include "http_core/http_server.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QObject>
#include <QString>
#include <QUrl>

#include <functional>

namespace kelza::test {

// An HTTP/1.1 server on 127.0.0.1 that answers scripted routes and records every
// request, on the shared server core. Routes match the method and the decoded path
// exactly (the query is ignored); an unscripted request gets 404 with
// {"message":"No scripted route"}. Connections are kept alive.
//
// Note: QNetworkAccessManager resends a request by itself when the connection
// drops before any answer, so a dropped() answer is usually seen more than once.
class LoopbackServer final : public QObject
{
public:
    // Starts listening at once, on a free port or the one given; throws
    // std::runtime_error when it cannot.
    explicit LoopbackServer(QObject *parent = nullptr);
    explicit LoopbackServer(quint16 port, QObject *parent = nullptr);

    QUrl baseUrl() const; // "http://127.0.0.1:<port>"
    QUrl url(const QString &pathAndQuery) const; // baseUrl + "/api/x?y=1"

    void setRoute(const QByteArray &method, const QString &path, ScriptedResponse response);
    // Answers in order, one per request; the last answer repeats.
    void setRouteSequence(const QByteArray &method, const QString &path, QList<ScriptedResponse> responses);

    QList<RecordedRequest> requests() const { return m_requests; }
    QList<RecordedRequest> requestsTo(const QString &path) const;
    void clearRequests() { m_requests.clear(); }
    // Connections accepted so far.
    int connectionCount() const { return m_server.acceptedConnectionCount(); }

    // Called for each request once recorded, before it is answered.
    void setRequestObserver(std::function<void(const RecordedRequest &)> observer);
    // Called for each request once its answer has been handed to the system (the peer
    // can read it), before anything else happens on that connection.
    void setAnswerObserver(std::function<void(const RecordedRequest &)> observer);

private:
    struct Route
    {
        QList<ScriptedResponse> answers;
        qsizetype next = 0;
    };

    httpcore::HttpServer::Reply reply(const httpcore::HttpRequest &request);
    ScriptedResponse answerFor(const RecordedRequest &request);

    QHash<QString, Route> m_routes;
    QList<RecordedRequest> m_requests;
    std::function<void(const RecordedRequest &)> m_observer;
    httpcore::HttpServer m_server;
};

} // namespace kelza::test
