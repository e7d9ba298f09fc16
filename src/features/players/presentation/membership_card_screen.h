#pragma once

#include "features/auth/application/auth_state.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "platform/ui/tokens.h"
#include "shared/models/player_user.h"

#include <QWidget>

#include <memory>
#include <optional>

class QVBoxLayout;

namespace kelza {

class FlipCard;
class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

namespace ui {
class Button;
}

// "Carte de membre": the signed-in member's card (member 0 when nobody is signed in),
// front and back, turned over by a click on the card or on "Voir le verso" / "Voir le
// recto". The side shown is kept while the member's record reloads; the front shows each
// time the page opens.
class MembershipCardScreen : public ui::Page
{
    Q_OBJECT

public:
    static constexpr int kMaxWidth = AppBreakpoints::narrowPageMaxWidth;

    explicit MembershipCardScreen(ProviderContainer &container, QWidget *parent = nullptr);

    qint64 memberId() const { return m_memberId; }
    bool isFlipped() const { return m_flipped; }
    bool isLoading() const { return !m_user.isActive() || m_user.read().isLoading(); }
    // The card and the turn button while the record is shown, else null.
    FlipCard *card() const { return m_card; }
    ui::Button *turnButton() const { return m_turnButton; }

private:
    void followSignedInUser(const AuthStatePtr &state);
    void watch();
    void render();
    void setFlipped(bool flipped);

    ProviderContainer &m_container;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    qint64 m_memberId = 0;
    bool m_flipped = false;
    std::optional<PlayerUser> m_shownUser;

    ProviderSubscription<AuthStatePtr> m_auth;
    ProviderSubscription<AsyncValue<PlayerUser>> m_user;

    QVBoxLayout *m_slot;
    FlipCard *m_card = nullptr;
    ui::Button *m_turnButton = nullptr;
};

} // namespace kelza
