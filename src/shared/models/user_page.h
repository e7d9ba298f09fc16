#pragma once

#include "shared/models/player_user.h"

#include <QList>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

namespace kelza {

// One page of the users list.
struct UserPage
{
    QList<PlayerUser> data;
    qint64 currentPage = 1;
    qint64 lastPage = 1;
    qint64 total = 0;

    // "data", when present, must be a list of objects (else json::JsonTypeError).
    static UserPage fromJson(const boost::json::object &json);

    bool operator==(const UserPage &) const = default;
};

} // namespace kelza
