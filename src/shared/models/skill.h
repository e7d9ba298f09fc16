#pragma once

#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

namespace kelza {

// One skill evaluation of a player. Read leniently; never written back.
struct Skill
{
    qint64 id = 0;
    std::optional<qint64> idUtilisateur;
    // The activity at which the skill was evaluated.
    std::optional<qint64> idActivite;
    // A skill name of the taxonomy ("Précision de tir").
    QString performance;
    // 0 to 100 by convention; not enforced.
    double valeur = 0.0;
    // A group label of the taxonomy ("OFF (Offensive)"); its code before the first
    // blank names a radar axis.
    std::optional<QString> categorie;
    // "Techniques" or "Physiques".
    std::optional<QString> type;
    std::optional<QString> createdAt;

    static Skill fromJson(const boost::json::object &json);

    bool operator==(const Skill &) const = default;
};

} // namespace kelza
