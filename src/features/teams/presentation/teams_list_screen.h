#pragma once

#include "features/auth/application/auth_state.h"
#include "features/teams/data/models/team.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"

#include <QList>
#include <QWidget>

#include <memory>

class QVBoxLayout;

namespace kelza {

class PageBody;
class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

namespace ui {
class Button;
class TextField;
} // namespace ui

// The page of "/teams": every cached team as a card, a search over their names and
// places, a header counting them, and the shortcuts to the user's own team and to team
// creation. It sends no request of its own: the list is the cache the sync fills.
class TeamsListScreen : public QWidget
{
    Q_OBJECT

public:
    explicit TeamsListScreen(ProviderContainer &container, QWidget *parent = nullptr);

    // The filter in use: the search text trimmed and lower-cased.
    QString filter() const { return m_filter; }
    ui::TextField *searchField() const { return m_search; }
    PageBody *body() const { return m_body; }

    // "n équipe(s) sur la plateforme": the plural from 2 on.
    static QString countText(qsizetype count);
    // Whether the team's name or place contains `filter` (already lower-cased); an empty
    // filter lets every team pass.
    static bool passes(const Team &team, const QString &filter);
    // The member count the server gives, else the length of the member list.
    static qint64 memberCount(const Team &team);

private:
    void render();
    void renderHeader(const AsyncValue<QList<Team>> &teams);
    void renderList(const AsyncValue<QList<Team>> &teams);
    QWidget *teamCard(const Team &team, bool mine);
    void open(const QString &location);
    void refresh();

    ProviderContainer &m_container;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    QString m_filter;
    ProviderSubscription<AsyncValue<QList<Team>>> m_teams;
    ProviderSubscription<AuthStatePtr> m_auth;
    ui::Button *m_createAction;
    ui::TextField *m_search;
    PageBody *m_body;
    QVBoxLayout *m_headerSlot;
    QVBoxLayout *m_listSlot;
};

} // namespace kelza
