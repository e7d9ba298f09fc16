#pragma once

#include <QHashFunctions>
#include <QtGlobal>

#include <functional>

namespace kelza {

// One registered team of one competition: the key of its players' selection.
struct TeamSelectionKey
{
    qint64 competitionId = 0;
    qint64 teamId = 0;

    friend bool operator==(const TeamSelectionKey &, const TeamSelectionKey &) = default;
};

inline size_t qHash(const TeamSelectionKey &key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.competitionId, key.teamId);
}

} // namespace kelza

template<>
struct std::hash<kelza::TeamSelectionKey>
{
    size_t operator()(const kelza::TeamSelectionKey &key) const noexcept { return kelza::qHash(key); }
};
