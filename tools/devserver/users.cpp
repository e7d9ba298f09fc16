#include "users.h"

#include <algorithm>

namespace kelza::devserver::users {

QString normalizedTelephone(const QString &telephone)
{
    QString digits;
    for (const QChar c : telephone) {
        if (c.isDigit() || (c == QLatin1Char('+') && digits.isEmpty()))
            digits.append(c);
    }
    return digits;
}

std::optional<QJsonObject> findByTelephone(const RecordStore &store, const QString &telephone)
{
    const QString wanted = normalizedTelephone(telephone);
    if (wanted.isEmpty())
        return std::nullopt;
    return store.findFirst(table, [&wanted](const QJsonObject &user) {
        return normalizedTelephone(user.value(QStringLiteral("telephone")).toString()) == wanted;
    });
}

std::optional<QJsonObject> findByEmail(const RecordStore &store, const QString &email)
{
    const QString wanted = email.trimmed();
    if (wanted.isEmpty())
        return std::nullopt;
    return store.findFirst(table, [&wanted](const QJsonObject &user) {
        return user.value(QStringLiteral("email")).toString().compare(wanted, Qt::CaseInsensitive) == 0;
    });
}

std::optional<QJsonObject> findByIdentifier(const RecordStore &store, const QString &identifier)
{
    if (identifier.contains(QLatin1Char('@')))
        return findByEmail(store, identifier);
    return findByTelephone(store, identifier);
}

bool isAdmin(const QJsonObject &user)
{
    return user.value(QStringLiteral("is_admin")).toBool();
}

bool isLastActiveAdmin(const RecordStore &store, const QJsonObject &user)
{
    const auto isActiveAdmin = [](const QJsonObject &candidate) {
        return isAdmin(candidate) && !candidate.value(QStringLiteral("is_blocked")).toBool();
    };
    if (!isActiveAdmin(user))
        return false;
    const QList<QJsonObject> all = store.all(table);
    return std::none_of(all.cbegin(), all.cend(), [&](const QJsonObject &other) {
        return isActiveAdmin(other) && recordId(other) != recordId(user);
    });
}

bool isManager(const QJsonObject &user)
{
    return user.value(QStringLiteral("statut")).toInt() >= 3 || isAdmin(user);
}

QJsonObject personRef(const QJsonObject &user)
{
    return {{QStringLiteral("id"), user.value(QStringLiteral("id"))},
            {QStringLiteral("nom"), user.value(QStringLiteral("nom"))},
            {QStringLiteral("prenoms"), user.value(QStringLiteral("prenoms"))},
            {QStringLiteral("avatar"), user.value(QStringLiteral("avatar"))}};
}

QJsonValue currentRef(const RecordStore &store, const QJsonValue &reference)
{
    if (!reference.isObject())
        return reference;
    QJsonObject person = reference.toObject();
    const auto account = store.find(table, person.value(QStringLiteral("id")).toInteger());
    if (!account)
        return reference;
    for (auto key = person.begin(); key != person.end(); ++key) {
        const auto now = account->constFind(key.key());
        if (now != account->constEnd())
            key.value() = now.value();
    }
    return person;
}

QJsonArray currentRefs(const RecordStore &store, const QJsonArray &references)
{
    QJsonArray people;
    for (const QJsonValue &reference : references)
        people.append(currentRef(store, reference));
    return people;
}

QJsonObject ownerNow(const RecordStore &store, const QJsonObject &record)
{
    const auto owner = record.constFind(QStringLiteral("owner"));
    if (owner == record.constEnd())
        return {};
    return {{QStringLiteral("owner"), currentRef(store, owner.value())}};
}

} // namespace kelza::devserver::users
