/*
 * Lists a competition's matches under a day filter and a status filter, with extra buttons for the
 * organiser. A new overview replaces the stored matches, their index by id and the list of days,
 * discards the rows that no longer hold, then renders. A filter change only stores the choice and
 * renders. Rendering hands the view the ids that pass, and the view asks for a row by id through
 * its builder. The index and the listed places are positions in the stored matches, so they must
 * be replaced together with them.
 */
#include "features/competitions/presentation/detail/competition_matches_tab.h"

#include "features/competitions/presentation/detail/competition_match_days.h"
#include "features/competitions/presentation/detail/competition_match_row.h"
#include "features/competitions/presentation/detail/tab_action_button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/empty_state.h"
#include "platform/ui/label.h"
#include "platform/ui/tokens.h"
#include "platform/ui/wrap_layout.h"
#include "shared/widgets/filter_dropdown.h"
#include "shared/widgets/match_palette.h"
#include "shared/widgets/surface_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

const QString kNoMatchIcon = QStringLiteral("sports_soccer");
const QString kNoMatch = QStringLiteral("Aucun match");
// The height counted for a row not built yet: the number, the teams and the buttons.
constexpr int kMatchRowEstimate = 3 * AppAvatarSize::md + 2 * AppSpacing::md;

QHBoxLayout *sideBySideIn(QWidget *holder)
{
    auto *row = new QHBoxLayout(holder);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::xs);
    return row;
}

} // namespace

// The initialisers follow the order of the fields in the class: `m_rows` must exist before the
// card that wraps it, and `actions` is moved away at once, so the body reads `m_actions`.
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
    , m_rows(new ui::CardView)
    , m_matchList(new SurfaceCard(m_rows, {0, 0, 0, 0}))
    , m_noMatch(new ui::EmptyState(kNoMatchIcon, kNoMatch, // kit: allow filtered data, no load state
                                   QStringLiteral("Aucun match programmé pour ce filtre.")))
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
    // Hidden to agree with `m_owner`, which starts false; setOverview() shows them to an owner.
    m_ownerButtons->hide();
    column->addWidget(m_ownerButtons);

    auto *filters = new QWidget;
    QHBoxLayout *filterRow = sideBySideIn(filters);
    m_dayFilter->setObjectName(QStringLiteral("dayFilter"));
    m_statusFilter->setObjectName(QStringLiteral("statusFilter"));
    filterRow->addWidget(m_dayFilter, 1);
    filterRow->addWidget(m_statusFilter, 1);
    column->addWidget(filters);

    // One row under another in one panel, a hairline between two.
    m_rows->setColumns(ui::singleColumn());
    m_rows->setSpacing(AppSpacing::hair);
    m_rows->setDividers(true);
    m_rows->setEstimatedHeight(kMatchRowEstimate);
    m_rows->setBuilder([this](ui::CardView::Key id) { return matchRow(id); });
    m_matchList->setObjectName(QStringLiteral("matchList"));
    column->addWidget(m_matchList);
    m_noMatch->setObjectName(QStringLiteral("noMatch"));
    column->addWidget(m_noMatch);
    // With no matches yet, this first pass fills the filters and shows the empty state in place of
    // the list.
    render();
}

CompetitionMatchesTab::~CompetitionMatchesTab() = default;

void CompetitionMatchesTab::setOverview(const CompetitionOverview &overview, bool owner)
{
    // The same matches to the same viewer: the rows and filters stay as they are.
    if (owner == m_owner && overview.matchs == m_matches)
        return;
    // Filled from the last match to the first, so that for a repeated id the first place is
    // written last and wins. Ids 7, 9, 7 give 7 at place 0 and 9 at place 1.
    QHash<qint64, qsizetype> index;
    index.reserve(overview.matchs.size());
    for (qsizetype i = overview.matchs.size() - 1; i >= 0; --i)
        index.insert(overview.matchs.at(i).id, i);
    // The rows of matches that changed or went are built again when they show.
    QVector<ui::CardView::Key> changed;
    // Compares old with new, so it must run before `m_matches` and `m_index` are replaced: `*it`
    // is a place in the old list, `*now` one in the new.
    for (auto it = m_index.cbegin(); it != m_index.cend(); ++it) {
        const auto now = index.constFind(it.key());
        if (now == index.cend() || !(overview.matchs.at(*now) == m_matches.at(*it)))
            changed.append(it.key());
    }
    // Taken before `m_owner` is overwritten below, since the choice between discarding all rows
    // and only some depends on it.
    const bool ownerChanged = owner != m_owner;
    m_matches = overview.matchs;
    m_index = std::move(index);
    m_listed.clear();
    // A match is listed only if the index points back at its own place, which drops later repeats:
    // of ids 7, 9, 7 the places 0 and 1 stay and 2 goes.
    for (qsizetype i = 0; i < m_matches.size(); ++i)
        if (m_index.value(m_matches.at(i).id) == i)
            m_listed.append(i);
    m_days = competition_match_days::dayEntries(m_matches);
    // Set before any row is discarded, because matchRow() reads it to decide on the edit action.
    m_owner = owner;
    m_ownerButtons->setVisible(owner);
    // Only now: the view builds the rows it shows again at once, from the new matches.
    if (ownerChanged)
        m_rows->discardAll();
    else if (!changed.isEmpty())
        m_rows->discard(changed);
    render();
}

void CompetitionMatchesTab::clearFilters()
{
    // Both are emptied before the single render, so the list never shows with only one of them
    // cleared.
    m_day.reset();
    m_status.reset();
    render();
}

// Passes the current choices to the dropdowns and the passing ids to the view. Rows are not
// touched here; a filter change alters only which keys the view holds. With the day "2025-01-06"
// and no status, a match dated "2025-01-06T15:00" passes whatever its status.
void CompetitionMatchesTab::render()
{
    m_dayFilter->show(m_days, m_day);
    m_statusFilter->show(competition_match_days::statusEntries(), m_status);
    QVector<ui::CardView::Key> keys;
    keys.reserve(m_listed.size());
    for (const qsizetype i : std::as_const(m_listed)) {
        const MatchGame &match = m_matches.at(i);
        if (competition_match_days::passes(match, m_day, m_status))
            keys.append(match.id);
    }
    // Read before `keys` is moved into the view on the next line.
    const bool none = keys.isEmpty();
    m_rows->setKeys(std::move(keys));
    m_matchList->setVisible(!none);
    m_noMatch->setVisible(none);
}

QWidget *CompetitionMatchesTab::matchRow(qint64 id) const
{
    const auto found = m_index.constFind(id);
    // A match that went can still be among the view's keys when its row is discarded, as
    // setOverview() renders the new keys only afterwards. Such an id gets no row.
    if (found == m_index.cend())
        return nullptr;
    const MatchGame &match = m_matches.at(*found);
    // The row calls `open` untested, so it is always given this wrapper, which does nothing when
    // no `openMatch` was set.
    CompetitionMatchRow::Actions actions{.open = [open = m_actions.openMatch, id] {
        if (open)
            open(id);
    }};
    // The match is captured by copy, as the reference points into `m_matches`, which a later
    // overview replaces. The copy does not go stale: a changed match has its row discarded. The
    // row itself still withholds the button unless the status is 0.
    if (m_owner && m_actions.editMatch)
        actions.edit = [edit = m_actions.editMatch, match] { edit(match); };
    return new CompetitionMatchRow(m_loader, match, std::move(actions));
}

} // namespace kelza
