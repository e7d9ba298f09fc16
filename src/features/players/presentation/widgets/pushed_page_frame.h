#pragma once

#include <QList>
#include <QString>

class QWidget;

namespace kelza {

class ProviderContainer;

// Lays out a page opened over another: a top bar with the back arrow (shown while the
// page can be closed), the title and `actions` at its end, above `body`, on the theme's
// page colour.
void layOutPushedPage(ProviderContainer &container, QWidget *page, const QString &title, QWidget *body,
                      const QList<QWidget *> &actions = {});

} // namespace kelza
