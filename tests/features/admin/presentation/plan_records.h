#pragma once

#include <QByteArray>
#include <QList>

namespace kelza::test {

// A plan as the server sends it; `description` and `image` are JSON values ("null" leaves none).
inline QByteArray planRecord(qint64 id, const QByteArray &nom, const QByteArray &prix, qint64 statut,
                             const QByteArray &description = "null", const QByteArray &image = "null")
{
    return R"({"id": )" + QByteArray::number(id) + R"(, "nom": ")" + nom + R"(", "prix": )" + prix +
        R"(, "description": )" + description + R"(, "image": )" + image + R"(, "statut": )" +
        QByteArray::number(statut) + R"(, "created_at": "2026-01-05T10:00:00Z", "updated_at": "2026-01-05T10:00:00Z"})";
}

inline QByteArray planList(const QList<QByteArray> &plans)
{
    QByteArray list = "[";
    for (const QByteArray &plan : plans)
        list += (list.size() > 1 ? "," : "") + plan;
    return list + "]";
}

// An active plan with a description, a free one without, one of status 0 and one of status 2.
inline QByteArray demoPlans()
{
    return planList({planRecord(2, "Club", "15000", 1, R"("Toutes les équipes d'un club.")"),
                     planRecord(3, "Découverte", "0", 1, R"("")"), planRecord(5, "Ligue", "120000", 0),
                     planRecord(6, "Saison 2025", "999.5", 2, R"("Formule de l'ancienne saison.")")});
}

} // namespace kelza::test
