#pragma once

#include "features/calendar/application/calendar_filter.h"
#include "features/competitions/data/models/competition.h"
#include "features/teams/data/models/team.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>
#include <utility>

namespace kelza {

class ProviderContainer;

namespace ui {
class DebouncedSearchField;
class DropDown;
class SegmentedChoice;
} // namespace ui

namespace calendar {

// The two presentations of the calendar.
enum class CalendarView { month, agenda };

// The controls of the calendar in one framed box whose controls wrap: the search field
// (400 ms after the last keystroke), the scope, the team or competition chooser of that
// scope, the view and the legend of the event colours. Every change of the filter goes out
// whole through `onFilter`; a new view through `onView`. Both choosers read their lists
// whatever the scope, an empty list while it loads or failed.
class CalendarToolbar : public QWidget
{
    Q_OBJECT

public:
    CalendarToolbar(ProviderContainer &container, const CalendarFilter &filter,
                    std::function<void(CalendarFilter)> onFilter, std::function<void(CalendarView)> onView,
                    QWidget *parent = nullptr);
    ~CalendarToolbar() override;

    // Shows `filter` and `view` (the current filter is what the next change starts from).
    void showState(const CalendarFilter &filter, CalendarView view);

    ui::DebouncedSearchField *searchField() const { return m_search; }
    ui::SegmentedChoice *scopeChoice() const { return m_scope; }
    ui::SegmentedChoice *viewChoice() const { return m_view; }
    ui::DropDown *teamChooser() const { return m_team; }
    ui::DropDown *competitionChooser() const { return m_competition; }

private:
    using Entries = QList<std::pair<qint64, QString>>;

    void change(const CalendarFilter::Changes &changes);
    void showChoosers();
    // Shows `entries` in `chooser` (`shown`: what it shows now) and `id` as its choice.
    void fill(ui::DropDown *chooser, Entries &shown, const Entries &entries, const std::optional<qint64> &id);

    CalendarFilter m_filter;
    std::function<void(CalendarFilter)> m_onFilter;
    ui::DebouncedSearchField *m_search;
    ui::SegmentedChoice *m_scope;
    ui::DropDown *m_team;
    ui::DropDown *m_competition;
    ui::SegmentedChoice *m_view;
    Entries m_teamEntries;
    Entries m_competitionEntries;
    ProviderSubscription<AsyncValue<QList<Team>>> m_teams;
    ProviderSubscription<AsyncValue<QList<Competition>>> m_competitions;
    bool m_showing = false;
};

} // namespace calendar
} // namespace kelza
