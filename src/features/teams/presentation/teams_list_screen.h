#pragma once

#include "features/auth/application/auth_state.h"
#include "features/teams/data/models/team.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"

#include <QList>

#include <memory>
#include <optional>
#include <tuple>

class QVBoxLayout;

namespace kelza {

class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

namespace ui {
class Button;
class SearchField;
template<typename Row>
class RecordList;
} // namespace ui

// The page of "/teams": every cached team as a card, a search over their names and
// places, a header counting them, and the shortcuts to the user's own team and to team
// creation. It sends no request of its own: the list is the cache the sync fills, and a
// refresh (F5, the top bar's button, "Réessayer") runs a sync.
class TeamsListScreen : public ui::Page
{
    Q_OBJECT

public:
    explicit TeamsListScreen(ProviderContainer &container, QWidget *parent = nullptr);

    // The filter in use: the search text trimmed and lower-cased.
    QString filter() const { return m_filter; }
    ui::SearchField *searchField() const { return m_search; }
    ui::RecordList<Team> *list() const { return m_list; }

    // "n équipe(s) sur la plateforme": the plural from 2 on.
    static QString countText(qsizetype count);
    // Whether the team's name or place contains `filter` (already lower-cased); an empty
    // filter lets every team pass.
    static bool passes(const Team &team, const QString &filter);
    // The member count the server gives, else the length of the member list.
    static qint64 memberCount(const Team &team);

private:
    // What the header shows: the team count, whether the user manages teams, their own team.
    using HeaderState = std::tuple<qsizetype, bool, std::optional<qint64>>;

    void authChanged();
    void renderHeader();
    QWidget *teamCard(const Team &team);
    void open(const QString &location);
    void refresh();

    ProviderContainer &m_container;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    QString m_filter;
    ProviderSubscription<AuthStatePtr> m_auth;
    ui::Button *m_createAction;
    ui::SearchField *m_search;
    QWidget *m_header;
    QVBoxLayout *m_headerSlot;
    std::optional<HeaderState> m_headerShown;
    ui::RecordList<Team> *m_list;
    // The user the cards' "Mon équipe" badges are for.
    qint64 m_cardsUser = 0;
};

} // namespace kelza
