#pragma once

#include "features/auth/application/auth_state.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>

#include <memory>

namespace kelza {

class ProviderContainer;

namespace ui {
class AsyncView;
} // namespace ui

// The signed-in user's own profile on "/profile": the profile body with an edit button and
// a card of shortcuts to the personal pages, the settings and the sign-out, titled "Mon profil"
// with the settings and the body's refresh in its top bar. Another user signed in builds the
// body again.
class ProfileScreen : public ui::Page
{
    Q_OBJECT

public:
    explicit ProfileScreen(ProviderContainer &container, QWidget *parent = nullptr);

private:
    void render();
    QWidget *shortcuts();
    void editProfile();

    static QCoro::Task<> editAndReload(ProviderContainer *container, qint64 userId, QWidget *page);

    ProviderSubscription<AuthStatePtr> m_auth;
    qint64 m_shownUser = -2;
    ui::AsyncView *m_view;
    QPointer<QWidget> m_refreshButton;
};

} // namespace kelza
