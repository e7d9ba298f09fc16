/*
 * Builds the calendar's control bar and turns the user's input into a new filter or view for the
 * owner. Input runs from a control's signal to change(), which merges it into m_filter and sends
 * out the whole filter; the view choice goes straight to its own callback. In the other direction,
 * showState() and the two provider subscriptions write into the controls, the choosers through
 * showChoosers() and fill(). m_showing is raised during these writes, so that a signal they cause
 * is not taken for the user's choice.
 */
#include "features/calendar/presentation/widgets/calendar_toolbar.h"

#include "core/constants/app_theme.h"
#include "features/calendar/presentation/widgets/color_mark.h"
#include "features/calendar/presentation/widgets/event_look.h"
#include "features/competitions/application/competitions_providers.h"
#include "features/teams/application/teams_providers.h"
#include "platform/providers/provider_container.h"
#include "platform/system/sleeper_provider.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/label.h"
#include "platform/ui/search_field.h"
#include "platform/ui/segmented_choice.h"
#include "platform/ui/wrap_layout.h"
#include "shared/widgets/surface_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza::calendar {

namespace {

constexpr int kSearchWidth = 240; // kit: allow the search field's fixed width
constexpr int kChooserWidth = 220; // kit: allow the calendar chooser's fixed width
constexpr int kToolbarDotSize = 10; // kit: allow the legend dot

// The legend of the two event colours.
QWidget *typeLegend()
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("typeLegend"));
    auto *row = new QHBoxLayout(box);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::xs);
    for (const bool isMatch : {true, false}) {
        // The colour comes from kindColor(), which the day cells use as well, so the legend
        // follows any change made there.
        auto *dot = new ColorMark(kindColor(isMatch));
        dot->setFixedSize(kToolbarDotSize, kToolbarDotSize);
        row->addWidget(dot);
        row->addWidget(new ui::Label(isMatch ? QStringLiteral("Matchs") : QStringLiteral("Activités"),
                                     [](const ui::ThemeData &t) { return t.textTheme.labelMedium; }));
        // Extra room after each label, so that a dot reads as part of its own label and not of the
        // one before.
        row->addSpacing(AppSpacing::xs);
    }
    return box;
}

// Makes an empty chooser; its entries come later from fill(). The label is both the hint and the
// accessible name, so the field is named even without a visible caption.
ui::DropDown *chooser(const QString &name, const QString &label, const QString &icon)
{
    auto *dropDown = new ui::DropDown;
    dropDown->setObjectName(name);
    dropDown->setAccessibleName(label);
    dropDown->setHint(label);
    dropDown->setPrefixIconName(icon);
    dropDown->setDense(true);
    dropDown->setFixedWidth(kChooserWidth);
    return dropDown;
}

// Turns records into pairs of value and text for a chooser; the record type needs `id` and `nom`.
// Without a value the result is empty, so fill() needs no case of its own for missing data.
template<typename T>
QList<std::pair<qint64, QString>> entriesOf(const AsyncValue<QList<T>> &value)
{
    QList<std::pair<qint64, QString>> entries;
    if (const QList<T> *records = value.valueOrNull()) {
        for (const T &record : *records)
            entries.append({record.id, record.nom});
    }
    return entries;
}

} // namespace

