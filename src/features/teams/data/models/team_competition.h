#pragma once

#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

namespace kelza {

// A competition a team is registered in.
struct TeamCompetition
{
    qint64 id = 0;
    QString nom;
    std::optional<QString> photo;
    std::optional<QString> saison;
    std::optional<QString> categorie;
    qint64 statut = 1;

    static TeamCompetition fromJson(const boost::json::object &json);
    // "id", "nom", "photo", "saison", "categorie", "statut".
    boost::json::object toJson() const;

    bool operator==(const TeamCompetition &) const = default;
};

} // namespace kelza
