#pragma once

#include "features/competitions/data/models/competition_overview.h"

#include <QHash>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace kelza {

template<typename T>
class FilterDropdown;

namespace media {
class NetworkImageLoader;
}
namespace ui {
class CardView;
}

// The "Matchs" tab of the competition page: for the organiser "Programmer un match",
// "Programmer plusieurs matchs" and "Effacer les matchs"; a day filter and a status filter;
// the matches that pass both, in the server's order. The filters outlive a new overview
// (a day that went keeps filtering while its filter shows none) until clearFilters(). Only
// the rows near the visible part of the page are built, each once while its match stays
// the same.
class CompetitionMatchesTab : public QWidget
{
    Q_OBJECT

public:
    struct Actions
    {
        std::function<void()> scheduleOne;
        std::function<void()> scheduleSeveral;
        std::function<void()> clear;
        std::function<void(qint64 matchId)> openMatch;
        std::function<void(const MatchGame &match)> editMatch;
    };

    CompetitionMatchesTab(media::NetworkImageLoader *loader, Actions actions, QWidget *parent = nullptr);
    ~CompetitionMatchesTab() override;

    // Shows the overview's matches; the organiser's buttons and "Modifier" when `owner`.
    void setOverview(const CompetitionOverview &overview, bool owner);
    void clearFilters();

    FilterDropdown<QString> *dayFilter() const { return m_dayFilter; }
    FilterDropdown<qint64> *statusFilter() const { return m_statusFilter; }
    // The matches' rows, those built now and the keys of all that pass the filters.
    ui::CardView *rows() const { return m_rows; }

private:
    void render();
    QWidget *matchRow(qint64 id) const;

    media::NetworkImageLoader *m_loader;
    Actions m_actions;
    QWidget *m_ownerButtons;
    FilterDropdown<QString> *m_dayFilter;
    FilterDropdown<qint64> *m_statusFilter;
    ui::CardView *m_rows;
    QWidget *m_matchList;
    QWidget *m_noMatch;
    QList<MatchGame> m_matches;
    // The place of each match in m_matches by id (the first, when the server repeats one).
    QHash<qint64, qsizetype> m_index;
    // The places of the matches listed, each id once, in the server's order.
    QList<qsizetype> m_listed;
    QList<std::pair<QString, QString>> m_days;
    bool m_owner = false;
    std::optional<QString> m_day;
    std::optional<qint64> m_status;
};

} // namespace kelza
