#pragma once

#include "features/auth/application/auth_state.h"
#include "features/news/data/models/news.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"

#include <memory>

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

// The home page: the published posts of the cache, newest first, one card each, a search in
// their text at every keystroke, and "Publier" for a signed-in user. It asks the server
// nothing itself: the cache the sync and the news writes fill is what it shows, again after
// every change of it. A card is built once per post and kept while the post stays the same:
// searching only shows and hides cards.
class NewsFeedScreen : public ui::Page
{
    Q_OBJECT

public:
    static constexpr int cardMaxWidth = 680; // kit: allow the reading width of the feed's cards

    explicit NewsFeedScreen(ProviderContainer &container, QWidget *parent = nullptr);

    // The search in use: the typed text trimmed and lower-cased.
    QString query() const { return m_query; }
    ui::SearchField *searchField() const { return m_search; }
    ui::RecordList<News> *list() const { return m_list; }
    ui::Button *publishButton() const { return m_publish; }

private:
    void search(const QString &typed);
    QWidget *card(const News &post);

    ProviderContainer &m_container;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    QString m_query;
    ProviderSubscription<AuthStatePtr> m_auth;
    ui::SearchField *m_search;
    ui::RecordList<News> *m_list;
    ui::Button *m_publish;
};

} // namespace kelza
