#pragma once

class QWidget;

namespace kelza {

// What the dashboard shows while its first figures load, in the shapes of the page: the
// title, the six count tiles in the columns of the count strip, then two cards across the width.
QWidget *dashboardSkeleton();

} // namespace kelza
