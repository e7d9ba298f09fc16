#pragma once

#include "features/auth/application/auth_state.h"
#include "features/competitions/data/models/competition.h"
#include "features/competitions/presentation/competitions_query.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "platform/ui/search_field.h"

#include <QList>

#include <memory>
#include <optional>

class QButtonGroup;

namespace kelza {

class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

namespace ui {
class Button;
class Chip;
class DropDown;
template<typename Row>
class RecordList;
} // namespace ui

// The page of "/competitions": the server's competitions for a name search (applied when
// submitted), a category, a gender, the user's own ones ("Mes compétitions", signed-in users
// only) and a status, as cards in the server's order. Every change of a filter asks the
// server again. Managers create competitions from here; the list is fetched again when the
// form they opened from the top bar closes.
class CompetitionsListScreen : public ui::Page
{
    Q_OBJECT

public:
    explicit CompetitionsListScreen(ProviderContainer &container, QWidget *parent = nullptr);

    // The filters in use.
    const CompQuery &query() const { return m_query; }

    ui::RecordList<Competition> *list() const { return m_list; }
    ui::SearchField *searchField() const { return m_search; }
    ui::Button *clearSearchButton() const { return m_search->clearButton(); }
    ui::DropDown *categoryChoice() const { return m_category; }
    ui::DropDown *genderChoice() const { return m_gender; }
    ui::Chip *mineChip() const { return m_mine; }
    // The status chips: "Toutes", then the four statuses in order.
    QList<ui::Chip *> statusChips() const { return m_statusChips; }
    // The top bar's creation button, and the one of the empty list.
    ui::Button *createButton() const { return m_createAction; }
    ui::Button *emptyCreateButton() const { return m_emptyCreate; }

private:
    // Applies a change of the filters and asks for the list of the new query.
    template<typename Change>
    void change(Change apply);
    void authChanged();
    QWidget *filters();
    QWidget *statusBar();
    // Opens the form; the list is fetched again once it closes when `reload`.
    void openForm(bool reload);
    void openCompetition(qint64 id);

    ProviderContainer &m_container;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    CompQuery m_query;
    ProviderSubscription<AuthStatePtr> m_auth;
    ui::Button *m_createAction;
    ui::Button *m_emptyCreate;
    ui::SearchField *m_search = nullptr;
    ui::DropDown *m_category = nullptr;
    ui::DropDown *m_gender = nullptr;
    ui::Chip *m_mine = nullptr;
    QList<ui::Chip *> m_statusChips;
    QButtonGroup *m_statusGroup = nullptr;
    ui::RecordList<Competition> *m_list;
};

} // namespace kelza
