#pragma once

#include <QString>

#include <boost/json/fwd.hpp>

#include <optional>

namespace kelza {

// The signed-in user's privacy, data-sharing and notification settings.
//
// fromJson is strict about types: "confidentialite" must be a JSON string and every flag a
// JSON boolean when present (a number 0 or 1 or a text "true" throws json::JsonTypeError).
// A missing key or a null takes the default; unknown keys are ignored.
struct AccountSettings
{
    QString confidentialite = QStringLiteral("public"); // "public" or "prive"
    bool partageDonnees = true;
    bool notifEmail = true;
    bool notifPush = true;
    bool notifSms = false;
    bool notifCompte = true;
    bool notifGroupe = true;
    bool notifSecurite = true;
    bool notifCommentaire = true;
    bool notifPublication = true;

    static AccountSettings fromJson(const boost::json::object &json);
    // The ten keys in a fixed order, with their current values.
    boost::json::object toJson() const;

    // Every field given replaces the current one; the others are copied.
    struct Changes
    {
        std::optional<QString> confidentialite;
        std::optional<bool> partageDonnees;
        std::optional<bool> notifEmail;
        std::optional<bool> notifPush;
        std::optional<bool> notifSms;
        std::optional<bool> notifCompte;
        std::optional<bool> notifGroupe;
        std::optional<bool> notifSecurite;
        std::optional<bool> notifCommentaire;
        std::optional<bool> notifPublication;
    };
    AccountSettings copyWith(const Changes &changes) const;

    // The copy with all eight notification flags off; privacy and data sharing kept.
    AccountSettings withoutNotifications() const;
};

} // namespace kelza
