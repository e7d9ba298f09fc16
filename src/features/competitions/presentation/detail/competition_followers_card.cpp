#include "features/competitions/presentation/detail/competition_followers_card.h"

#include "features/competitions/application/competitions_providers.h"
#include "features/competitions/presentation/detail/competition_detail_rules.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/follow_button.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>

namespace kelza {

namespace {

constexpr qsizetype kShownAvatars = 5;
constexpr int kFollowerAvatarSize = AppAvatarSize::xl;
constexpr int kAvatarOverlap = 12; // kit: allow how far follower avatars overlap
constexpr qreal kAvatarBorder = 2;

// The avatars side by side, each over the right edge of the previous one.
QWidget *avatarStack(media::NetworkImageLoader *loader, const QList<GamePlayerRef> &followers)
{
    auto *stack = new QWidget;
    stack->setObjectName(QStringLiteral("followerAvatars"));
    const qsizetype count = std::min(kShownAvatars, followers.size());
    for (qsizetype index = 0; index < count; ++index) {
        const GamePlayerRef &follower = followers.at(index);
        auto *avatar = new AppAvatar(
            loader, follower.avatar, follower.fullName(), kFollowerAvatarSize, false,
            [](const ui::ThemeData &t) {
                return ui::BorderSide{t.colorScheme.surface, kAvatarBorder};
            },
            stack);
        avatar->setObjectName(QStringLiteral("followerAvatar"));
        avatar->setToolTip(follower.fullName());
        avatar->setGeometry(int(index) * (kFollowerAvatarSize - kAvatarOverlap), 0, kFollowerAvatarSize,
                            kFollowerAvatarSize);
    }
    const int stackWidth =
        count == 0 ? 0 : kFollowerAvatarSize + int(count - 1) * (kFollowerAvatarSize - kAvatarOverlap);
    stack->setFixedSize(stackWidth, kFollowerAvatarSize); // kit: allow the overlapping avatars' stack
    return stack;
}

// The avatars and the text after them.
QWidget *avatarRow(media::NetworkImageLoader *loader, const QList<GamePlayerRef> &followers)
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::xs);
    if (!followers.isEmpty())
        layout->addWidget(avatarStack(loader, followers));
    const QString more = competition_detail::moreFollowersText(followers.size());
    if (!more.isEmpty()) {
        auto *text = new ui::Label(more, [](const ui::ThemeData &t) {
            return t.textTheme.bodyMedium.withColor(t.colorScheme.onSurfaceVariant);
        });
        text->setObjectName(QStringLiteral("moreFollowers"));
        layout->addWidget(text);
    }
    layout->addStretch();
    return row;
}

} // namespace

CompetitionFollowersCard::Shown CompetitionFollowersCard::shownOf(const CompetitionOverview &overview,
                                                                  const Viewing &viewing)
{
    return {overview.competition.id, overview.competition.selection, overview.followers, viewing};
}

CompetitionFollowersCard::CompetitionFollowersCard(ProviderContainer &container, media::NetworkImageLoader *loader,
                                                   const Shown &shown, std::function<void()> toggleSelection)
    : SurfaceCard(content(container, loader, shown, std::move(toggleSelection)))
{
    setObjectName(QStringLiteral("followersCard"));
}

QWidget *CompetitionFollowersCard::content(ProviderContainer &container, media::NetworkImageLoader *loader,
                                           const Shown &shown, std::function<void()> toggleSelection)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::sm);
    column->addWidget(cardTitle(QStringLiteral("Suivie par")));
    column->addWidget(avatarRow(loader, shown.followers));

    auto *actions = new QHBoxLayout;
    actions->setSpacing(AppSpacing::xs);
    if (shown.viewing.signedIn) {
        auto *follow =
            new FollowButton(container, QStringLiteral("competitions"), shown.competitionId,
                             QStringLiteral("Suivre cette compétition"), QStringLiteral("Ne plus suivre"), false);
        // The followers above come with the competition: it loads again.
        follow->setAfterChange(
            [&container, id = shown.competitionId] { container.invalidate(competitionOverviewProvider(id)); });
        actions->addWidget(follow);
    }
    if (shown.viewing.owner) {
        const bool open = shown.selection != 0;
        auto *toggle =
            new ui::Button(ui::Button::Kind::Outlined,
                           open ? QStringLiteral("Fermer la sélection") : QStringLiteral("Ouvrir la sélection"));
        toggle->setObjectName(QStringLiteral("selectionToggle"));
        toggle->setIconName(open ? QStringLiteral("lock") : QStringLiteral("lock_open"));
        QObject::connect(toggle, &QPushButton::clicked, toggle, [run = std::move(toggleSelection)] {
            if (run)
                run();
        });
        actions->addWidget(toggle, 0, Qt::AlignTop);
    }
    actions->addStretch();
    column->addLayout(actions);
    column->addStretch();
    return inner;
}

} // namespace kelza
