#pragma once

#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

namespace kelza {

// A person inside another record: a match event's player, a competition's organiser or
// follower, an activity's organiser, a task's assignee, a report's player. Read strictly
// (json::JsonTypeError): "id" is a required integer, the three texts are text or null.
struct PersonRef
{
    qint64 id = 0;
    std::optional<QString> nom;
    std::optional<QString> prenoms;
    std::optional<QString> avatar;

    static PersonRef fromJson(const boost::json::object &json);
    // "id", "nom", "prenoms", "avatar" in this order; absent texts as null.
    boost::json::object toJson() const;

    // prenoms then nom, an absent or empty part left out, untrimmed; "" when both are.
    QString fullName() const;

    bool operator==(const PersonRef &) const = default;
};

} // namespace kelza
