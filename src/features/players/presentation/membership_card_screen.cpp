#include "features/players/presentation/membership_card_screen.h"

#include "features/auth/application/auth_providers.h"
#include "features/players/application/players_providers.h"
#include "features/players/presentation/signed_in_member.h"
#include "features/players/presentation/widgets/flip_card.h"
#include "features/players/presentation/widgets/membership_card.h"
#include "features/players/presentation/widgets/pending_part.h"
#include "platform/media/network_image_loader.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/card_parts.h"

#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kMembershipCardPlaceholder = 260; // kit: allow the height of the card's placeholder

QString turnText(bool flipped)
{
    return flipped ? QStringLiteral("Voir le recto") : QStringLiteral("Voir le verso");
}

} // namespace

MembershipCardScreen::MembershipCardScreen(ProviderContainer &container, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_imageLoader(container.read(networkImageLoaderProvider))
{
    auto *holder = new QWidget;
    m_slot = new QVBoxLayout(holder);
    m_slot->setContentsMargins(0, 0, 0, 0);
    m_slot->setSpacing(0);
    setTitle(QStringLiteral("Carte de membre"));
    setMaxWidth(kMaxWidth);
    addSection(holder);

    // Until the stored sign-in is confirmed, nobody's card is asked for.
    render();
    m_auth =
        container.listen(this, authNotifierProvider, [this](const AuthStatePtr &state) { followSignedInUser(state); });
    followSignedInUser(m_auth.read());
}

void MembershipCardScreen::followSignedInUser(const AuthStatePtr &state)
{
    const std::optional<qint64> memberId = signedInMemberId(state);
    if (!memberId || (m_user.isActive() && *memberId == m_memberId))
        return;
    m_memberId = *memberId;
    watch();
}

void MembershipCardScreen::watch()
{
    m_user =
        m_container.listen(this, userDetailProvider(m_memberId), [this](const AsyncValue<PlayerUser> &) { render(); });
    render();
}

void MembershipCardScreen::setFlipped(bool flipped)
{
    m_flipped = flipped;
    if (m_turnButton)
        m_turnButton->setText(turnText(flipped));
}

void MembershipCardScreen::render()
{
    const AsyncValue<PlayerUser> user = m_user.isActive() ? m_user.read() : AsyncValue<PlayerUser>();
    // The card shown stays as it is (and keeps its side) while an equal record reloads.
    if (user.hasValue() && m_card && m_shownUser == user.value())
        return;
    clearLayout(m_slot);
    m_card = nullptr;
    m_turnButton = nullptr;
    m_shownUser.reset();
    if (!user.hasValue()) {
        const qint64 memberId = m_memberId;
        m_slot->addWidget(pendingPart(user.error(), kMembershipCardPlaceholder,
                                      [this, memberId] { m_container.invalidate(userDetailProvider(memberId)); }));
        return;
    }
    m_shownUser = user.value();
    auto *front = new MembershipCardFront(user.value(), m_memberId, m_imageLoader.get());
    auto *back = new MembershipCardBack(user.value(), m_memberId, m_imageLoader.get());
    m_card = new FlipCard(front, back, membership_card::kAspectRatio);
    m_card->setAccessibleName(QStringLiteral("Carte de membre"));
    m_card->showSide(m_flipped);
    connect(m_card, &FlipCard::flippedChanged, this, &MembershipCardScreen::setFlipped);
    m_slot->addWidget(m_card);

    m_turnButton = new ui::Button(ui::Button::Kind::Text, turnText(m_flipped));
    m_turnButton->setObjectName(QStringLiteral("turnButton"));
    m_turnButton->setIconName(QStringLiteral("flip"));
    FlipCard *card = m_card;
    connect(m_turnButton, &QPushButton::clicked, card, [card] { card->toggle(); });
    m_slot->addWidget(m_turnButton, 0, Qt::AlignHCenter);
    m_slot->addSpacing(AppSpacing::xs);
    auto *hint =
        new ui::Label(QStringLiteral("Présentez cette carte pour justifier de votre appartenance à votre équipe."),
                      [](const ui::ThemeData &t) { return t.textTheme.bodySmall; });
    hint->setObjectName(QStringLiteral("cardHint"));
    hint->setAlignment(Qt::AlignHCenter);
    hint->setWordWrap(true);
    m_slot->addWidget(hint);
}

} // namespace kelza
