/*
 * Builds the server's JSON for activity 5, its participants and its tasks. Finished participants
 * go into detailJson and finished tasks into listJson. Texts are inserted without escaping, so
 * they must already be valid inside JSON.
 */
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <optional>

namespace kelza::test {

// A participant as the server writes it; `presence` is the pivot's statut, none without pivot.
inline QByteArray participantJson(qint64 id, const QString &name, std::optional<int> presence = std::nullopt)
{
    // Without a presence the pivot is null, which is not the same as a pivot with statut 0.
    const QString pivot = presence
        ? QStringLiteral(R"({"id_activite": 5, "id_utilisateur": %1, "statut": %2})").arg(id).arg(*presence)
        : QStringLiteral("null");
    // Name and pivot are replaced in one call, so a "%3" within the name is not taken for the
    // place of the pivot.
    return QStringLiteral(R"({"id": %1, "nom": "%2", "prenoms": "Awa", "avatar": null, "pivot": %3})")
        .arg(id)
        .arg(name, pivot)
        .toUtf8();
}

// Activity 5 organised by user 7, with `extra` keys ("\"lieu\": \"Stade\"") and participants.
inline QByteArray detailJson(int statut, const QList<QByteArray> &participants = {}, const QByteArray &extra = {})
{
    // A comma goes before each participant but the first, so no participant gives [].
    QByteArray list;
    for (const QByteArray &participant : participants)
        list += (list.isEmpty() ? "" : ",") + participant;
    // The extra members come without a leading comma, which is added here.
    return R"({"id": 5, "id_utilisateur": 7, "titre": "Séance vidéo", "statut": )" + QByteArray::number(statut) +
        R"(, "date": "2026-03-07", "heure": "17:30:00", "participants": [)" + list + "]" +
        (extra.isEmpty() ? QByteArray() : ", " + extra) + "}";
}

// A task of activity 5 assigned to `assignee`.
inline QByteArray taskJson(qint64 id, qint64 assignee, int statut, const QByteArray &owner = "null")
{
    return R"({"id": )" + QByteArray::number(id) + R"(, "id_utilisateur": )" + QByteArray::number(assignee) +
        R"(, "id_activite": 5, "id_equipe": null, "tache": "Ranger le matériel", "statut": )" +
        QByteArray::number(statut) + R"(, "created_at": "2026-03-01T10:00:00Z", "owner": )" + owner + "}";
}

inline QByteArray listJson(const QList<QByteArray> &items)
{
    QByteArray joined;
    for (const QByteArray &item : items)
        joined += (joined.isEmpty() ? "" : ",") + item;
    return R"({"data": [)" + joined + "]}";
}

} // namespace kelza::test
