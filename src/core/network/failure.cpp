#include "core/network/failure.h"

#include "platform/http/transport_error.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_qt.h"
#include "platform/providers/error_message.h"
#include "platform/providers/field_errors.h"
#include "platform/providers/server_unreachable.h"

#include <QLocale>

#include <cmath>

namespace kelza {

namespace {

// A failed provider shows the failure's own message.
[[maybe_unused]] const bool failureDescribed = registerErrorMessage<Failure>(&Failure::message);
// A transport error that reaches a screen unconverted shows the French message of its
// failure, never its class, method or path.
[[maybe_unused]] const bool transportErrorDescribed = registerErrorMessage<http::TransportError>(
    [](const http::TransportError &error) { return Failure::fromTransportError(error).message(); });

// No connection and no answer in time say the server could not be reached.
bool unreachable(const Failure &failure)
{
    return failure == Failure::noConnection() || failure == Failure::timeout();
}
[[maybe_unused]] const bool unreachableFailureTold = registerServerUnreachable<Failure>(&unreachable);
[[maybe_unused]] const bool unreachableTransportTold = registerServerUnreachable<http::TransportError>(
    [](const http::TransportError &error) { return unreachable(Failure::fromTransportError(error)); });

// A number or any other JSON value as the text a user reads: a real keeps a
// decimal point ("5.0"), an integer has none ("5").
QString displayText(const boost::json::value &value)
{
    switch (value.kind()) {
    case boost::json::kind::string:
        return json::toQString(value.get_string());
    case boost::json::kind::int64:
        return QString::number(value.get_int64());
    case boost::json::kind::uint64:
        return QString::number(value.get_uint64());
    case boost::json::kind::double_: {
        QString text = QString::number(value.get_double(), 'g', QLocale::FloatingPointShortest);
        if (std::isfinite(value.get_double()) && !text.contains(u'.') && !text.contains(u'e'))
            text += QStringLiteral(".0");
        return text;
    }
    case boost::json::kind::bool_:
        return value.get_bool() ? QStringLiteral("true") : QStringLiteral("false");
    case boost::json::kind::null:
        break;
    case boost::json::kind::object:
    case boost::json::kind::array:
        return json::serializeJsonToString(value);
    }
    return Failure::fallbackMessage();
}

// The first text of a field's errors: the text itself, or the first text of a list.
std::optional<QString> firstText(const boost::json::value &value)
{
    if (value.is_string())
        return json::toQString(value.get_string());
    if (value.is_array()) {
        for (const boost::json::value &item : value.get_array()) {
            if (item.is_string())
                return json::toQString(item.get_string());
        }
    }
    return std::nullopt;
}

// The first text of each field of the answer's errors, in the answer's order; a field whose
// value holds no text is left out.
FieldErrors fieldErrorsOfFailure(const Failure &failure)
{
    FieldErrors fields;
    if (!failure.errors())
        return fields;
    for (const auto &[name, value] : *failure.errors()) {
        if (std::optional<QString> text = firstText(value); text && !text->isEmpty())
            fields.append({json::toQString(name), *text});
    }
    return fields;
}

// A refused form shows each field's message under its field.
[[maybe_unused]] const bool failureFieldErrors = registerFieldErrors<Failure>(&fieldErrorsOfFailure);

Failure fromErrorBody(const boost::json::object &body, int statusCode)
{
    const boost::json::value *message = body.if_contains("message");
    const boost::json::value *errors = body.if_contains("errors");
    return Failure(message && !message->is_null() ? displayText(*message) : Failure::fallbackMessage(), statusCode,
                   errors && errors->is_object() ? std::optional(errors->get_object()) : std::nullopt);
}

} // namespace

Failure::Failure(QString message, std::optional<int> statusCode, std::optional<boost::json::object> errors)
    : m_message(std::move(message))
    , m_statusCode(statusCode)
    , m_errors(std::move(errors))
{ }

QString Failure::fallbackMessage()
{
    return QStringLiteral("Une erreur est survenue.");
}

const Failure &Failure::timeout()
{
    static const Failure failure(QStringLiteral("Le serveur met trop de temps à répondre."));
    return failure;
}

const Failure &Failure::noConnection()
{
    static const Failure failure(QStringLiteral("Pas de connexion au serveur. Mode hors-ligne activé."));
    return failure;
}

Failure Failure::fromTransportError(const http::TransportError &error)
{
    using http::TransportErrorKind;
    if (error.response() && error.response()->data.is_object())
        return fromErrorBody(error.response()->data.get_object(), error.response()->statusCode);
    switch (error.kind()) {
    case TransportErrorKind::ConnectionTimeout:
    case TransportErrorKind::SendTimeout:
    case TransportErrorKind::ReceiveTimeout:
        return timeout();
    case TransportErrorKind::ConnectionError:
        return noConnection();
    case TransportErrorKind::BadCertificate:
    case TransportErrorKind::BadResponse:
    case TransportErrorKind::Cancel:
    case TransportErrorKind::Other:
        break;
    }
    return Failure(error.message().value_or(fallbackMessage()));
}

} // namespace kelza
