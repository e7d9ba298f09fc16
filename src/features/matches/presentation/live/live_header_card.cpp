#include "features/matches/presentation/live/live_header_card.h"

#include "features/matches/presentation/live/live_clock_pill.h"
#include "platform/ui/label.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/match_status_badge.h"
#include "shared/widgets/surface_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kLiveHeaderLogoSize = AppAvatarSize::header;

// A side: its logo over its name (at most two lines, centred).
QWidget *side(media::NetworkImageLoader *loader, const std::optional<MatchTeamRef> &team, const QString &objectName)
{
    auto *box = new QWidget;
    box->setObjectName(objectName);
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::xs);
    const QString name = team ? team->nom : QString();
    column->addWidget(new AppAvatar(loader, team ? team->logo : std::nullopt, name, kLiveHeaderLogoSize, true), 0,
                      Qt::AlignHCenter);
    auto *label = new ui::Label(name, [](const ui::ThemeData &t) { return t.textTheme.titleSmall; });
    label->setObjectName(QStringLiteral("sideName"));
    label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    label->setMaxLines(2);
    column->addWidget(label);
    return box;
}

} // namespace

LiveHeaderCard::LiveHeaderCard(media::NetworkImageLoader *loader, const MatchGame &match, QWidget *parent)
    : QWidget(parent)
    , m_clock(new LiveClockPill)
{
    setObjectName(QStringLiteral("liveHeader"));
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::md);
    auto *status = new QHBoxLayout;
    status->setSpacing(AppSpacing::sm);
    status->addStretch(1);
    status->addWidget(new MatchStatusBadge(match.statut), 0, Qt::AlignVCenter);
    status->addWidget(m_clock, 0, Qt::AlignVCenter);
    status->addStretch(1);
    column->addLayout(status);

    auto *row = new QHBoxLayout;
    column->addLayout(row);
    row->setSpacing(AppSpacing::md);
    row->addWidget(side(loader, match.homeTeam, QStringLiteral("homeSide")), 1);
    auto *score = new ui::Label(QStringLiteral("%1 - %2").arg(match.homeGoals()).arg(match.awayGoals()),
                                [](const ui::ThemeData &t) { return t.textTheme.displaySmall.withWeight(800); });
    score->setObjectName(QStringLiteral("liveScore"));
    score->setAlignment(Qt::AlignCenter);
    row->addWidget(score, 0, Qt::AlignVCenter);
    row->addWidget(side(loader, match.awayTeam, QStringLiteral("awaySide")), 1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SurfaceCard(inner));
}

} // namespace kelza
