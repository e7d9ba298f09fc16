#pragma once

#include "features/players/data/models/user_page.h"
#include "features/players/data/models/user_query.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"

#include <QColor>
#include <QWidget>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace kelza {

class PageBody;
class PeopleFilters;
class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

namespace ui {
struct ThemeData;
}

// The page of "/users": the server's users one page at a time, with a search and the
// genre, category and post filters; a table from 860 pixels of list width, cards below.
// Every user leads to their profile. A filter change goes back to page 1; choosing a page
// keeps the filters.
class UsersDirectoryScreen : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kWideFrom = 860;

    // `open` opens a location ("/users/12") over the page; by default the application's
    // navigation does.
    explicit UsersDirectoryScreen(ProviderContainer &container, std::function<void(const QString &)> open = {},
                                  QWidget *parent = nullptr);

    // The key of the page shown: search, genre, post, category, page.
    UserQuery query() const;
    // Whether the rows are shown as the table (the list is at least 860 pixels wide).
    bool isWideLayout() const { return m_wide; }
    int listWidth() const;
    PeopleFilters *filters() const { return m_filters; }
    PageBody *body() const { return m_body; }

    // Blue for "Masculin", the muted text colour without a genre, red otherwise.
    static QColor genreColor(const std::optional<QString> &genre, const ui::ThemeData &theme);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void watch();
    void render();
    void renderHeader(const AsyncValue<UserPage> &page);
    void renderContent(const AsyncValue<UserPage> &page);
    void renderRows(const UserPage &page);
    void refresh();
    // Applies a filter change and goes back to page 1.
    void setFilter(const std::function<void()> &change);
    void setPage(qint64 page);
    void openUser(qint64 id);

    ProviderContainer &m_container;
    std::function<void(const QString &)> m_open;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    QString m_search;
    std::optional<QString> m_genre;
    std::optional<QString> m_categorie;
    std::optional<QString> m_poste;
    qint64 m_page = 1;
    bool m_wide = false;

    ProviderSubscription<AsyncValue<UserPage>> m_subscription;
    PageBody *m_body;
    QVBoxLayout *m_headerSlot;
    PeopleFilters *m_filters;
    QWidget *m_content;
    QVBoxLayout *m_contentLayout;
    std::optional<UserPage> m_shownPage;
};

} // namespace kelza
