#pragma once

#include "features/auth/application/auth_state.h"
#include "features/matches/application/match_competitions_link.h"
#include "features/matches/data/models/match_game.h"
#include "features/matches/presentation/list/match_query.h"
#include "features/teams/data/models/team.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "platform/ui/search_field.h"
#include "shared/widgets/filter_chips.h"
#include "shared/widgets/filter_dropdown.h"

#include <QList>

#include <memory>
#include <optional>

namespace kelza {

class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

namespace ui {
class Button;
class Chip;
template<typename Row>
class RecordList;
} // namespace ui

// The page of "/matches": the server's matches for a team-name search (applied when
// submitted), a competition, a category, a gender, a status and the user's own ones ("Mes
// matchs", signed-in users only), live ones first, then those to come, then the others, each
// group latest date first. Every change of a filter asks the server again. Managers,
// administrators and team owners schedule matches from here; team owners propose friendly
// ones.
class MatchesListScreen : public ui::Page
{
    Q_OBJECT

public:
    explicit MatchesListScreen(ProviderContainer &container, QWidget *parent = nullptr);

    // The filters in use.
    const MatchQuery &query() const { return m_query; }

    ui::RecordList<MatchGame> *list() const { return m_list; }
    ui::TextField *searchField() const { return m_search; }
    ui::Button *clearSearchButton() const { return m_search->clearButton(); }
    FilterDropdown<qint64> *competitionChoice() const { return m_competition; }
    FilterDropdown<QString> *categoryChoice() const { return m_category; }
    FilterDropdown<QString> *genderChoice() const { return m_gender; }
    // "Tous", "En cours", "Futurs", "Terminés", "Annulés".
    FilterChips<std::optional<qint64>> *statusChips() const { return m_status; }
    ui::Chip *mineChip() const { return m_mine; }
    ui::Button *scheduleButton() const { return m_schedule; }
    ui::Button *proposeButton() const { return m_propose; }

private:
    // Applies a change of the filters and asks for the list of the new query.
    template<typename Change>
    void change(Change apply);
    // Who is signed in and which teams they own: the buttons shown.
    void showRights();
    void showCompetitions();
    QWidget *filters();
    QWidget *ownRow();

    ProviderContainer &m_container;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    MatchQuery m_query;
    ProviderSubscription<AuthStatePtr> m_auth;
    ProviderSubscription<AsyncValue<QList<Team>>> m_teams;
    ProviderSubscription<QList<NamedChoice>> m_competitions;
    ui::Button *m_schedule;
    ui::SearchField *m_search = nullptr;
    FilterDropdown<qint64> *m_competition = nullptr;
    FilterDropdown<QString> *m_category = nullptr;
    FilterDropdown<QString> *m_gender = nullptr;
    FilterChips<std::optional<qint64>> *m_status = nullptr;
    ui::Chip *m_mine = nullptr;
    ui::Button *m_propose = nullptr;
    ui::RecordList<MatchGame> *m_list;
};

} // namespace kelza
