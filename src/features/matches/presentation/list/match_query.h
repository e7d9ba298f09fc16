#pragma once

#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace kelza {

// The filters of the match list as one value: the key of one list request, two queries
// being equal when their six values are.
struct MatchQuery
{
    // A match statut (0 to come, 1 live, 2 cancelled, 3 finished); none: every status.
    std::optional<qint64> status;
    std::optional<qint64> competitionId;
    std::optional<QString> categorie;
    std::optional<QString> genre;
    // The search applied (submitted and trimmed), "" when none.
    QString nom;
    // Only the signed-in user's matches.
    bool mine = false;

    friend bool operator==(const MatchQuery &, const MatchQuery &) = default;
};

inline size_t qHash(const MatchQuery &query, size_t seed = 0) noexcept
{
    return qHashMulti(seed, query.status.value_or(-1), query.status.has_value(), query.competitionId.value_or(-1),
                      query.competitionId.has_value(), query.categorie.value_or(QString()), query.categorie.has_value(),
                      query.genre.value_or(QString()), query.genre.has_value(), query.nom, query.mine);
}

} // namespace kelza

template<>
struct std::hash<kelza::MatchQuery>
{
    size_t operator()(const kelza::MatchQuery &query) const noexcept { return kelza::qHash(query); }
};
