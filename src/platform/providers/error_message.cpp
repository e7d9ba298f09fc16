#include "platform/providers/error_message.h"

#include <utility>
#include <vector>

namespace kelza {

namespace {

std::vector<detail::ErrorDescriber> &describers()
{
    static std::vector<detail::ErrorDescriber> registered;
    return registered;
}

} // namespace

void detail::addErrorDescriber(ErrorDescriber describer)
{
    describers().push_back(std::move(describer));
}

std::optional<QString> registeredErrorMessage(const std::exception_ptr &error)
{
    if (!error)
        return std::nullopt;
    for (const auto &describe : describers()) {
        if (auto message = describe(error))
            return message;
    }
    return std::nullopt;
}

QString errorMessageOf(const std::exception_ptr &error)
{
    if (!error)
        return {};
    return registeredErrorMessage(error).value_or(QStringLiteral("Une erreur est survenue."));
}

} // namespace kelza
