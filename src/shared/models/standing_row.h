#pragma once

#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

namespace kelza {

// One team's line of a standings table, as the server computes and orders it: read with the
// competition answers, shown by the standings table of the match widgets.
struct StandingRow
{
    qint64 id = 0;
    QString nom;
    std::optional<QString> logo;
    qint64 matchsJoues = 0;
    qint64 nbMatchs = 0;
    qint64 victoire = 0;
    qint64 nul = 0;
    qint64 defaite = 0;
    qint64 butsPour = 0;
    qint64 butsContre = 0;
    qint64 differenceButs = 0;
    qint64 points = 0;
    // Percent of the team's matches played.
    double progression = 0;

    // Read leniently with the other competition answers (competition_overview.cpp).
    static StandingRow fromJson(const boost::json::object &json);

    bool operator==(const StandingRow &) const = default;
};

} // namespace kelza
