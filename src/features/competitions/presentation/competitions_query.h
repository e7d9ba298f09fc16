#pragma once

#include "features/competitions/data/competition_extras_repository.h"

#include <QHashFunctions>
#include <QString>

#include <functional>
#include <optional>

namespace kelza {

// The filters of the competitions list as one value: the key of the list's request, two
// queries being equal when their five values are.
struct CompQuery
{
    std::optional<qint64> statut;
    std::optional<QString> categorie;
    std::optional<QString> genre;
    // The search applied (submitted and trimmed), "" when none.
    QString nom;
    bool mine = false;

    // The same values as the repository's filter; empty texts are left out of the request.
    CompetitionListFilter filter() const { return {statut, categorie, genre, nom, mine}; }

    friend bool operator==(const CompQuery &, const CompQuery &) = default;
};

inline size_t qHash(const CompQuery &query, size_t seed = 0) noexcept
{
    return qHashMulti(seed, query.statut.value_or(-1), query.statut.has_value(), query.categorie.value_or(QString()),
                      query.categorie.has_value(), query.genre.value_or(QString()), query.genre.has_value(), query.nom,
                      query.mine);
}

} // namespace kelza

template<>
struct std::hash<kelza::CompQuery>
{
    size_t operator()(const kelza::CompQuery &query) const noexcept { return kelza::qHash(query); }
};
