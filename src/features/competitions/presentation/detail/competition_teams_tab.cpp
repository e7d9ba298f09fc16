/*
 * Builds a tab with a header holding two action buttons, a standings table and a hint line, then
 * fills it from each overview it is given. The constructor places everything once and hides both
 * buttons. setOverview then decides which buttons show and hands the rows to m_standings, which
 * calls the table factory given to it in the constructor. Clicks and row presses leave through the
 * callbacks in Actions.
 */
#include "features/competitions/presentation/detail/competition_teams_tab.h"

#include "features/competitions/presentation/detail/tab_action_button.h"
#include "platform/ui/button.h"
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

CompetitionTeamsTab::CompetitionTeamsTab(media::NetworkImageLoader *loader, Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_register(teamRowButton(QStringLiteral("registerTeam"), QStringLiteral("Inscrire mon équipe"),
                               QStringLiteral("app_registration"), std::move(actions.registerTeam)))
    , m_add(teamRowButton(QStringLiteral("addTeam"), QStringLiteral("Ajouter une équipe"), QStringLiteral("add"),
                          std::move(actions.addTeam)))
    , m_standings([loader, open = std::move(actions.openSelection)](const QList<StandingRow> &rows) {
        // `open` is copied into each table rather than moved, because this factory runs again when
        // the standings change and the next table needs the callback too.
        auto *table = new StandingsTable(loader, rows, [open](const StandingRow &row) {
            if (open)
                open(row.id);
        });
        table->setObjectName(QStringLiteral("standings"));
        return table;
    })
{
    setObjectName(QStringLiteral("teamsTab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::xs);

    auto *buttons = new QWidget;
    auto *row = new QHBoxLayout(buttons);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::xxs);
    row->addWidget(m_register);
    row->addWidget(m_add);
    // Both buttons stay out of sight until setOverview says who is looking.
    m_register->hide();
    m_add->hide();
    column->addWidget(new SectionHeader(QStringLiteral("Équipes participantes"), std::nullopt, buttons));

    // The table takes its place before the hint is added, which puts it above the hint.
    m_standings.placeAtEndOf(column);
    auto *hint = new ui::Label(
        QStringLiteral("Touchez une équipe pour voir sa sélection de joueurs."),
        [](const ui::ThemeData &t) { return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant); });
    hint->setObjectName(QStringLiteral("standingsHint"));
    column->addWidget(hint);
}

void CompetitionTeamsTab::setOverview(const CompetitionOverview &overview, bool signedIn, bool owner)
{
    m_register->setVisible(signedIn);
    m_add->setVisible(owner);
    m_standings.setShown(overview.classement);
}

} // namespace kelza
