/*
 * Lays out one side of a proposed match as a single row whose avatar and name both come from the
 * same optional team, so a side without a team keeps the same shape.
 */
#include "features/propositions/presentation/proposition_side.h"

#include "core/constants/app_theme.h"
#include "shared/utils/media_url.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/elided_label.h"

#include <QHBoxLayout>

namespace kelza {

namespace {

constexpr int kPropositionLogoSize = AppAvatarSize::md;

} // namespace

PropositionSide::PropositionSide(media::NetworkImageLoader *loader, const std::optional<MatchTeamRef> &team,
                                 QWidget *parent)
    : QWidget(parent)
{
    // Without a team the avatar gets this same empty name and no picture, and `team` is not
    // dereferenced.
    const QString name = team ? team->nom : QString();
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::xs);
    row->addWidget(new AppAvatar(loader, team ? mediaUrl(team->logo) : std::nullopt, name, kPropositionLogoSize, true));
    auto *label = new ElidedLabel(name, [](const ui::ThemeData &t) { return t.textTheme.titleSmall; });
    label->setObjectName(QStringLiteral("sideName"));
    row->addWidget(label, 1);
}

} // namespace kelza
