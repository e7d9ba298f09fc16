#pragma once

#include "shared/models/person_ref.h"

#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>
#include <variant>

// A performance recorded for a player during an activity. Read strictly, like the
// activity, except its value, which is read leniently.
namespace kelza {

// A number as it was sent: an integer or a real.
using ReportNumber = std::variant<qint64, double>;

struct ActivityReport
{
    qint64 id = 0;
    // The player the report is about.
    qint64 idUtilisateur = 0;
    // The measured performance's name.
    QString performance;
    // A JSON number as it is; any other value read from its text ("12.5" gives 12.5);
    // none when that is no finite number.
    std::optional<ReportNumber> valeur;
    std::optional<QString> categorie;
    std::optional<QString> type;
    std::optional<QString> createdAt;
    std::optional<PersonRef> user;

    static ActivityReport fromJson(const boost::json::object &json);
    // The eight keys in order; the value as the number held, or null.
    boost::json::object toJson() const;

    // "—" without a value; a whole value as an integer ("12" for 12.0); otherwise one
    // decimal, the nearest, an exact half away from zero ("7.4" for 7.36).
    QString valueLabel() const;

    bool operator==(const ActivityReport &) const = default;
};

} // namespace kelza
