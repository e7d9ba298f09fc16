#include "platform/providers/server_unreachable.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace kelza {

namespace {

std::vector<detail::UnreachableTest> &unreachableTests()
{
    static std::vector<detail::UnreachableTest> registered;
    return registered;
}

} // namespace

void detail::addUnreachableTest(UnreachableTest test)
{
    unreachableTests().push_back(std::move(test));
}

bool isServerUnreachable(const std::exception_ptr &error)
{
    if (!error)
        return false;
    const auto &tests = unreachableTests();
    return std::any_of(tests.cbegin(), tests.cend(), [&error](const auto &test) { return test(error); });
}

} // namespace kelza
