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

QString errorMessageOf(const std::exception_ptr &error)
{
    if (!error)
        return {};
    for (const auto &describe : describers()) {
        if (auto message = describe(error))
            return *message;
    }
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &exception) {
        return QString::fromUtf8(exception.what());
    } catch (...) {
        return QStringLiteral("Une erreur est survenue.");
    }
}

} // namespace kelza
