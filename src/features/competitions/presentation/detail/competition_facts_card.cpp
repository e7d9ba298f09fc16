#include "features/competitions/presentation/detail/competition_facts_card.h"

#include "features/competitions/presentation/detail/competition_detail_rules.h"
#include "features/competitions/presentation/widgets/progress_line.h"
#include "features/matches/data/match_date_text.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/info_row.h"

#include <QVBoxLayout>

namespace kelza {

CompetitionFactsCard::CompetitionFactsCard(const CompetitionOverview &overview)
    : SurfaceCard(content(overview))
{
    setObjectName(QStringLiteral("factsCard"));
}

CompetitionOverview CompetitionFactsCard::shownOf(const CompetitionOverview &overview)
{
    const Competition &competition = overview.competition;
    CompetitionOverview shown;
    shown.competition.dateDebut = competition.dateDebut;
    shown.competition.heureDebut = competition.heureDebut;
    shown.competition.categorie = competition.categorie;
    shown.competition.genre = competition.genre;
    shown.competition.owner = competition.owner;
    if (!overview.terrains.isEmpty())
        shown.terrains.append(overview.terrains.first());
    shown.progression = overview.progression;
    return shown;
}

QWidget *CompetitionFactsCard::content(const CompetitionOverview &overview)
{
    const Competition &competition = overview.competition;
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::xs);
    column->addWidget(new InfoRow(QStringLiteral("event"), QStringLiteral("Date de début"),
                                  match_widgets::formatDateFr(competition.dateDebut, true)));
    column->addWidget(new InfoRow(QStringLiteral("schedule"), QStringLiteral("Heure de début"),
                                  match_widgets::formatTimeFr(competition.heureDebut)));
    const std::optional<QString> place =
        overview.terrains.isEmpty() ? std::nullopt : overview.terrains.first().nomTerrain;
    column->addWidget(new InfoRow(QStringLiteral("stadium"), QStringLiteral("Lieu"), place));
    column->addWidget(new InfoRow(QStringLiteral("category"), QStringLiteral("Catégorie"), competition.categorie));
    column->addWidget(new InfoRow(QStringLiteral("wc"), QStringLiteral("Genre"), competition.genre));
    if (competition.owner) {
        column->addWidget(
            new InfoRow(QStringLiteral("person"), QStringLiteral("Organisateur"), competition.owner->fullName()));
    }
    column->addSpacing(AppSpacing::xs);
    column->addWidget(new ProgressLine(QStringLiteral("Progression de la compétition"),
                                       competition_detail::progressText(overview.progression),
                                       competition_detail::progressShare(overview.progression)));
    column->addStretch();
    return inner;
}

} // namespace kelza
