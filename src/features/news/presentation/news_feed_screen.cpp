/*
 * Wires a searchable list of cards to the news provider. The constructor gives the list its card
 * builder, filter and sort, then starts watching the provider that supplies the posts. Typing goes
 * through the search slot, which stores a normalised query that the filter reads back, so the
 * query must change before the list is refiltered. The signed-in state drives the publish button
 * separately from the list.
 */
#include "features/news/presentation/news_feed_screen.h"

#include "core/constants/app_theme.h"
#include "features/auth/application/auth_providers.h"
#include "features/news/application/news_feed_rules.h"
#include "features/news/application/news_providers.h"
#include "features/news/presentation/widgets/news_card.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/record_list.h"
#include "platform/ui/search_field.h"
#include "shared/paths/news_paths.h"
#include "shared/widgets/surface_card.h"

namespace kelza {

namespace {

constexpr int kNewsSkeletonCount = 3;
constexpr int kNewsSkeletonHeight = 280; // kit: allow the height of a post's card
constexpr int kNewsFeedBottomRoom = 96; // kit: allow room for the floating button under the last card
const QString kNewsEmptyIcon = QStringLiteral("newspaper");

} // namespace

NewsFeedScreen::NewsFeedScreen(ProviderContainer &container, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_search(new ui::SearchField({.hint = QStringLiteral("Rechercher ici"), .clearButton = false}))
    , m_list(new ui::RecordList<News>([](const News &post) { return post.id; }))
    , m_publish(new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Publier")))
{
    setTitle(QStringLiteral("Actualités"));
    setMaxWidth(cardMaxWidth);
    setBodyMargins(QMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, kNewsFeedBottomRoom));

    m_search->setObjectName(QStringLiteral("newsSearch"));
    connect(m_search, &ui::SearchField::searched, this, &NewsFeedScreen::search);

    m_list->setObjectName(QStringLiteral("newsList"));
    m_list->addHeader(new SurfaceCard(m_search), AppSpacing::xxs);
    m_list->setSkeleton(kNewsSkeletonCount, kNewsSkeletonHeight, AppSpacing::md);
    m_list->setEmptyState(kNewsEmptyIcon, QStringLiteral("Aucune actualité"),
                          QStringLiteral("Soyez le premier à publier une actualité."));
    m_list->showCards([this](const News &post) { return card(post); }, ui::singleColumn())->setSpacing(AppSpacing::md);
    // The filter captures the page, not a copy of the query, so it reads the current m_query at
    // each call and needs no new registration when the search changes.
    m_list->setFilter([this](const News &post) { return news_feed::isListed(post, m_query); });
    m_list->setSort(&news_feed::listedBefore);
    addSection(m_list);
    setRefresh([this] { m_list->refresh(); });

    m_publish->setObjectName(QStringLiteral("publishNews"));
    m_publish->setIconName(QStringLiteral("edit"));
    connect(m_publish, &QPushButton::clicked, this, [this] { Navigation(m_container).open(news_paths::compose()); });
    setFloatingAction(m_publish);
    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &auth) {
        m_publish->setVisible(signedInUser(auth) != nullptr);
    });
    // Sets the starting visibility from the current session; the listener above handles later
    // changes.
    m_publish->setVisible(signedInUser(m_auth.read()) != nullptr);

    // Comes last so that the card builder, filter and sort are already in place when posts reach
    // the list.
    m_list->watch(container, newsFeedProvider);
}

void NewsFeedScreen::search(const QString &typed)
{
    const QString query = news_feed::searchKey(typed);
    // Compares normalised keys, not typed text: going from "foot" to "Foot " gives the same key,
    // so nothing is filtered again.
    if (query == m_query)
        return;
    m_query = query;
    if (m_query.isEmpty())
        m_list->setEmptyState(kNewsEmptyIcon, QStringLiteral("Aucune actualité"),
                              QStringLiteral("Soyez le premier à publier une actualité."));
    else
        m_list->setEmptyState(kNewsEmptyIcon, QStringLiteral("Aucun résultat"));
    // Must follow the assignment of m_query, which the filter reads; the empty state is also
    // chosen by then, so a search without matches shows the right text.
    m_list->refilter();
}

QWidget *NewsFeedScreen::card(const News &post)
{
    // The card gets a bare pointer to the loader; the page's shared pointer keeps it alive.
    return new NewsCard(m_container, m_imageLoader.get(), post);
}

} // namespace kelza
