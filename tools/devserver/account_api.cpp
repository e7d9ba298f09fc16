#include "account_api.h"

#include "upload_parts.h"
#include "users.h"

#include <QDate>

namespace kelza::devserver {

namespace {

// The flags and their defaults, in the order of the record after "confidentialite".
const QList<std::pair<QString, bool>> flagDefaults = {
    {QStringLiteral("partage_donnees"), true},   {QStringLiteral("notif_email"), true},
    {QStringLiteral("notif_push"), true},        {QStringLiteral("notif_sms"), false},
    {QStringLiteral("notif_compte"), true},      {QStringLiteral("notif_groupe"), true},
    {QStringLiteral("notif_securite"), true},    {QStringLiteral("notif_commentaire"), true},
    {QStringLiteral("notif_publication"), true},
};

// The profile keys a user may set, texts or null.
const QStringList profileKeys = {
    QStringLiteral("nom"),        QStringLiteral("prenoms"),
    QStringLiteral("profession"), QStringLiteral("adresse"),
    QStringLiteral("biographie"), QStringLiteral("citation"),
    QStringLiteral("ville"),      QStringLiteral("pays"),
    QStringLiteral("genre"),      QStringLiteral("date_de_naissance"),
    QStringLiteral("facebook"),   QStringLiteral("instagram"),
    QStringLiteral("twitter"),    QStringLiteral("linkedin"),
};

bool mayEditAccount(const ApiCall &call)
{
    return call.ids.first() == call.userId() || users::isAdmin(call.user);
}

} // namespace

void AccountApi::registerRoutes(Router &router)
{
    router.add("GET", QStringLiteral("/settings"), Access::SignedIn,
               [this](const ApiCall &call) { return HttpResponse::json(200, settingsOf(call.userId())); });
    router.add("PUT", QStringLiteral("/settings"), Access::SignedIn,
               [this](const ApiCall &call) { return updateSettings(call); });
    router.add("PUT", QStringLiteral("/users/{id}"), Access::SignedIn,
               [this](const ApiCall &call) { return updateProfile(call); });
    router.add("POST", QStringLiteral("/users/{id}/avatar"), Access::SignedIn,
               [this](const ApiCall &call) { return uploadAvatar(call); });
}

QJsonObject AccountApi::settingsOf(qint64 userId) const
{
    const QJsonObject stored = m_context.store.find(settingsTable, userId).value_or(QJsonObject());
    QJsonObject settings{{QStringLiteral("confidentialite"),
                          stored.value(QStringLiteral("confidentialite")).toString(QStringLiteral("public"))}};
    for (const auto &[key, fallback] : flagDefaults)
        settings.insert(key, stored.value(key).toBool(fallback));
    return settings;
}

HttpResponse AccountApi::updateSettings(const ApiCall &call)
{
    const QJsonObject body = call.body();
    QJsonObject settings = settingsOf(call.userId());
    const QJsonValue privacy = body.value(QStringLiteral("confidentialite"));
    if (!privacy.isUndefined()) {
        if (privacy != QJsonValue(QStringLiteral("public")) && privacy != QJsonValue(QStringLiteral("prive")))
            return HttpResponse::validation(QStringLiteral("confidentialite"),
                                            QStringLiteral("La confidentialité doit être « public » ou « prive »."));
        settings.insert(QStringLiteral("confidentialite"), privacy);
    }
    for (const auto &[key, fallback] : flagDefaults) {
        const QJsonValue value = body.value(key);
        if (value.isUndefined())
            continue;
        if (!value.isBool())
            return HttpResponse::validation(key, QStringLiteral("Cette valeur doit être vraie ou fausse."));
        settings.insert(key, value);
    }
    if (settings.value(QStringLiteral("notif_sms")).toBool() &&
        call.user.value(QStringLiteral("telephone")).toString().trimmed().isEmpty())
        return HttpResponse::validation(QStringLiteral("notif_sms"),
                                        QStringLiteral("Ajoutez un numéro de téléphone pour recevoir des SMS."));
    QJsonObject row = settings;
    row.insert(QStringLiteral("id"), call.userId());
    if (!m_context.store.replace(settingsTable, row))
        m_context.store.insert(settingsTable, row);
    return HttpResponse::json(200, settings);
}

HttpResponse AccountApi::updateProfile(const ApiCall &call)
{
    if (!mayEditAccount(call))
        return HttpResponse::forbidden();
    auto user = m_context.store.find(users::table, call.ids.first());
    if (!user)
        return HttpResponse::message(404, QStringLiteral("Utilisateur introuvable."));
    const QJsonObject body = call.body();
    for (const QString &key : profileKeys) {
        const QJsonValue value = body.value(key);
        if (value.isUndefined())
            continue;
        if (!value.isNull() && !value.isString())
            return HttpResponse::validation(key, QStringLiteral("Cette valeur doit être un texte."));
        const QString text = value.toString().trimmed();
        if (key == u"genre" && !value.isNull() && text != u"Masculin" && text != u"Féminin")
            return HttpResponse::validation(key, QStringLiteral("Le genre doit être « Masculin » ou « Féminin »."));
        if (key == u"date_de_naissance" && !value.isNull() &&
            (!QDate::fromString(text, Qt::ISODate).isValid() || text.size() != 10))
            return HttpResponse::validation(key, QStringLiteral("La date doit s'écrire AAAA-MM-JJ."));
        if ((key == u"nom" || key == u"prenoms") && text.isEmpty())
            return HttpResponse::validation(key, QStringLiteral("Ce champ est requis."));
        user->insert(key, value.isNull() ? QJsonValue(QJsonValue::Null) : QJsonValue(text));
    }
    user->insert(QStringLiteral("updated_at"), m_context.nowText());
    m_context.store.replace(users::table, *user);
    return HttpResponse::json(200, *user);
}

HttpResponse AccountApi::uploadAvatar(const ApiCall &call)
{
    if (!mayEditAccount(call))
        return HttpResponse::forbidden();
    auto user = m_context.store.find(users::table, call.ids.first());
    if (!user)
        return HttpResponse::message(404, QStringLiteral("Utilisateur introuvable."));
    if (m_mediaRoot.isEmpty())
        return HttpResponse::message(503, QStringLiteral("Le stockage des fichiers n'est pas disponible."));
    const std::optional<QByteArray> avatar = filePart(call.request, "avatar");
    if (!avatar || avatar->isEmpty())
        return HttpResponse::validation(QStringLiteral("avatar"), QStringLiteral("La photo est requise."));
    if (avatar->size() > maxAvatarBytes)
        return HttpResponse::validation(QStringLiteral("avatar"),
                                        QStringLiteral("La photo ne doit pas dépasser 5 Mo."));
    const QString extension = imageExtension(*avatar);
    if (extension.isEmpty())
        return HttpResponse::validation(QStringLiteral("avatar"),
                                        QStringLiteral("La photo doit être une image PNG, JPEG, GIF ou WebP."));
    // The stored name comes from the user id, the time and the detected type only.
    const QString relativePath = QStringLiteral("users/avatar_%1_%2.%3")
                                     .arg(recordId(*user))
                                     .arg(m_context.now().toMSecsSinceEpoch())
                                     .arg(extension);
    if (!storeMediaFile(m_mediaRoot, relativePath, *avatar))
        return HttpResponse::message(500, QStringLiteral("La photo n'a pas pu être enregistrée."));
    user->insert(QStringLiteral("avatar"), relativePath);
    user->insert(QStringLiteral("updated_at"), m_context.nowText());
    m_context.store.replace(users::table, *user);
    return HttpResponse::json(200, *user);
}

} // namespace kelza::devserver
