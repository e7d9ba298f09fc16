#include "core/follow/follow_status.h"

#include "platform/json/json_reader.h"

#include <boost/json/object.hpp>

namespace kelza {

FollowStatus FollowStatus::fromJson(const boost::json::object &json)
{
    FollowStatus status;
    const auto following = json.find("following");
    status.following = following != json.end() && following->value().is_bool() && following->value().get_bool();
    status.followersCount = json::readOptionalInt(json, "followers_count").value_or(0);
    return status;
}

} // namespace kelza
