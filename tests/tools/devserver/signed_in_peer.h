#pragma once

#include "dev_server.h"
#include "support/demo_server_folder.h"
#include "support/reply_wait.h"

#include <QDir>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace kelza::devserver::test {

inline const QString managerEmail = QStringLiteral("gestionnaire@kelza.test");
inline const QString managerPassword = QStringLiteral("Coach-2026");
inline const QString adminEmail = QStringLiteral("admin@kelza.test");
inline const QString adminPassword = QStringLiteral("Admin-2026");
inline const QByteArray pngBytes = QByteArray("\x89PNG\r\n\x1a\n", 8) + QByteArray(64, 'p');

// The character that takes the most room in an answer among those a text may hold: three
// bytes of UTF-8 for one UTF-16 unit (the control characters that JSON escapes in six are
// refused).
inline constexpr QChar heaviestCharacter(0x20AC);

// A text of that many characters, each one of the heaviest, ended by the number n: the
// heaviest text a field of that length holds.
inline QString heaviestText(qsizetype length, int n)
{
    const QString number = QString::number(n);
    return QString(length - number.size(), heaviestCharacter) + number;
}

struct Reply
{
    int status = 0;
    QByteArray body;

    QJsonObject object() const { return QJsonDocument::fromJson(body).object(); }
    QJsonArray array() const { return QJsonDocument::fromJson(body).array(); }
};

// The server over a copy of the demo data in a temporary folder, signed in as the demo manager.
// The server reads the time from `now` once a test sets it.
class SignedInPeer
{
public:
    // `writeLimit`: how many writes of each bounded kind an account may make.
    explicit SignedInPeer(WriteLimit writeLimit = {})
    {
        kelza::test::DemoServerFolder::copyTo(m_dir.path());
        DevServer::Options options;
        options.writeLimit = writeLimit;
        options.dataDir = m_dir.path();
        options.console = [](const QString &) {};
        options.clock = [this] { return now.isValid() ? now : QDateTime::currentDateTimeUtc(); };
        m_server = std::make_unique<DevServer>(options);
        QVERIFY2(m_server->start(QHostAddress::LocalHost, 0), qPrintable(m_server->errorString()));
        m_network.setProxy(QNetworkProxy::NoProxy);
        token = call("POST", QStringLiteral("/auth/login"),
                     QJsonObject{{QStringLiteral("EmailOuTelephone"), managerEmail},
                                 {QStringLiteral("pass"), managerPassword}})
                    .object()
                    .value(QStringLiteral("token"))
                    .toString();
        managerId = call("GET", QStringLiteral("/auth/user")).object().value(QStringLiteral("id")).toInteger();
    }

    // Signs in with another account; its token replaces the current one.
    void signIn(const QString &email, const QString &password)
    {
        token = call("POST", QStringLiteral("/auth/login"),
                     QJsonObject{{QStringLiteral("EmailOuTelephone"), email}, {QStringLiteral("pass"), password}})
                    .object()
                    .value(QStringLiteral("token"))
                    .toString();
    }

    Reply call(const QByteArray &method, const QString &apiPath, const QJsonObject &body = {})
    {
        return send(method, QStringLiteral("/api") + apiPath,
                    body.isEmpty() ? QByteArray() : QJsonDocument(body).toJson(QJsonDocument::Compact),
                    "application/json");
    }

    Reply send(const QByteArray &method, const QString &path, const QByteArray &bytes, const QByteArray &contentType,
               const QList<std::pair<QByteArray, QByteArray>> &headers = {})
    {
        QNetworkRequest request(QUrl(QStringLiteral("http://127.0.0.1:%1%2").arg(m_server->port()).arg(path)));
        request.setRawHeader("Accept", "application/json");
        request.setRawHeader("Content-Type", contentType);
        for (const auto &[name, value] : headers)
            request.setRawHeader(name, value);
        if (!token.isEmpty())
            request.setRawHeader("Authorization", "Bearer " + token.toLatin1());
        QNetworkReply *reply = m_network.sendCustomRequest(request, method, bytes);
        if (!kelza::test::awaitFinished(reply, 10000))
            reply->abort();
        Reply answer{reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt(), reply->readAll()};
        reply->deleteLater();
        return answer;
    }

    // A multipart form with one file part.
    Reply upload(const QString &apiPath, const QByteArray &part, const QByteArray &fileName, const QByteArray &bytes)
    {
        const QByteArray boundary = "kelzaBoundary42";
        const QByteArray body = "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + part +
            "\"; filename=\"" + fileName + "\"\r\nContent-Type: image/png\r\n\r\n" + bytes + "\r\n--" + boundary +
            "--\r\n";
        return send("POST", QStringLiteral("/api") + apiPath, body, "multipart/form-data; boundary=" + boundary);
    }

    QList<QJsonObject> records(const QString &table) const { return m_server->store().all(table); }
    QList<RouteDeclaration> routes() const { return m_server->routes(); }
    RecordStore &store() { return m_server->store(); }

    QString storagePath(const QString &relative) const
    {
        return QDir(m_dir.path()).filePath(QStringLiteral("storage/") + relative);
    }

    QString token;
    qint64 managerId = 0;
    QDateTime now;

private:
    QTemporaryDir m_dir;
    std::unique_ptr<DevServer> m_server;
    QNetworkAccessManager m_network;
};

} // namespace kelza::devserver::test
