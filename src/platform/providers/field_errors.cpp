#include "platform/providers/field_errors.h"

#include <utility>
#include <vector>

namespace kelza {

namespace {

std::vector<detail::FieldErrorsReader> &readers()
{
    static std::vector<detail::FieldErrorsReader> registered;
    return registered;
}

} // namespace

void detail::addFieldErrorsReader(FieldErrorsReader reader)
{
    readers().push_back(std::move(reader));
}

FieldErrors fieldErrorsOf(const std::exception_ptr &error)
{
    if (!error)
        return {};
    for (const auto &read : readers()) {
        if (auto errors = read(error))
            return *errors;
    }
    return {};
}

} // namespace kelza
