#include "support/recorded_request.h"

#include "platform/json/json_codec.h"

namespace kelza::test {

boost::json::value RecordedRequest::jsonBody() const
{
    return kelza::json::parseJson(body);
}

} // namespace kelza::test
