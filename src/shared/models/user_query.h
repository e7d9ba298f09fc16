#pragma once

#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace kelza {

// The key of one page of the users list. Equal queries name the same page: a screen
// rebuilt with unchanged filters reuses the page it already loaded.
struct UserQuery
{
    // As typed; the request sends it trimmed, and not at all when blank.
    QString search;
    // None or empty: no filter.
    std::optional<QString> genre;
    std::optional<QString> poste;
    std::optional<QString> categorie;
    // From 1.
    qint64 page = 1;

    friend bool operator==(const UserQuery &, const UserQuery &) = default;
};

inline size_t qHash(const UserQuery &query, size_t seed = 0) noexcept
{
    const auto hashOf = [](const std::optional<QString> &text) { return text ? qHash(*text) + 1 : size_t(0); };
    return qHashMulti(seed, query.search, hashOf(query.genre), hashOf(query.poste), hashOf(query.categorie),
                      query.page);
}

} // namespace kelza

template<>
struct std::hash<kelza::UserQuery>
{
    size_t operator()(const kelza::UserQuery &query) const noexcept { return kelza::qHash(query); }
};
