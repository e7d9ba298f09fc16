#pragma once

#include <QString>
#include <QtGlobal>

#include <boost/json/object.hpp>

#include <optional>

namespace kelza {

// A plan as the users' plans page shows it, read leniently: a missing or unreadable id or price
// is 0, a missing name "", an empty description or picture none.
struct PlanInfo
{
    qint64 id = 0;
    QString nom;
    double prix = 0;
    std::optional<QString> description;
    std::optional<QString> image;

    static PlanInfo fromJson(const boost::json::object &object);

    bool operator==(const PlanInfo &) const = default;
};

// The monthly price as an amount of francs CFA.
QString priceLabel(const PlanInfo &plan);

} // namespace kelza
