#pragma once

#include "platform/screen/page.h"
#include "shared/models/user_page.h"
#include "shared/models/user_query.h"

#include <QColor>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace kelza {

class PeopleFilters;
class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

namespace ui {
struct ThemeData;
template<typename Row>
class RecordList;
} // namespace ui

// The page of "/users": the server's users one page at a time, with a search and the
// genre, category and post filters; a table from 860 pixels of list width, cards below.
// Every user leads to their profile. A filter change goes back to page 1; choosing a page
// keeps the filters.
class UsersDirectoryScreen : public ui::Page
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
    bool isWideLayout() const;
    int listWidth() const;
    PeopleFilters *filters() const { return m_filters; }
    ui::RecordList<PlayerUser> *list() const { return m_list; }

    // Blue for "Masculin", the muted text colour without a genre, red otherwise.
    static QColor genreColor(const std::optional<QString> &genre, const ui::ThemeData &theme);

private:
    UserQuery query(qint64 page) const;
    void showTable();
    QWidget *userCard(const PlayerUser &user);
    void renderHeader();
    // Applies a filter change and goes back to page 1.
    void setFilter(const std::function<void()> &change);
    void openUser(qint64 id);

    std::function<void(const QString &)> m_open;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    QString m_search;
    std::optional<QString> m_genre;
    std::optional<QString> m_categorie;
    std::optional<QString> m_poste;

    QWidget *m_header;
    QVBoxLayout *m_headerSlot;
    std::optional<qint64> m_headerTotal;
    PeopleFilters *m_filters;
    ui::RecordList<PlayerUser> *m_list;
};

} // namespace kelza
