#pragma once

#include <QHashFunctions>
#include <QString>
#include <QtGlobal>

#include <functional>

namespace kelza {

// What can be followed: the server's name of the thing's table ("equipes",
// "utilisateurs", "competitions", "matchs") and the record's id.
struct FollowKey
{
    QString tables;
    qint64 id = 0;

    friend bool operator==(const FollowKey &, const FollowKey &) = default;
};

inline size_t qHash(const FollowKey &key, size_t seed = 0) noexcept
{
    return qHashMulti(seed, key.tables, key.id);
}

} // namespace kelza

template<>
struct std::hash<kelza::FollowKey>
{
    size_t operator()(const kelza::FollowKey &key) const noexcept { return kelza::qHash(key); }
};
