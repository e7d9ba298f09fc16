#include "features/news/presentation/widgets/news_comment_card.h"

#include "core/constants/app_theme.h"
#include "features/news/application/news_feed_rules.h"
#include "platform/ui/label.h"
#include "shared/utils/social_utils.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/elided_label.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

NewsCommentCard::NewsCommentCard(media::NetworkImageLoader *loader, const NewsComment &comment, QWidget *parent)
    : NewsCommentCard(loader, comment, new QWidget, parent)
{ }

NewsCommentCard::NewsCommentCard(media::NetworkImageLoader *loader, const NewsComment &comment, QWidget *content,
                                 QWidget *parent)
    : SurfaceCard(content, QMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md), {}, parent)
{
    setObjectName(QStringLiteral("newsComment"));
    setProperty("commentId", comment.id);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::grid);

    const QString name = news_feed::commentAuthorName(comment);
    auto *header = new QHBoxLayout;
    header->setSpacing(AppSpacing::sm);
    // Without its author the comment shows a "?" in place of initials.
    const QString avatarName = comment.user ? name : QStringLiteral("?");
    header->addWidget(new AppAvatar(loader, comment.user ? comment.user->avatar : std::nullopt, avatarName,
                                    AppAvatarSize::xxl, false, {}, content));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpacing::hair);
    auto *author = new ElidedLabel(
        name, [](const ui::ThemeData &t) { return t.textTheme.titleSmall.withColor(t.status.success); }, content);
    author->setObjectName(QStringLiteral("commentAuthor"));
    texts->addWidget(author);
    texts->addWidget(new ui::Label(
        social_utils::timeAgo(comment.createdAt.value_or(QString())),
        [](const ui::ThemeData &t) { return t.textTheme.bodySmall; }, content));
    header->addLayout(texts, 1);
    column->addLayout(header);

    auto *text = new ui::Label(
        comment.contenu, [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }, content);
    text->setObjectName(QStringLiteral("commentText"));
    text->setWordWrap(true);
    column->addWidget(text);
}

} // namespace kelza
