#pragma once

#include "features/auth/application/auth_state.h"
#include "features/home/presentation/more_menu_groups.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"

#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace kelza {

class MenuGrid;
class ProviderContainer;

namespace ui {
class Button;
class Card;
} // namespace ui

// Everything of the navigation that the bottom bar leaves out, as sections of tiles,
// with the signed-in user's card on top. Tiles push their page above the menu.
class MoreMenuScreen : public QWidget
{
    Q_OBJECT

public:
    explicit MoreMenuScreen(ProviderContainer &container, QWidget *parent = nullptr);

    const QList<MenuGroup> &groups() const { return m_groups; }
    QList<MenuGrid *> grids() const { return m_grids; }
    // Null while nobody is signed in.
    ui::Card *userCard() const { return m_userCard; }

protected:
    void showEvent(QShowEvent *event) override;

private:
    void render();
    void open(const QString &path);

    ProviderContainer &m_container;
    ProviderSubscription<AuthStatePtr> m_auth;
    ProviderSubscription<AsyncValue<int>> m_unread;
    ui::Button *m_back;
    QWidget *m_title;
    QWidget *m_body;
    QVBoxLayout *m_bodyLayout;
    QList<MenuGroup> m_groups;
    QList<MenuGrid *> m_grids;
    ui::Card *m_userCard = nullptr;
};

} // namespace kelza
