#include "features/competitions/presentation/detail/competition_header.h"

#include "features/competitions/presentation/detail/competition_facts_card.h"
#include "features/competitions/presentation/widgets/competition_cover_title.h"
#include "platform/ui/tokens.h"
#include "platform/ui/two_panes.h"
#include "shared/widgets/app_cover.h"

#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kHeaderCoverHeight = 220; // kit: allow the header cover's fixed height

} // namespace

CompetitionHeader::CompetitionHeader(ProviderContainer &container, media::NetworkImageLoader *loader,
                                     const CompetitionOverview &overview,
                                     const CompetitionFollowersCard::Options &options, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("competitionHeader"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::md);
    const Competition &competition = overview.competition;
    column->addWidget(new AppCover(loader, competition.photo, kHeaderCoverHeight, competitionCoverTitle(competition)));
    column->addWidget(new ui::TwoPanes(new CompetitionFactsCard(overview),
                                       new CompetitionFollowersCard(container, loader, overview, options),
                                       {.spacing = AppSpacing::md}));
}

} // namespace kelza
