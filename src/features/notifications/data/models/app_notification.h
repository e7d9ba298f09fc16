#pragma once

#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

namespace kelza {

// The friendly-match proposal a notification may carry.
struct NotificationProposition
{
    qint64 id = 0;
    std::optional<qint64> idProposeur;
    std::optional<qint64> idProposee;
    qint64 statut = 0; // 0 pending, 1 accepted, 2 refused

    // Strict: a missing "id" or a value of another JSON type throws json::JsonTypeError.
    static NotificationProposition fromJson(const boost::json::object &json);
    // The four keys in a fixed order; absent values as null.
    boost::json::object toJson() const;

    friend bool operator==(const NotificationProposition &, const NotificationProposition &) = default;
};

// A notification addressed to the signed-in user.
struct AppNotification
{
    qint64 id = 0;
    QString titre;
    std::optional<QString> contenu;
    std::optional<QString> image;
    std::optional<QString> lien;
    qint64 statut = 0;
    std::optional<QString> tables;
    std::optional<QString> categorie;
    std::optional<QString> photo;
    std::optional<qint64> idProposition;
    std::optional<NotificationProposition> proposition;
    std::optional<QString> titrePublication;
    std::optional<QString> contenuPublication;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;
    bool readLocal = false; // marked read here, in the cached copy
    QString statutLecture = QStringLiteral("non lu");

    // Strict: a missing "id" or "titre", or a value of another JSON type (numbers sent
    // as text included), throws json::JsonTypeError. Numbers are truncated toward zero.
    static AppNotification fromJson(const boost::json::object &json);
    // All seventeen keys in a fixed order; absent values as null.
    boost::json::object toJson() const;

    // Read locally, or "lu" on the server (exactly).
    bool isRead() const;

    friend bool operator==(const AppNotification &, const AppNotification &) = default;
};

} // namespace kelza
