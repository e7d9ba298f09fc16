/*
 * Lays out one post as a clickable card, from top to bottom: author header, optional cover,
 * excerpt, divider and counters. Everything is computed from the post during construction and no
 * method updates it afterwards, so a changed post needs a new card. Pressing the card or its
 * comments counter navigates to the post, while the like button sends a request through the news
 * repository.
 */
#include "features/news/presentation/widgets/news_card.h"

#include "core/constants/api_constants.h"
#include "core/constants/app_theme.h"
#include "features/news/application/news_actions.h"
#include "features/news/application/news_feed_rules.h"
#include "features/news/application/news_providers.h"
#include "features/news/presentation/widgets/news_excerpt.h"
#include "features/news/presentation/widgets/news_post_controls.h"
#include "platform/routing/navigation.h"
#include "platform/ui/label.h"
#include "platform/ui/screen_action.h"
#include "platform/ui/snack_bar.h"
#include "shared/paths/news_paths.h"
#include "shared/utils/html_text.h"
#include "shared/utils/social_utils.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/app_cover.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

void openNewsPost(ProviderContainer &container, qint64 id)
{
    Navigation(container).open(news_paths::post(id));
}

} // namespace

// Creates the content widget before delegating, because the base class needs it as an argument and
// the constructor body needs the same pointer to fill it.
NewsCard::NewsCard(ProviderContainer &container, media::NetworkImageLoader *loader, const News &post, QWidget *parent)
    : NewsCard(container, loader, post, new QWidget, parent)
{ }

// The press handler copies the id, since the post is a reference that may not outlive this call
// and m_postId is not yet set while the base is built. The container is captured by reference, so
// it must outlive the card.
NewsCard::NewsCard(ProviderContainer &container, media::NetworkImageLoader *loader, const News &post, QWidget *content,
                   QWidget *parent)
    : SurfaceCard(
          content, {}, [&container, id = post.id] { openNewsPost(container, id); }, parent)
    , m_container(container)
    , m_postId(post.id)
{
    setObjectName(QStringLiteral("newsCard"));
    setProperty("newsId", post.id);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);

    const QString name = news_feed::authorName(post);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::sm);
    header->setSpacing(AppSpacing::sm);
    // A post without an author, or whose author has no picture, passes an empty optional to the
    // avatar.
    const std::optional<QString> avatar = post.author ? post.author->avatar : std::nullopt;
    header->addWidget(new AppAvatar(loader, avatar, name, AppAvatarSize::xxl, false, {}, content));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpacing::hair);
    auto *author = new ElidedLabel(
        name, [](const ui::ThemeData &t) { return t.textTheme.titleSmall.withColor(t.colorScheme.onSurface); },
        content);
    author->setObjectName(QStringLiteral("newsAuthor"));
    texts->addWidget(author);
    // A post without a creation date passes an empty string to the age formatter.
    auto *age = new ui::Label(
        social_utils::timeAgo(post.createdAt.value_or(QString())),
        [](const ui::ThemeData &t) { return t.textTheme.bodySmall; }, content);
    age->setObjectName(QStringLiteral("newsAge"));
    texts->addWidget(age);
    // The stretch gives the texts the width left beside the avatar.
    header->addLayout(texts, 1);
    column->addLayout(header);

    // There are three cases. Without a picture in the body, m_cover stays null and no space is
    // taken. With a picture that yields no accepted address, a cover is built without loader or
    // address. With an accepted address, the cover receives both.
    if (firstImageFromHtml(post.contenu)) {
        // Assigned before the cover is built, because both its loader and its address arguments
        // depend on this result.
        m_coverAddress = news_feed::coverAddress(post, ApiConstants::mediaBaseUrl());
        m_cover = new AppCover(m_coverAddress ? loader : nullptr,
                               m_coverAddress ? std::optional(m_coverAddress->toString()) : std::nullopt, coverHeight,
                               nullptr, CornerRadii{0, 0, 0, 0}, content);
        m_cover->setObjectName(QStringLiteral("newsCover"));
        column->addWidget(m_cover);
    }

    auto *excerpt = new NewsExcerpt(news_feed::excerpt(post), content);
    auto *excerptBox = new QVBoxLayout;
    excerptBox->setContentsMargins(AppSpacing::md, AppSpacing::sm, AppSpacing::md, 0);
    excerptBox->addWidget(excerpt);
    column->addLayout(excerptBox);
    column->addWidget(new CardDivider(AppSpacing::sm, content));

    auto *counters = new QHBoxLayout;
    counters->setContentsMargins(AppSpacing::xs, 0, AppSpacing::xs, AppSpacing::xs);
    counters->setSpacing(AppSpacing::xxs);
    // The empty callback leaves the views counter without an action of its own, unlike the
    // comments counter below.
    auto *views = new NewsCounter(QStringLiteral("visibility"), NewsCounter::viewsLabel(post), {}, content);
    views->setObjectName(QStringLiteral("newsViews"));
    // The three counters share the same stretch of 1, so the row's spare width is divided evenly
    // between them.
    counters->addWidget(views, 1);
    m_like = new NewsLikeButton(post, content);
    connect(m_like, &QPushButton::clicked, this, &NewsCard::like);
    counters->addWidget(m_like, 1);
    // The handler copies the id for the same reason as the card's own press handler: the post
    // reference may be gone by the time of the press.
    auto *comments = new NewsCounter(
        QStringLiteral("chat_bubble_outline"), NewsCounter::commentsLabel(post),
        [&container, id = post.id] { openNewsPost(container, id); }, content);
    comments->setObjectName(QStringLiteral("newsComments"));
    counters->addWidget(comments, 1);
    column->addLayout(counters);
}

// Leaves the button and its count untouched: the new figures come with the reloaded post, and a
// failure message is shown as a snack on this card. The repository is read from the container at
// each press instead of being kept as a member.
void NewsCard::like()
{
    // Two quick presses are two requests; each answer reaches the cache when it comes.
    ui::ScreenAction::detached(this,
                               likeNewsAndReload(m_container.read(newsRepositoryProvider), &m_container, m_postId),
                               [this](const QString &message) { ui::showSnack(this, message, true); });
}

} // namespace kelza
