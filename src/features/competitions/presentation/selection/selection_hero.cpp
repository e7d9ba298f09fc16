/*
 * Builds the header of a team's selection and reduces a selection to the fields that header
 * depends on. create() draws the logo, name, subtitle and badges from one TeamSelectionInfo, while
 * shownOf() copies just those fields into an otherwise default value meant for comparison. The two
 * go together: a field drawn by create() but not copied by shownOf() would change without the
 * comparison noticing, and an old header would stay on screen.
 */
#include "features/competitions/presentation/selection/selection_hero.h"

#include "core/constants/app_theme.h"
#include "platform/ui/color_math.h"
#include "platform/ui/tokens.h"
#include "platform/ui/wrap_layout.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/hero_header.h"
#include "shared/widgets/label_badge.h"
#include "shared/widgets/status_badge.h"

namespace kelza::selection_hero {

namespace {

constexpr int kSelectionLogoSize = AppAvatarSize::header;
constexpr int kClosedAlpha = 179; // 70 %

// Both states make the same type of badge, so the object name is set once after the choice.
// Colours are given as functions of the theme, not as fixed values.
QWidget *selectionBadges(const TeamSelectionInfo &info)
{
    auto *row = new QWidget;
    auto *wrap = new ui::WrapLayout(AppSpacing::xs, AppSpacing::xs, row);
    wrap->setContentsMargins(0, 0, 0, 0);
    auto *competition = new LabelBadge(
        info.competitionName, [](const ui::ThemeData &t) { return t.brand.onGradient; }, QStringLiteral("emoji_events"),
        true);
    competition->setObjectName(QStringLiteral("competitionBadge"));
    wrap->addWidget(competition);
    auto *state = info.selectionOpen
        ? new StatusBadge(
              QStringLiteral("Sélection ouverte"), [](const ui::ThemeData &t) { return t.brand.accent; },
              QStringLiteral("lock_open"))
        : new StatusBadge(
              QStringLiteral("Sélection fermée"),
              [](const ui::ThemeData &t) { return ui::withAlpha(t.brand.onGradient, kClosedAlpha); },
              QStringLiteral("lock"));
    state->setObjectName(QStringLiteral("selectionState"));
    wrap->addWidget(state);
    return row;
}

} // namespace

QString subtitle(const TeamSelectionInfo &info)
{
    if (info.teamLieu)
        return QStringLiteral("Adresse : ") + *info.teamLieu;
    // The competition's name then appears twice in the header, here and in its badge.
    return info.competitionName;
}

TeamSelectionInfo shownOf(const TeamSelectionInfo &info)
{
    // Fields left out, such as the manager's, keep their defaults, so a change in them leaves this
    // value equal.
    TeamSelectionInfo shown;
    shown.teamName = info.teamName;
    shown.teamLogo = info.teamLogo;
    shown.teamLieu = info.teamLieu;
    shown.competitionName = info.competitionName;
    shown.selectionOpen = info.selectionOpen;
    return shown;
}

QWidget *create(media::NetworkImageLoader *loader, const TeamSelectionInfo &info)
{
    auto *logo = new AppAvatar(loader, info.teamLogo, info.teamName, kSelectionLogoSize);
    auto *header = new HeroHeader(info.teamName, subtitle(info), logo, {}, selectionBadges(info));
    header->setObjectName(QStringLiteral("selectionHeader"));
    return header;
}

} // namespace kelza::selection_hero
