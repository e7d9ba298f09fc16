#pragma once

#include "platform/routing/screen_route.h"

#include <QList>
#include <QStringList>

namespace kelza {

// The routes of the application as the features declare them, gathered in the order the
// router tries them. Each list picks its routes by path; every declared route is used once.

// Every path template the features declare, in no particular order.
QStringList declaredRoutePaths();

// The three sign-in pages, outside the shell.
const QList<ScreenRoute> &signInRoutes();
// The pages of the shell before the three named lists.
const QList<ScreenRoute> &mainRoutes();
// Teams, users, career, membership card and plans pages, after the main list.
const QList<ScreenRoute> &peopleRoutes();
// Rankings, proposals, match photos and competition resources, after the people pages.
const QList<ScreenRoute> &competitionRoutes();
// Group directory and details, group editing, password and contact changes: the last list.
const QList<ScreenRoute> &activityRoutes();

} // namespace kelza
