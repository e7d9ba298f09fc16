#pragma once

// Matches, teams and competitions as the server sends them, for the match screens' tests.

#include <QByteArray>
#include <QString>

namespace kelza::test {

// A match between the clubs 10 and 20 (no date when `date` is empty).
inline QByteArray matchJson(qint64 id, qint64 statut, const QByteArray &date, const QByteArray &extra = {})
{
    QByteArray json = "{\"id\":" + QByteArray::number(id) +
        ",\"id_utilisateur\":2,\"id_equipe_domicile\":10,\"id_equipe_exterieur\":20,\"statut\":" +
        QByteArray::number(statut);
    if (!date.isEmpty())
        json += ",\"date_debut\":\"" + date + "\"";
    if (!extra.isEmpty())
        json += "," + extra;
    return json + "}";
}

// The list answer holding `items` (JSON objects, comma separated).
inline QByteArray dataPage(const QByteArray &items)
{
    return "{\"data\":[" + items + "],\"current_page\":1,\"last_page\":1,\"total\":0}";
}

// A team or a competition as the cache holds it: an id, its owner and its name.
inline QByteArray ownedJson(qint64 id, const QString &nom, qint64 owner)
{
    return "{\"id\":" + QByteArray::number(id) + ",\"id_utilisateur\":" + QByteArray::number(owner) + ",\"nom\":\"" +
        nom.toUtf8() + "\"}";
}

} // namespace kelza::test
