/*
 * Converts the account settings to and from JSON and makes changed copies of them. Reading and
 * writing walk the same table of keys and fields, so the two directions cannot disagree on a
 * flag's name. The copying functions leave the original as it is.
 */
#include "features/profile_settings/data/models/account_settings.h"

#include "platform/json/json_qt.h"
#include "platform/json/json_reader.h"

#include <boost/json/object.hpp>

#include <array>
#include <utility>

namespace kelza {

namespace {

// The flags in the order of the record, with their JSON keys.
template<typename Settings>
auto flags(Settings &settings)
{
    // The pointer type follows the argument: `bool *` for fromJson, which writes through it, and
    // `const bool *` for toJson. The 9 must match the number of entries, because a spare slot
    // would hold null pointers that both loops dereference.
    return std::array<std::pair<const char *, decltype(&settings.notifEmail)>, 9>{{
        {"partage_donnees", &settings.partageDonnees},
        {"notif_email", &settings.notifEmail},
        {"notif_push", &settings.notifPush},
        {"notif_sms", &settings.notifSms},
        {"notif_compte", &settings.notifCompte},
        {"notif_groupe", &settings.notifGroupe},
        {"notif_securite", &settings.notifSecurite},
        {"notif_commentaire", &settings.notifCommentaire},
        {"notif_publication", &settings.notifPublication},
    }};
}

} // namespace

AccountSettings AccountSettings::fromJson(const boost::json::object &json)
{
    AccountSettings settings;
    if (std::optional<QString> confidentialite = json::readOptionalString(json, "confidentialite"))
        settings.confidentialite = *confidentialite;
    for (const auto &[key, field] : flags(settings))
        *field = json::readBoolOr(json, key, *field);
    // The field still holds its default here, and that is the fallback: {"notif_sms": true} alone
    // turns SMS on and leaves the other flags at their defaults.
    return settings;
}

boost::json::object AccountSettings::toJson() const
{
    boost::json::object out;
    out["confidentialite"] = json::toJsonValue(confidentialite);
    for (const auto &[key, field] : flags(*this))
        out[key] = *field;
    return out;
}

AccountSettings AccountSettings::copyWith(const Changes &changes) const
{
    AccountSettings copy = *this;
    // An empty optional keeps the current value. A given `false` counts as a value, so a flag can
    // be turned off this way.
    copy.confidentialite = changes.confidentialite.value_or(confidentialite);
    copy.partageDonnees = changes.partageDonnees.value_or(partageDonnees);
    copy.notifEmail = changes.notifEmail.value_or(notifEmail);
    copy.notifPush = changes.notifPush.value_or(notifPush);
    copy.notifSms = changes.notifSms.value_or(notifSms);
    copy.notifCompte = changes.notifCompte.value_or(notifCompte);
    copy.notifGroupe = changes.notifGroupe.value_or(notifGroupe);
    copy.notifSecurite = changes.notifSecurite.value_or(notifSecurite);
    copy.notifCommentaire = changes.notifCommentaire.value_or(notifCommentaire);
    copy.notifPublication = changes.notifPublication.value_or(notifPublication);
    return copy;
}

AccountSettings AccountSettings::withoutNotifications() const
{
    // The two fields not named stay empty, so copyWith keeps them. Designated initialisers must
    // follow the order of the declarations in Changes. A new notification flag has to be added
    // here, in Changes, in copyWith and in the table.
    return copyWith({.notifEmail = false,
                     .notifPush = false,
                     .notifSms = false,
                     .notifCompte = false,
                     .notifGroupe = false,
                     .notifSecurite = false,
                     .notifCommentaire = false,
                     .notifPublication = false});
}

} // namespace kelza
