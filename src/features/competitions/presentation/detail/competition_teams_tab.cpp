#include "features/competitions/presentation/detail/competition_teams_tab.h"

#include "features/competitions/presentation/detail/tab_action_button.h"
#include "platform/ui/label.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/section_header.h"
#include "shared/widgets/standings_table.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

ui::Button *teamRowButton(const QString &name, const QString &text, const QString &icon, std::function<void()> run)
{
    return tabActionButton(ui::Button::Kind::Text, name, text, icon, std::move(run));
}

} // namespace

CompetitionTeamsTab::CompetitionTeamsTab(media::NetworkImageLoader *loader, const CompetitionOverview &overview,
                                         Actions actions, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("teamsTab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::xs);

    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::xxs);
    if (actions.registerTeam) {
        row->addWidget(teamRowButton(QStringLiteral("registerTeam"), QStringLiteral("Inscrire mon équipe"),
                                     QStringLiteral("app_registration"), std::move(actions.registerTeam)));
    }
    if (actions.addTeam) {
        row->addWidget(teamRowButton(QStringLiteral("addTeam"), QStringLiteral("Ajouter une équipe"),
                                     QStringLiteral("add"), std::move(actions.addTeam)));
    }
    column->addWidget(new SectionHeader(QStringLiteral("Équipes participantes"), std::nullopt, buttons));

    auto *table = new StandingsTable(loader, overview.classement,
                                     [open = std::move(actions.openSelection)](const StandingRow &row) {
                                         if (open)
                                             open(row.id);
                                     });
    table->setObjectName(QStringLiteral("standings"));
    column->addWidget(table);
    auto *hint = new ui::Label(
        QStringLiteral("Touchez une équipe pour voir sa sélection de joueurs."),
        [](const ui::ThemeData &t) { return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant); });
    hint->setObjectName(QStringLiteral("standingsHint"));
    column->addWidget(hint);
}

} // namespace kelza
