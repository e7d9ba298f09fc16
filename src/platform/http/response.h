#pragma once

#include <boost/json/value.hpp>

namespace kelza::http {

// An answer of the server: its HTTP status and its decoded body. A JSON body
// arrives decoded; any other text arrives as a JSON string; an empty body as null.
struct Response
{
    int statusCode = 0;
    boost::json::value data;
};

} // namespace kelza::http
