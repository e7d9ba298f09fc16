#include "features/competitions/presentation/detail/competition_matches_tab.h"

#include "features/competitions/presentation/detail/competition_match_days.h"
#include "features/competitions/presentation/detail/competition_match_row.h"
#include "features/competitions/presentation/detail/tab_action_button.h"
#include "platform/ui/empty_state.h"
#include "platform/ui/label.h"
#include "platform/ui/tokens.h"
#include "platform/ui/wrap_layout.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/filter_dropdown.h"
#include "shared/widgets/match_palette.h"
#include "shared/widgets/surface_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

const QString kNoMatchIcon = QStringLiteral("sports_soccer");
const QString kNoMatch = QStringLiteral("Aucun match");

QHBoxLayout *sideBySideIn(QWidget *holder)
{
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::xs);
    return row;
}

} // namespace

CompetitionMatchesTab::CompetitionMatchesTab(media::NetworkImageLoader *loader, Actions actions, QWidget *parent)
    : QWidget(parent)
    , m_loader(loader)
    , m_actions(std::move(actions))
    , m_ownerButtons(new QWidget)
    , m_dayFilter(new FilterDropdown<QString>(QStringLiteral("Toutes les journées"),
                                              [this](std::optional<QString> day) {
                                                  m_day = day;
                                                  render();
                                              }))
    , m_statusFilter(new FilterDropdown<qint64>(QStringLiteral("Tous les matchs"),
                                                [this](std::optional<qint64> status) {
                                                    m_status = status;
                                                    render();
                                                }))
    , m_list(new QVBoxLayout)
{
    setObjectName(QStringLiteral("matchesTab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::sm);
    column->addWidget(new ui::Label(QStringLiteral("Liste des Matches"), [](const ui::ThemeData &t) {
        return t.textTheme.titleMedium.withColor(t.colorScheme.onSurface);
    }));

    m_ownerButtons->setObjectName(QStringLiteral("ownerMatchActions"));
    // The three buttons wrap on a narrow page.
    auto *buttons = new ui::WrapLayout(AppSpacing::xs, AppSpacing::xs, m_ownerButtons);
    buttons->addWidget(tabActionButton(ui::Button::Kind::Filled, QStringLiteral("scheduleMatch"),
                                       QStringLiteral("Programmer un match"), QStringLiteral("add"),
                                       m_actions.scheduleOne));
    buttons->addWidget(tabActionButton(ui::Button::Kind::Outlined, QStringLiteral("scheduleMatches"),
                                       QStringLiteral("Programmer plusieurs matchs"), {}, m_actions.scheduleSeveral));
    ui::Button *clear =
        tabActionButton(ui::Button::Kind::Outlined, QStringLiteral("clearMatches"),
                        QStringLiteral("Effacer les matchs"), QStringLiteral("delete_sweep"), m_actions.clear);
    clear->setColors({.foreground = &match_palette::live});
    buttons->addWidget(clear);
    m_ownerButtons->hide();
    column->addWidget(m_ownerButtons);

    auto *filters = new QWidget;
    QHBoxLayout *filterRow = sideBySideIn(filters);
    m_dayFilter->setObjectName(QStringLiteral("dayFilter"));
    m_statusFilter->setObjectName(QStringLiteral("statusFilter"));
    filterRow->addWidget(m_dayFilter, 1);
    filterRow->addWidget(m_statusFilter, 1);
    column->addWidget(filters);

    m_list->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_list);
    render();
}

void CompetitionMatchesTab::setOverview(const CompetitionOverview &overview, bool owner)
{
    m_matches = overview.matchs;
    m_owner = owner;
    m_ownerButtons->setVisible(owner);
    render();
}

void CompetitionMatchesTab::clearFilters()
{
    m_day.reset();
    m_status.reset();
    render();
}

void CompetitionMatchesTab::render()
{
    m_dayFilter->show(competition_match_days::dayEntries(m_matches), m_day);
    m_statusFilter->show(competition_match_days::statusEntries(), m_status);
    clearLayout(m_list);

    auto *rows = new QWidget;
    auto *rowColumn = new QVBoxLayout(rows);
    rowColumn->setContentsMargins(0, 0, 0, 0);
    rowColumn->setSpacing(0);
    for (const MatchGame &match : m_matches) {
        if (!competition_match_days::passes(match, m_day, m_status))
            continue;
        if (rowColumn->count() > 0)
            rowColumn->addWidget(new CardDivider(0));
        CompetitionMatchRow::Actions actions{.open = [open = m_actions.openMatch, id = match.id] {
            if (open)
                open(id);
        }};
        if (m_owner && m_actions.editMatch)
            actions.edit = [edit = m_actions.editMatch, match] { edit(match); };
        rowColumn->addWidget(new CompetitionMatchRow(m_loader, match, std::move(actions)));
    }
    if (rowColumn->count() == 0) {
        delete rows;
        const QString message = QStringLiteral("Aucun match programmé pour ce filtre.");
        auto *empty = new ui::EmptyState(kNoMatchIcon, kNoMatch, message); // kit: allow filtered data, no load state
        empty->setObjectName(QStringLiteral("noMatch"));
        m_list->addWidget(empty);
        return;
    }
    auto *card = new SurfaceCard(rows, {0, 0, 0, 0});
    card->setObjectName(QStringLiteral("matchList"));
    m_list->addWidget(card);
}

} // namespace kelza
