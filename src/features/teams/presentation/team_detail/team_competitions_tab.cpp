/*
 * Turns a team's competitions into cards in one record list. The constructor sets up the list's
 * key, empty panel and card builder, then fills it through setTeam, which also takes every later
 * version of the team. The competitions come with the team, so the list receives them as loaded
 * data. A tap on a card passes the competition's path to the opener in m_open.
 */
#include "features/teams/presentation/team_detail/team_competitions_tab.h"

#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/ui/label.h"
#include "platform/ui/record_list.h"
#include "platform/ui/tokens.h"
#include "platform/ui/wrap_layout.h"
#include "shared/paths/competitions_paths.h"
#include "shared/widgets/app_cover.h"
#include "shared/widgets/status_badge.h"
#include "shared/widgets/surface_card.h"

#include <QVBoxLayout>

namespace kelza {

TeamCompetitionsTab::TeamCompetitionsTab(ProviderContainer &container, Team team, LocationOpener open, QWidget *parent)
    : ui::Page(container, parent)
    , m_open(openerOr(std::move(open), container))
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_list(new ui::RecordList<TeamCompetition>([](const TeamCompetition &competition) { return competition.id; }))
{
    m_list->setObjectName(QStringLiteral("competitionsList"));
    m_list->setEmptyState(QStringLiteral("emoji_events"), QStringLiteral("Aucune compétition"),
                          QStringLiteral("Cette équipe n'est inscrite à aucune compétition."));
    m_list->showCards([this](const TeamCompetition &competition) { return competitionCard(competition); });
    addSection(m_list);
    setTeam(team);
}

// Wrapped as data, the rows give the list no loading or error state from this tab; a team without
// competitions leads to the empty panel.
void TeamCompetitionsTab::setTeam(const Team &team)
{
    m_list->setValue(AsyncValue<QList<TeamCompetition>>::data(team.competitions));
}

QWidget *TeamCompetitionsTab::competitionCard(const TeamCompetition &competition)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, AppSpacing::form);
    column->setSpacing(AppSpacing::xs);
    // The cover has no side margins and the card below has none either, so the picture reaches the
    // card's edges; the texts bring their own margins.
    column->addWidget(
        new AppCover(m_imageLoader.get(), competition.photo, 110, nullptr, CornerRadii{16, 16, 0, 0}, inner));
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(AppSpacing::form, 0, AppSpacing::form, 0);
    texts->setSpacing(AppSpacing::xs);
    auto *name = new ui::Label(
        competition.nom, [](const ui::ThemeData &t) { return t.textTheme.titleMedium.withWeight(700); }, inner);
    name->setObjectName(QStringLiteral("competitionName"));
    name->setWordWrap(true);
    texts->addWidget(name);
    // Without a season or a category no badge row is added, since even an empty one would cost the
    // column an extra spacing.
    if (competition.saison || competition.categorie) {
        auto *badges = new QWidget(inner);
        auto *wrap = new ui::WrapLayout(AppSpacing::chip, AppSpacing::chip, badges);
        wrap->setContentsMargins(0, 0, 0, 0);
        if (competition.saison)
            wrap->addWidget(new StatusBadge(
                *competition.saison, [](const ui::ThemeData &t) { return t.status.info; }, {}, false, badges));
        if (competition.categorie)
            wrap->addWidget(new StatusBadge(
                *competition.categorie, [](const ui::ThemeData &t) { return t.colorScheme.secondary; }, {}, false,
                badges));
        texts->addWidget(badges);
    }
    column->addLayout(texts);
    // Takes up spare height, so the content stays at the top of a card that is stretched.
    column->addStretch(1);
    const QString location = competitions_paths::competition(competition.id);
    // The opener and the path are copied into the handler, so a tap needs neither the competition
    // reference nor this tab.
    auto *card = new SurfaceCard(inner, QMargins(0, 0, 0, 0), [open = m_open, location] { open(location); });
    card->setObjectName(QStringLiteral("competitionCard"));
    return card;
}

} // namespace kelza
