#pragma once

#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

namespace kelza {

// A subscription plan as the administrators manage it. Read strictly (json::JsonTypeError for
// "id" or "nom" missing, or any value of another JSON type) except the price, which never
// fails.
struct Plan
{
    qint64 id = 0;
    QString nom;
    // A number as it is; a text, blanks around it allowed, parsed as a decimal real; 0 for
    // anything else, for a text that does not parse and for a value that is not finite.
    double prix = 0.0;
    std::optional<QString> description;
    // Media path or address of the picture.
    std::optional<QString> image;
    // 1 active, anything else inactive.
    qint64 statut = 1;
    std::optional<QString> createdAt;
    std::optional<QString> updatedAt;

    static Plan fromJson(const boost::json::object &json);
    // The eight keys in order, absent values as null, the price as a real.
    boost::json::object toJson() const;

    bool operator==(const Plan &) const = default;
};

} // namespace kelza
