#pragma once

#include "platform/providers/providers.h"

#include <QList>

#include <functional>

class QWidget;

namespace kelza {

namespace ui {
class Page;
}

// What the own profile needs of the features above it: the application gives it
// (app/feature_links.h), so that the account feature knows nothing of their screens.
struct ProfileLinks
{
    // The profile body of a user with the page's own cards and hero actions: a page without
    // a title.
    std::function<ui::Page *(ProviderContainer &container, qint64 userId, const QList<QWidget *> &extraCards,
                             const QList<QWidget *> &heroActions)>
        body;
    // The menu of the pages the navigation has no room for.
    std::function<QWidget *(ProviderContainer &container)> moreMenu;
};

// Given by the application before the first read; reading it ungiven is a wiring fault
// (std::logic_error).
extern const Provider<ProfileLinks> profileLinksProvider;

} // namespace kelza
