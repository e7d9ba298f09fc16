#pragma once

#include <exception>
#include <functional>

namespace kelza {

// Whether `error` says that the server could not be reached (no connection, no answer in
// time): what a screen shows for it is stale once the server answers again.
bool isServerUnreachable(const std::exception_ptr &error);

namespace detail {
using UnreachableTest = std::function<bool(const std::exception_ptr &)>;
void addUnreachableTest(UnreachableTest test);
} // namespace detail

// Teaches isServerUnreachable an error type, once, next to the type's definition:
//   [[maybe_unused]] const bool unreachableTold = registerServerUnreachable<Failure>(&Failure::isUnreachable);
template<typename E, typename Test>
bool registerServerUnreachable(Test test)
{
    detail::addUnreachableTest([test](const std::exception_ptr &error) {
        try {
            std::rethrow_exception(error);
        } catch (const E &told) {
            return bool(std::invoke(test, told));
        } catch (...) {
            return false;
        }
    });
    return true;
}

} // namespace kelza
