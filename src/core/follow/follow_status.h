#pragma once

#include <QtGlobal>

#include <boost/json/fwd.hpp>

namespace kelza {

// Whether the current user follows a thing, and how many users follow it.
struct FollowStatus
{
    bool following = false;
    qint64 followersCount = 0;

    // "following" counts only when it is the JSON value true; a missing or null
    // "followers_count" is 0, a number is truncated, any other type throws JsonTypeError.
    static FollowStatus fromJson(const boost::json::object &json);

    friend bool operator==(const FollowStatus &, const FollowStatus &) = default;
};

} // namespace kelza
