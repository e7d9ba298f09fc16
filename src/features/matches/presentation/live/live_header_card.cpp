/*
 * Lays out the fixed parts, clock and score, in the constructor, then lets showMatch fill in the
 * badge and the two sides. Each later showMatch compares the match with m_shown, the state last
 * displayed, and rebuilds only the widgets whose data differ. The clock pill is created here but
 * its time is set from outside, through clock().
 */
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
    // Without a team the side is still built, with an empty name and no logo, so the score keeps a
    // side to its left and right.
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

// Puts `fresh` where `slot` stood in `layout` (at `index` when there was none) and deletes the
// former widget.
void replaceIn(QBoxLayout *layout, QWidget *&slot, QWidget *fresh, int index, int stretch, Qt::Alignment alignment)
{
    if (slot) {
        // The position must be read before the deletion, since a deleted widget leaves its layout
        // at once and could no longer be found. Putting the new one at the same index keeps the
        // order of the row.
        index = layout->indexOf(slot);
        delete slot;
    }
    // The slot is a reference to the card's own member, so the next call finds the widget to
    // replace.
    slot = fresh;
    layout->insertWidget(index, fresh, stretch, alignment);
}

} // namespace

LiveHeaderCard::LiveHeaderCard(media::NetworkImageLoader *loader, const MatchGame &match, QWidget *parent)
    : QWidget(parent)
    , m_loader(loader)
    , m_clock(new LiveClockPill)
    , m_status(new QHBoxLayout)
    , m_sides(new QHBoxLayout)
    , m_score(new ui::Label(QString(), [](const ui::ThemeData &t) { return t.textTheme.displaySmall.withWeight(800); }))
{
    setObjectName(QStringLiteral("liveHeader"));
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::md);
    m_status->setSpacing(AppSpacing::sm);
    m_status->addStretch(1);
    m_status->addWidget(m_clock, 0, Qt::AlignVCenter);
    m_status->addStretch(1);
    column->addLayout(m_status);

    column->addLayout(m_sides);
    m_sides->setSpacing(AppSpacing::md);
    m_score->setObjectName(QStringLiteral("liveScore"));
    m_score->setAlignment(Qt::AlignCenter);
    // The score is the first item of the row; the sides are placed around it by showMatch.
    m_sides->addWidget(m_score, 0, Qt::AlignVCenter);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new SurfaceCard(inner));
    // Must come after the layouts and the score are set up, as it inserts into them.
    showMatch(match);
}

void LiveHeaderCard::showMatch(const MatchGame &match)
{
    // Set before the early return below, because goals are not part of Shown: a goal alone changes
    // the text and rebuilds nothing.
    m_score->setText(QStringLiteral("%1 - %2").arg(match.homeGoals()).arg(match.awayGoals()));
    const Shown now{match.statut, match.homeTeam, match.awayTeam};
    if (m_shown == now)
        return;
    // Status: after the leading stretch, before the clock. Sides: either side of the score.
    if (!m_shown || m_shown->statut != now.statut)
        replaceIn(m_status, m_badge, new MatchStatusBadge(match.statut), 1, 0, Qt::AlignVCenter);
    if (!m_shown || m_shown->home != now.home)
        replaceIn(m_sides, m_home, side(m_loader, match.homeTeam, QStringLiteral("homeSide")), 0, 1, {});
    // At the first call the row holds the home side and the score, so count() is 2 and the away
    // side goes last. Later the index of the former widget is used instead.
    if (!m_shown || m_shown->away != now.away)
        replaceIn(m_sides, m_away, side(m_loader, match.awayTeam, QStringLiteral("awaySide")), m_sides->count(), 1, {});
    // Stored last, since the tests above need the previous state.
    m_shown = now;
}

} // namespace kelza
