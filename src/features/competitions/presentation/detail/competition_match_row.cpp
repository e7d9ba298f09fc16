/*
 * Builds one pressable row for a match: a head line, the two teams about a score box, then the
 * buttons. The constructor lays out the whole row from the match it is given and nothing updates
 * it afterwards, so a changed match needs a new row. The match's status decides both the score
 * text and whether editing is offered. Pressing the row and pressing "Infos" run the same action.
 */
#include "features/competitions/presentation/detail/competition_match_row.h"

#include "features/competitions/presentation/detail/tab_action_button.h"
#include "features/matches/data/match_date_text.h"
#include "platform/ui/label.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/match_status_badge.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kMatchRowLogoSize = AppAvatarSize::md;

ui::TextStylePicker teamStyle()
{
    return [](const ui::ThemeData &t) { return t.textTheme.titleSmall.withColor(t.colorScheme.onSurface); };
}

// The team's name and logo, the logo against the score box; "?" when there is no team.
QWidget *teamSide(media::NetworkImageLoader *loader, const std::optional<MatchTeamRef> &team, bool home,
                  const QString &name)
{
    // Without a team the name label stays empty; the "?" goes only to the avatar.
    auto *side = new QWidget;
    side->setObjectName(name);
    auto *row = new QHBoxLayout(side);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::xs);
    auto *label = new ElidedLabel(team ? team->nom : QString(), teamStyle());
    label->setObjectName(QStringLiteral("teamName"));
    label->setAlignment((home ? Qt::AlignRight : Qt::AlignLeft) | Qt::AlignVCenter);
    auto *logo = new AppAvatar(loader, team ? team->logo : std::nullopt, team ? team->nom : QStringLiteral("?"),
                               kMatchRowLogoSize, true);
    // The two sides mirror each other, name then logo at home and logo then name away, so both
    // logos end up next to the score box. The name takes the spare width.
    if (home) {
        row->addWidget(label, 1);
        row->addWidget(logo);
    } else {
        row->addWidget(logo);
        row->addWidget(label, 1);
    }
    return side;
}

ui::Button *matchRowButton(const QString &name, const QString &text, std::function<void()> run)
{
    return tabActionButton(ui::Button::Kind::Text, name, text, {}, std::move(run));
}

} // namespace

CompetitionMatchRow::CompetitionMatchRow(media::NetworkImageLoader *loader, const MatchGame &match, Actions actions,
                                         QWidget *parent)
    : ui::PressableRow(parent)
{
    setObjectName(QStringLiteral("competitionMatch"));
    setAccessibleName(QStringLiteral("Match n° %1").arg(match.id));
    auto *column = new QVBoxLayout;
    column->setContentsMargins(AppSpacing::sm, AppSpacing::xs, AppSpacing::sm, AppSpacing::xs);
    column->setSpacing(AppSpacing::xs);

    auto *head = new QHBoxLayout;
    auto *number = new ui::Label(QStringLiteral("n° %1").arg(match.id), [](const ui::ThemeData &t) {
        return t.textTheme.labelLarge.withColor(t.colorScheme.onSurface);
    });
    number->setObjectName(QStringLiteral("matchNumber"));
    head->addWidget(number);
    auto *when =
        new ElidedLabel(match_widgets::formatDateTimeFr(match.dateDebut, match.heureDebut), [](const ui::ThemeData &t) {
            return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant);
        });
    when->setObjectName(QStringLiteral("matchWhen"));
    head->addWidget(when, 1);
    head->addWidget(new MatchStatusBadge(match.statut));
    column->addLayout(head);

    auto *teams = new QHBoxLayout;
    teams->setSpacing(AppSpacing::sm);
    teams->addWidget(teamSide(loader, match.homeTeam, true, QStringLiteral("homeTeam")), 1);
    // Status 0 shows "VS" in place of goals. Any other status shows the goals, home first, so 2
    // and 1 give "2 - 1"; a cancelled match (status 2) is no exception.
    const QString score = match.statut == 0
        ? QStringLiteral("VS")
        : QStringLiteral("%1 - %2").arg(QString::number(match.homeGoals()), QString::number(match.awayGoals()));
    auto *scoreBox = new ui::Label(
        score, [](const ui::ThemeData &t) { return t.textTheme.titleMedium.withColor(t.colorScheme.onSurface); });
    scoreBox->setObjectName(QStringLiteral("matchScore"));
    scoreBox->setAlignment(Qt::AlignCenter);
    teams->addWidget(scoreBox);
    teams->addWidget(teamSide(loader, match.awayTeam, false, QStringLiteral("awayTeam")), 1);
    column->addLayout(teams);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    // Both tests count: an unset `edit` hides the button whatever the status, and a match past
    // status 0 loses it even when `edit` is set.
    if (actions.edit && match.statut == 0)
        buttons->addWidget(matchRowButton(QStringLiteral("editMatch"), QStringLiteral("Modifier"), actions.edit));
    buttons->addWidget(matchRowButton(QStringLiteral("matchInfo"), QStringLiteral("Infos"), actions.open));
    column->addLayout(buttons);
    setRowLayout(column);
    // `open` is moved only here, after "Infos" has been given it above; moved earlier, that button
    // would get a moved-from function. It is called without a test, so the caller must set it.
    connect(this, &QAbstractButton::clicked, this, [open = std::move(actions.open)] { open(); });
}

} // namespace kelza
