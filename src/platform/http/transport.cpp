#include "platform/http/transport.h"

#include "platform/http/body_reader.h"
#include "platform/http/connect_watch.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_qt.h"

#include <QCoro/QCoroFuture>
#include <QFile>
#include <QHttpMultiPart>
#include <QMimeDatabase>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QtConcurrentRun>

#include <coroutine>
#include <memory>

namespace kelza::http {

namespace {

bool isAbsoluteAddress(const QString &path)
{
    return path.startsWith(u"http://", Qt::CaseInsensitive) || path.startsWith(u"https://", Qt::CaseInsensitive);
}

// A form-data parameter value as browsers write it: quotes and line breaks escaped.
QByteArray dispositionValue(const QString &text)
{
    QByteArray value = text.toUtf8();
    value.replace('\r', "%0D").replace('\n', "%0A").replace('"', "%22");
    return '"' + value + '"';
}

// Awaits the end of a reply: the coroutine goes on as soon as the reply finishes, within
// its finished() signal, so that an abort resumes it at once.
class ReplyFinished
{
public:
    explicit ReplyFinished(QNetworkReply *reply)
        : m_reply(reply)
    { }

    bool await_ready() const noexcept { return m_reply->isFinished(); }
    void await_suspend(std::coroutine_handle<> coroutine) const
    {
        QObject::connect(
            m_reply, &QNetworkReply::finished, m_reply, [coroutine] { coroutine.resume(); }, Qt::SingleShotConnection);
    }
    void await_resume() const noexcept { }

private:
    QNetworkReply *m_reply;
};

// From this size a body is decoded on a worker thread: a page of thousands of records
// takes longer than a frame to parse.
constexpr qsizetype workerDecodeBytes = 256 * 1024;

// The memory a decoded body may take, its text aside: four times the text (a page of
// records takes three to three and a half, parser included: many keys, nulls and small
// objects inside), never less than a few megabytes. A body that would take more
// ("[0,0,0,…]" takes twenty-four times its text) is refused like an oversized one, before
// its value is built.
std::size_t decodeBudget(qsizetype bodyBytes)
{
    return std::max<std::size_t>(4 * std::size_t(bodyBytes), 8 * 1024 * 1024);
}

// The body's value: JSON decoded, any other text as a JSON string, nothing as null. None
// when its value would need more memory than allowed.
std::optional<boost::json::value> decodeBody(const QByteArray &raw)
{
    if (raw.isEmpty())
        return boost::json::value(nullptr);
    json::BoundedParse parsed = json::tryParseJsonWithin(raw, decodeBudget(raw.size()));
    if (parsed.tooLarge)
        return std::nullopt;
    if (parsed.value)
        return std::move(parsed.value);
    return boost::json::value(json::toJsonString(QString::fromUtf8(raw)));
}

TransportError tooLarge(RequestOptions options)
{
    return TransportError(TransportErrorKind::Other, std::move(options), std::nullopt,
                          QStringLiteral("Réponse du serveur trop volumineuse."));
}

// The text of an error status, for an answer that brings none the user can read.
QString statusMessage(int status)
{
    if (status == 429)
        return QStringLiteral("Trop de requêtes envoyées : patientez un instant avant de réessayer.");
    return QStringLiteral("Le serveur a répondu avec le statut HTTP %1.").arg(status);
}

QString cancelledMessage()
{
    return QStringLiteral("La requête a été annulée.");
}

TransportError cancelled(RequestOptions options)
{
    return TransportError(TransportErrorKind::Cancel, std::move(options), std::nullopt, cancelledMessage());
}

TransportError networkFailure(QNetworkReply::NetworkError code, const ConnectWatch &watch, RequestOptions options)
{
    TransportErrorKind kind = TransportErrorKind::Other;
    QString message = QStringLiteral("La requête n'a pas abouti.");
    switch (code) {
    case QNetworkReply::OperationCanceledError:
        if (watch.expired()) {
            kind = TransportErrorKind::ConnectionTimeout;
            message = QStringLiteral("Le serveur met trop de temps à répondre.");
        } else {
            kind = TransportErrorKind::Cancel;
            message = cancelledMessage();
        }
        break;
    case QNetworkReply::TimeoutError:
        kind = TransportErrorKind::ConnectionTimeout;
        message = QStringLiteral("Le serveur met trop de temps à répondre.");
        break;
    case QNetworkReply::RemoteHostClosedError:
        // Closed before the request went out: the server could not be reached.
        if (!watch.connecting())
            break;
        [[fallthrough]];
    case QNetworkReply::ConnectionRefusedError:
    case QNetworkReply::HostNotFoundError:
    case QNetworkReply::TemporaryNetworkFailureError:
    case QNetworkReply::NetworkSessionFailedError:
    case QNetworkReply::UnknownNetworkError:
    case QNetworkReply::ProxyConnectionRefusedError:
    case QNetworkReply::ProxyConnectionClosedError:
    case QNetworkReply::ProxyNotFoundError:
    case QNetworkReply::ProxyTimeoutError:
        kind = TransportErrorKind::ConnectionError;
        message = QStringLiteral("Connexion au serveur impossible.");
        break;
    case QNetworkReply::SslHandshakeFailedError:
        kind = TransportErrorKind::BadCertificate;
        message = QStringLiteral("Le certificat du serveur n'est pas valide.");
        break;
    default:
        break;
    }
    return TransportError(kind, std::move(options), std::nullopt, message);
}

} // namespace

Transport::Transport(TransportSettings settings, QObject *parent)
    : QObject(parent)
    , m_settings(std::move(settings))
{
    m_manager.setRedirectPolicy(QNetworkRequest::SameOriginRedirectPolicy);
}

Transport::~Transport()
{
    // Every pending request ends with the cancellation error, which its awaiter receives
    // now, before the transport is gone; closing keeps the interceptors out of it and
    // refuses new requests.
    m_closing = true;
    const QSet<QNetworkReply *> pending = std::exchange(m_pending, {});
    for (QNetworkReply *reply : pending)
        reply->abort();
}

void Transport::addInterceptor(std::unique_ptr<Interceptor> interceptor)
{
    m_interceptors.push_back(std::move(interceptor));
}

QUrl Transport::resolve(const RequestOptions &options) const
{
    QString address = options.path;
    if (!isAbsoluteAddress(address)) {
        QString base = m_settings.baseUrl.toString(QUrl::FullyEncoded);
        while (base.endsWith(u'/'))
            base.chop(1);
        address = base + (address.startsWith(u'/') ? QString() : QStringLiteral("/")) + address;
    }
    QUrl url(address);
    if (!options.queryParameters.isEmpty()) {
        QByteArray query = url.query(QUrl::FullyEncoded).toLatin1();
        for (const auto &[name, value] : options.queryParameters) {
            if (!query.isEmpty())
                query += '&';
            query += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
        }
        url.setQuery(QString::fromLatin1(query), QUrl::StrictMode);
    }
    return url;
}

bool Transport::isSameOrigin(const QUrl &url) const
{
    const QUrl &base = m_settings.baseUrl;
    const int defaultPort = base.scheme().compare(u"https", Qt::CaseInsensitive) == 0 ? 443 : 80;
    return url.isValid() && url.scheme().compare(base.scheme(), Qt::CaseInsensitive) == 0 &&
        url.host().compare(base.host(), Qt::CaseInsensitive) == 0 && url.port(defaultPort) == base.port(defaultPort) &&
        url.userInfo().isEmpty();
}

QCoro::Task<Response> Transport::fetch(RequestOptions options)
{
    for (const std::unique_ptr<Interceptor> &interceptor : m_interceptors)
        co_await interceptor->onRequest(options);

    // Sending waits: the transport may be destroyed meanwhile, and then the error goes
    // back to the caller without touching it again.
    const QPointer<Transport> self(this);
    std::optional<TransportError> failure;
    try {
        co_return co_await send(options);
    } catch (const TransportError &error) {
        failure = error;
    }
    if (!self || self->m_closing)
        throw std::move(*failure);

    ErrorOutcome outcome(std::move(*failure));
    for (const std::unique_ptr<Interceptor> &interceptor : m_interceptors) {
        outcome = co_await interceptor->onError(std::get<TransportError>(std::move(outcome)));
        if (Response *response = std::get_if<Response>(&outcome))
            co_return std::move(*response);
        if (!self)
            break;
    }
    throw std::get<TransportError>(std::move(outcome));
}

QCoro::Task<Response> Transport::send(RequestOptions options)
{
    if (m_closing)
        throw cancelled(std::move(options));
    QNetworkReply *reply = start(options);
    const auto *watch =
        new ConnectWatch(reply, options.connectTimeout.value_or(m_settings.connectTimeout), m_settings.connectTimer);
    auto *reader = new BodyReader(reply, options.maxResponseBytes);
    m_pending.insert(reply);
    co_await ReplyFinished(reply);
    // Resumed by the destructor when the transport closes: everything below uses only
    // the reply, which is deleted with the transport after that.
    if (m_closing)
        throw cancelled(std::move(options));
    m_pending.remove(reply);
    reply->deleteLater();
    if (reader->tooLarge())
        throw tooLarge(std::move(options));

    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    const QNetworkReply::NetworkError error = reply->error();
    if (!status.isValid() || (error != QNetworkReply::NoError && status.toInt() >= 200 && status.toInt() <= 299))
        throw networkFailure(error, *watch, std::move(options));
    QByteArray raw = reader->takeBody();

    std::shared_ptr<std::optional<boost::json::value>> decoded;
    if (raw.size() < workerDecodeBytes) {
        decoded = std::make_shared<std::optional<boost::json::value>>(decodeBody(raw));
    } else {
        // Nothing of the transport is used after this wait: it may be gone by then. The
        // value comes back behind a pointer: a future hands out copies of its result, and
        // copying (then freeing) thousands of records would stall this thread again. The
        // text is freed on the worker as soon as it is read.
        QFuture<std::shared_ptr<std::optional<boost::json::value>>> decoding = QtConcurrent::run(
            [](QByteArray body) {
                auto value = std::make_shared<std::optional<boost::json::value>>(decodeBody(body));
                body = QByteArray();
                return value;
            },
            std::move(raw));
        decoded = co_await decoding;
    }
    if (!*decoded)
        throw tooLarge(std::move(options));
    // Moved, never assigned: the value keeps the memory it was decoded into.
    Response response{status.toInt(), std::move(**decoded)};
    decoded.reset();
    if (response.statusCode < 200 || response.statusCode > 299) {
        const QString message = statusMessage(response.statusCode);
        throw TransportError(TransportErrorKind::BadResponse, std::move(options), std::move(response), message);
    }
    co_return response;
}

QNetworkReply *Transport::start(const RequestOptions &options)
{
    QNetworkRequest request(resolve(options));
    Headers headers = m_settings.headers.mergedWith(options.headers);
    if (options.hasMultipartBody())
        headers.remove("Content-Type");
    for (const auto &[name, value] : headers.fields())
        request.setRawHeader(name, value);

    const QByteArray &method = options.method;
    if (options.hasMultipartBody()) {
        QHttpMultiPart *form = buildMultipart(options);
        QNetworkReply *reply = m_manager.sendCustomRequest(request, method, form);
        form->setParent(reply);
        return reply;
    }
    const auto *json = std::get_if<boost::json::value>(&options.body);
    if (!json && method == "GET")
        return m_manager.get(request);
    if (!json && method == "DELETE")
        return m_manager.deleteResource(request);
    const QByteArray body = json ? json::serializeJson(*json) : QByteArray();
    if (method == "POST")
        return m_manager.post(request, body);
    if (method == "PUT")
        return m_manager.put(request, body);
    return m_manager.sendCustomRequest(request, method, body);
}

QHttpMultiPart *Transport::buildMultipart(const RequestOptions &options) const
{
    MultipartForm form = std::get<MultipartForm>(options.body);
    if (!form.markSent()) {
        throw TransportError(TransportErrorKind::Other, options, std::nullopt,
                             QStringLiteral("Le formulaire a déjà été envoyé."));
    }
    auto multipart = std::make_unique<QHttpMultiPart>(QHttpMultiPart::FormDataType);
    for (const MultipartForm::Part &field : form.parts()) {
        QHttpPart part;
        if (!field.isFile()) {
            part.setRawHeader("Content-Disposition", "form-data; name=" + dispositionValue(field.name));
            part.setBody(field.value.toUtf8());
            multipart->append(part);
            continue;
        }
        auto *device = new QFile(*field.filePath, multipart.get());
        if (!device->open(QIODevice::ReadOnly)) {
            throw TransportError(TransportErrorKind::Other, options, std::nullopt,
                                 QStringLiteral("Le fichier « %1 » ne peut pas être lu.").arg(field.fileName));
        }
        part.setRawHeader("Content-Disposition",
                          "form-data; name=" + dispositionValue(field.name) +
                              "; filename=" + dispositionValue(field.fileName));
        part.setRawHeader("Content-Type", QMimeDatabase().mimeTypeForFile(*field.filePath).name().toLatin1());
        part.setBodyDevice(device);
        multipart->append(part);
    }
    return multipart.release();
}

} // namespace kelza::http
