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

// What the cover shows of a competition: its picture, name, season and status.
Competition coverOf(const Competition &competition)
{
    Competition cover;
    cover.photo = competition.photo;
    cover.nom = competition.nom;
    cover.saison = competition.saison;
    cover.statut = competition.statut;
    return cover;
}

// A pane holding the place of `part`.
QWidget *competitionHeaderPane(PartPlace &part)
{
    auto *pane = new QWidget;
    auto *column = new QVBoxLayout(pane);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    part.placeAtEndOf(column);
    return pane;
}

} // namespace

CompetitionHeader::CompetitionHeader(ProviderContainer &container, media::NetworkImageLoader *loader,
                                     std::function<void()> toggleSelection, QWidget *parent)
    : QWidget(parent)
    , m_cover([loader](const Competition &competition) {
        return new AppCover(loader, competition.photo, kHeaderCoverHeight, competitionCoverTitle(competition));
    })
    , m_facts([](const CompetitionOverview &overview) { return new CompetitionFactsCard(overview); })
    , m_followers(
          [&container, loader, toggle = std::move(toggleSelection)](const CompetitionFollowersCard::Shown &shown) {
              return new CompetitionFollowersCard(container, loader, shown, toggle);
          })
{
    setObjectName(QStringLiteral("competitionHeader"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::md);
    m_cover.placeAtEndOf(column);
    column->addWidget(new ui::TwoPanes(competitionHeaderPane(m_facts), competitionHeaderPane(m_followers),
                                       {.spacing = AppSpacing::md}));
}

void CompetitionHeader::setOverview(const CompetitionOverview &overview,
                                    const CompetitionFollowersCard::Viewing &viewing)
{
    m_cover.setShown(coverOf(overview.competition));
    m_facts.setShown(CompetitionFactsCard::shownOf(overview));
    m_followers.setShown(CompetitionFollowersCard::shownOf(overview, viewing));
}

} // namespace kelza