CalendarToolbar::CalendarToolbar(ProviderContainer &container, const CalendarFilter &filter,
                                 std::function<void(CalendarFilter)> onFilter, std::function<void(CalendarView)> onView,
                                 QWidget *parent)
    : QWidget(parent)
    , m_filter(filter)
    , m_onFilter(std::move(onFilter))
    , m_search(new ui::DebouncedSearchField(
          filter.search, QStringLiteral("Rechercher ici"), [this](const QString &text) { change({.search = text}); },
          ui::DebouncedSearchField::kDebounce, container.read(sleeperProvider)))
    , m_scope(new ui::SegmentedChoice)
    , m_team(chooser(QStringLiteral("teamChooser"), QStringLiteral("Équipe"), QStringLiteral("groups")))
    , m_competition(
          chooser(QStringLiteral("competitionChooser"), QStringLiteral("Compétition"), QStringLiteral("emoji_events")))
    , m_view(new ui::SegmentedChoice)
{
    m_search->setObjectName(QStringLiteral("calendarSearch"));
    m_search->setMinimumWidth(kSearchWidth);
    m_scope->setObjectName(QStringLiteral("scopeChoice"));
    // Each segment carries its enum value as an int, which the handler below casts back. A new
    // scope needs a segment here and, if it has a chooser, a line in showChoosers().
    m_scope->addSegment(QStringLiteral("Global"), int(CalendarScope::global), QStringLiteral("public"));
    m_scope->addSegment(QStringLiteral("Équipe"), int(CalendarScope::team), QStringLiteral("groups"));
    m_scope->addSegment(QStringLiteral("Compétition"), int(CalendarScope::competition), QStringLiteral("emoji_events"));
    // Skipped while showState() sets the segment; otherwise showing a filter would send it back to
    // the owner as a change.
    connect(m_scope, &ui::SegmentedChoice::selectionChanged, this, [this] {
        if (!m_showing)
            change({.scope = CalendarScope(m_scope->selectedValue().toInt())});
    });
    // An invalid value means that no entry is chosen. It must not get through, since toLongLong()
    // would turn it into the id 0.
    connect(m_team, &ui::DropDown::currentIndexChanged, this, [this] {
        if (!m_showing && m_team->currentValue().isValid())
            change({.teamId = m_team->currentValue().toLongLong()});
    });
    // The same two guards as for the team.
    connect(m_competition, &ui::DropDown::currentIndexChanged, this, [this] {
        if (!m_showing && m_competition->currentValue().isValid())
            change({.competitionId = m_competition->currentValue().toLongLong()});
    });
    m_view->setObjectName(QStringLiteral("viewChoice"));
    m_view->addSegment(QStringLiteral("Mois"), int(CalendarView::month), QStringLiteral("calendar_view_month"));
    m_view->addSegment(QStringLiteral("Agenda"), int(CalendarView::agenda), QStringLiteral("view_agenda"));
    // The view is not part of the filter, so it bypasses change(); here it lives only in the
    // selected segment.
    connect(m_view, &ui::SegmentedChoice::selectionChanged, this, [this, onView = std::move(onView)] {
        if (!m_showing)
            onView(CalendarView(m_view->selectedValue().toInt()));
    });

    auto *controls = new QWidget;
    auto *flow = new ui::WrapLayout(AppSpacing::sm, AppSpacing::xs, controls);
    flow->setContentsMargins(0, 0, 0, 0);
    QWidget *legend = typeLegend();
    // As tall as the segments, so that its line sits in their middle.
    legend->setMinimumHeight(m_view->sizeHint().height());
    // The order of this list is the order on the bar. The casts give the initializer list one
    // common element type.
    for (QWidget *control :
         {static_cast<QWidget *>(m_search), static_cast<QWidget *>(m_scope), static_cast<QWidget *>(m_team),
          static_cast<QWidget *>(m_competition), static_cast<QWidget *>(m_view), legend})
        flow->addWidget(control);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->addWidget(new SurfaceCard(controls, {AppSpacing::sm, AppSpacing::sm, AppSpacing::sm, AppSpacing::sm}));

    // Both subscriptions must exist before showState() below, because showChoosers() reads the two
    // of them together. Each new value of either list runs showChoosers() again.
    m_teams = container.listen(this, teamsListProvider, [this](const AsyncValue<QList<Team>> &) { showChoosers(); });
    m_competitions = container.listen(this, competitionsListProvider,
                                      [this](const AsyncValue<QList<Competition>> &) { showChoosers(); });
    // The handlers are already connected here, so it is m_showing that keeps this first display
    // from calling the owner back.
    showState(filter, CalendarView::month);
}

CalendarToolbar::~CalendarToolbar() = default;

void CalendarToolbar::showState(const CalendarFilter &filter, CalendarView view)
{
    // Set before showChoosers(), which takes the scope and the chosen ids from it.
    m_filter = filter;
    m_showing = true;
    m_scope->setSelectedValue(int(filter.scope));
    m_view->setSelectedValue(int(view));
    // The flag is a plain bool and not a counter: fill() raises it and leaves it false, so fill()
    // must not be called in the middle of other guarded writes.
    m_showing = false;
    showChoosers();
}

void CalendarToolbar::change(const CalendarFilter::Changes &changes)
{
    // Stored before the owner is told, so a second change builds on the first even if showState()
    // has not been called in between. The choosers are not touched here: after a switch to the
    // team scope, the team chooser appears when showChoosers() next runs, for instance through
    // showState().
    m_filter = m_filter.copyWith(changes);
    m_onFilter(m_filter);
}

void CalendarToolbar::showChoosers()
{
    // At most one chooser is visible, and none in the global scope. Both are filled all the same,
    // so the one that appears next already has its entries.
    m_team->setVisible(m_filter.scope == CalendarScope::team);
    m_competition->setVisible(m_filter.scope == CalendarScope::competition);
    fill(m_team, m_teamEntries, entriesOf(m_teams.read()), m_filter.teamId);
    fill(m_competition, m_competitionEntries, entriesOf(m_competitions.read()), m_filter.competitionId);
}

void CalendarToolbar::fill(ui::DropDown *chooser, Entries &shown, const Entries &entries,
                           const std::optional<qint64> &id)
{
    // Covers the clearing and adding as well as the final choice, since each of them may move the
    // current index.
    m_showing = true;
    // The entries are put again only when they changed (an open list stays open).
    if (entries != shown) {
        chooser->clear();
        for (const auto &[value, text] : entries)
            chooser->addItem(text, value);
        shown = entries;
    }
    // Done even when the entries are unchanged, because the id may be new. Without an id an
    // invalid value is set. An id that arrives before its list is set again once the list is
    // there, as the subscription leads back here.
    chooser->setCurrentValue(id ? QVariant(*id) : QVariant());
    m_showing = false;
}

} // namespace kelza::calendar
