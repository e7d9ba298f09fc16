#pragma once

#include <stdexcept>
#include <string>

namespace kelza::json {

// Thrown by the strict readers when a value is missing, null where a value is
// required, of another JSON type, or a number that does not fit. It is not a
// Failure: repositories let it pass. Its text names the key and the JSON types
// only, never the value itself, so it may be logged.
class JsonTypeError : public std::runtime_error
{
public:
    explicit JsonTypeError(const std::string &what)
        : std::runtime_error(what)
    { }
};

// Thrown when a text is not valid JSON. Its text never quotes the input.
class JsonParseError : public std::runtime_error
{
public:
    explicit JsonParseError(const std::string &what)
        : std::runtime_error(what)
    { }
};

} // namespace kelza::json
