#pragma once

#include <functional>

namespace kelza {

class Router;

// How the shell and its menus reach the application's router when they navigate. It is
// looked up at that moment: the shell is built while the router builds its first page.
using RouterAccess = std::function<Router &()>;

} // namespace kelza
