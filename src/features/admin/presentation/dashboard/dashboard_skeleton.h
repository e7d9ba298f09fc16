#pragma once

class QWidget;

namespace kelza {

// What the dashboard shows while its first figures load, in the shapes of the page: the
// title, the six count tiles flowing in rows, then two cards across the width.
QWidget *dashboardSkeleton();

} // namespace kelza
