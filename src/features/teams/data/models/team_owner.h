#pragma once

#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

namespace kelza {

// The owner (manager) reference inside a team.
struct TeamOwner
{
    qint64 id = 0;
    std::optional<QString> nom;
    std::optional<QString> prenoms;
    std::optional<QString> avatar;
    std::optional<QString> email;

    static TeamOwner fromJson(const boost::json::object &json);
    // "id", "nom", "prenoms", "avatar", "email"; absent texts as null.
    boost::json::object toJson() const;

    // nom then prenoms; "" when both are missing.
    QString fullName() const;

    bool operator==(const TeamOwner &) const = default;
};

} // namespace kelza
