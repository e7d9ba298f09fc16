#pragma once

#include <QList>
#include <QString>

#include <exception>
#include <functional>
#include <optional>

namespace kelza {

// One field's refusal: the field's name as the server gives it, and the text a user reads.
struct FieldError
{
    QString field;
    QString message;

    friend bool operator==(const FieldError &, const FieldError &) = default;
};
using FieldErrors = QList<FieldError>;

// The refusals field by field of a registered error type, in the order the error gives them;
// empty for any other error.
FieldErrors fieldErrorsOf(const std::exception_ptr &error);

namespace detail {
using FieldErrorsReader = std::function<std::optional<FieldErrors>(const std::exception_ptr &)>;
void addFieldErrorsReader(FieldErrorsReader reader);
} // namespace detail

// Teaches fieldErrorsOf an error type that carries refusals field by field, once, next to its
// registerErrorMessage.
template<typename E, typename Errors>
bool registerFieldErrors(Errors errors)
{
    detail::addFieldErrorsReader([errors](const std::exception_ptr &error) -> std::optional<FieldErrors> {
        try {
            std::rethrow_exception(error);
        } catch (const E &described) {
            return FieldErrors(std::invoke(errors, described));
        } catch (...) {
            return std::nullopt;
        }
    });
    return true;
}

} // namespace kelza
