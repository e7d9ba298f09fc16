#pragma once

#include <QString>

#include <boost/json/object.hpp>

#include <optional>

namespace kelza {

namespace http {
class TransportError;
}

// The one error that repositories throw and screens catch: a French message fit
// for display, the HTTP status when the server answered with a JSON error
// object, and a copy of that answer's field errors. Thrown by value.
class Failure
{
public:
    explicit Failure(QString message, std::optional<int> statusCode = std::nullopt,
                     std::optional<boost::json::object> errors = std::nullopt);

    const QString &message() const { return m_message; }
    // Set exactly when the server answered with a JSON error object.
    std::optional<int> statusCode() const { return m_statusCode; }
    const std::optional<boost::json::object> &errors() const { return m_errors; }

    // The failure for a transport error; never throws.
    static Failure fromTransportError(const http::TransportError &error);

    // "Le serveur met trop de temps à répondre."
    static const Failure &timeout();
    // "Pas de connexion au serveur. Mode hors-ligne activé."
    static const Failure &noConnection();
    // "Une erreur est survenue."
    static QString fallbackMessage();

    friend bool operator==(const Failure &, const Failure &) = default;

private:
    QString m_message;
    std::optional<int> m_statusCode;
    std::optional<boost::json::object> m_errors;
};

} // namespace kelza
