#pragma once

#include <QString>

class QHBoxLayout;
class QWidget;

namespace kelza {

class ProviderContainer;

// The top bar of a teams page: the back arrow (shown when the page can be closed) and the
// title; the page may add its actions at the end.
QHBoxLayout *pageBar(ProviderContainer &container, QWidget *page, const QString &title);

} // namespace kelza
