#pragma once

#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace kelza {

// The text a user reads for an error held by an AsyncValue: the message of a registered error
// type, otherwise "Une erreur est survenue.". Empty for no error. The text of any other
// exception (a class name, a request, a key) is a developer's and is never shown.
QString errorMessageOf(const std::exception_ptr &error);
// The message of a registered error type; none for any other error.
std::optional<QString> registeredErrorMessage(const std::exception_ptr &error);

namespace detail {
using ErrorDescriber = std::function<std::optional<QString>(const std::exception_ptr &)>;
void addErrorDescriber(ErrorDescriber describer);
} // namespace detail

// Teaches errorMessageOf an error type whose message is fit for a user, once, next to the
// type's definition (or next to the type that gives its message):
//   [[maybe_unused]] const bool failureDescribed = registerErrorMessage<Failure>(&Failure::message);
template<typename E, typename Message>
bool registerErrorMessage(Message message)
{
    detail::addErrorDescriber([message](const std::exception_ptr &error) -> std::optional<QString> {
        try {
            std::rethrow_exception(error);
        } catch (const E &described) {
            return QString(std::invoke(message, described));
        } catch (...) {
            return std::nullopt;
        }
    });
    return true;
}

} // namespace kelza
