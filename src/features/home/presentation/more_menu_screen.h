#pragma once

#include "features/auth/application/auth_state.h"
#include "features/home/presentation/more_menu_groups.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"

#include "platform/screen/page.h"

#include <QList>

class QVBoxLayout;

namespace kelza {

class MenuGrid;
class ProviderContainer;

namespace ui {
class Card;
} // namespace ui

// Everything of the navigation that the bottom bar leaves out, as sections of tiles,
// with the signed-in user's card on top. Tiles push their page above the menu.
class MoreMenuScreen : public ui::Page
{
    Q_OBJECT

public:
    explicit MoreMenuScreen(ProviderContainer &container, QWidget *parent = nullptr);

    const QList<MenuGroup> &groups() const { return m_groups; }
    QList<MenuGrid *> grids() const { return m_grids; }
    // Null while nobody is signed in.
    ui::Card *userCard() const { return m_userCard; }

private:
    void render();
    void open(const QString &path);

    ProviderSubscription<AuthStatePtr> m_auth;
    ProviderSubscription<AsyncValue<int>> m_unread;
    QWidget *m_body;
    QVBoxLayout *m_bodyLayout;
    QList<MenuGroup> m_groups;
    QList<MenuGrid *> m_grids;
    ui::Card *m_userCard = nullptr;
};

} // namespace kelza
