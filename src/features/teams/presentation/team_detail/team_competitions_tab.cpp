#include "features/teams/presentation/team_detail/team_competitions_tab.h"

#include "features/players/presentation/widgets/card_grid.h"
#include "features/players/presentation/widgets/page_body.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/app_cover.h"
#include "shared/widgets/empty_state.h"
#include "shared/widgets/status_badge.h"
#include "shared/widgets/surface_card.h"
#include "shared/widgets/themed_label.h"
#include "shared/widgets/wrap_layout.h"

#include <QVBoxLayout>

namespace kelza {

TeamCompetitionsTab::TeamCompetitionsTab(ProviderContainer &container, Team team, LocationOpener open, QWidget *parent)
    : QWidget(parent)
    , m_team(std::move(team))
    , m_open(openerOr(std::move(open), container))
    , m_imageLoader(container.read(networkImageLoaderProvider))
{
    auto *content = new QWidget;
    content->setObjectName(QStringLiteral("competitionsContent"));
    m_content = new QVBoxLayout(content);
    m_content->setContentsMargins(0, 0, 0, 0);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(new PageBody({content}));
    ui::onThemeChanged(this, [this] { render(); });
    render();
}

void TeamCompetitionsTab::setTeam(const Team &team)
{
    m_team = team;
    render();
}

void TeamCompetitionsTab::render()
{
    clearLayout(m_content);
    if (m_team.competitions.isEmpty()) {
        m_content->addWidget(new EmptyState(QStringLiteral("emoji_events"), QStringLiteral("Aucune compétition"),
                                            QStringLiteral("Cette équipe n'est inscrite à aucune compétition.")));
        return;
    }
    const ui::ThemeData &theme = ui::currentTheme();
    QList<QWidget *> cards;
    for (const TeamCompetition &competition : std::as_const(m_team.competitions)) {
        auto *inner = new QWidget;
        auto *column = new QVBoxLayout(inner);
        column->setContentsMargins(0, 0, 0, 14);
        column->setSpacing(8);
        column->addWidget(
            new AppCover(m_imageLoader.get(), competition.photo, 110, nullptr, CornerRadii{16, 16, 0, 0}, inner));
        auto *texts = new QVBoxLayout;
        texts->setContentsMargins(14, 0, 14, 0);
        texts->setSpacing(8);
        auto *name = new ThemedLabel(
            competition.nom, [](const ui::ThemeData &t) { return t.textTheme.titleMedium.withWeight(700); }, inner);
        name->setObjectName(QStringLiteral("competitionName"));
        name->setWordWrap(true);
        texts->addWidget(name);
        if (competition.saison || competition.categorie) {
            auto *badges = new QWidget(inner);
            auto *wrap = new WrapLayout(6, 6, badges);
            wrap->setContentsMargins(0, 0, 0, 0);
            if (competition.saison)
                wrap->addWidget(new StatusBadge(*competition.saison, theme.status.info, {}, false, badges));
            if (competition.categorie)
                wrap->addWidget(
                    new StatusBadge(*competition.categorie, theme.colorScheme.secondary, {}, false, badges));
            texts->addWidget(badges);
        }
        column->addLayout(texts);
        column->addStretch(1);
        const QString location = QStringLiteral("/competitions/") + QString::number(competition.id);
        auto *card = new SurfaceCard(inner, QMargins(0, 0, 0, 0), [open = m_open, location] { open(location); });
        card->setObjectName(QStringLiteral("competitionCard"));
        cards.append(card);
    }
    m_content->addWidget(new CardGrid(cards));
}

} // namespace kelza
