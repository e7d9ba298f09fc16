/*
 * Builds the text laid over a competition's cover: a column with the name and optional season, and
 * a status badge beside it. The widget is returned without a parent, so the caller has to place it
 * in one. Its colours come from the theme's on-gradient colour, except for the badge of a running
 * competition.
 */
#include "features/competitions/presentation/widgets/competition_cover_title.h"

#include "platform/ui/label.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/status_badge.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kNameWeight = 800;

} // namespace

QWidget *competitionCoverTitle(const Competition &competition)
{
    auto *overlay = new QWidget;
    auto *row = new QHBoxLayout(overlay);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::xs);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpacing::hair);
    auto *name = new ui::Label(competition.nom, [](const ui::ThemeData &t) {
        return t.textTheme.titleMedium.withWeight(kNameWeight).withColor(t.brand.onGradient);
    });
    name->setObjectName(QStringLiteral("competitionName"));
    name->setWordWrap(true);
    // Two lines of the label's own font, plus a hair of slack; a shorter name takes less height.
    const int lines = 2 * name->fontMetrics().lineSpacing(); // kit: allow two lines at most
    name->setMaximumHeight(lines + AppSpacing::hair);
    texts->addWidget(name);
    if (competition.saison) {
        auto *season = new ElidedLabel(QStringLiteral("Saison ") + *competition.saison, [](const ui::ThemeData &t) {
            return t.textTheme.bodySmall.withColor(t.brand.onGradient);
        });
        season->setObjectName(QStringLiteral("competitionSeason"));
        texts->addWidget(season);
    }
    row->addLayout(texts, 1);
    // Only status 1 counts as running; every other value gets the same quiet look and differs by
    // its label alone.
    const bool live = competition.statut == 1;
    auto *status = live ? new StatusBadge(
                              CompetitionStatus::label(competition.statut),
                              [](const ui::ThemeData &t) { return t.colorScheme.error; }, {}, true)
                        : new StatusBadge(
                              CompetitionStatus::label(competition.statut),
                              [](const ui::ThemeData &t) { return t.brand.onGradient; }, {}, false);
    status->setObjectName(QStringLiteral("competitionStatus"));
    // Without stretch the badge leaves the spare width to the texts, and it stays at the bottom
    // when the name wraps.
    row->addWidget(status, 0, Qt::AlignBottom);
    return overlay;
}

} // namespace kelza
