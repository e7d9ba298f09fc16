#include "features/news/presentation/widgets/news_post_controls.h"

#include "features/news/data/models/news.h"
#include "platform/ui/theme_data.h"

namespace kelza {

namespace {

QString countedLabel(const QString &label, qint64 count)
{
    return label + QStringLiteral(" (") + QString::number(count) + QLatin1Char(')');
}

ui::ColorRole mutedNewsColor()
{
    return ui::ColorRole([](const ui::ThemeData &t) { return t.textTheme.bodySmall.color; });
}

} // namespace

NewsCounter::NewsCounter(const QString &icon, const QString &label, std::function<void()> onTap, QWidget *parent)
    : ui::Button(ui::Button::Kind::Text, label, parent)
{
    setIconName(icon);
    setColors({.foreground = mutedNewsColor()});
    setEnabled(bool(onTap));
    if (onTap)
        connect(this, &QPushButton::clicked, this, std::move(onTap));
}

QString NewsCounter::viewsLabel(const News &post)
{
    return countedLabel(QStringLiteral("Vues"), post.viewsCount);
}

QString NewsCounter::commentsLabel(const News &post)
{
    return countedLabel(QStringLiteral("Commentaires"), post.commentsCount);
}

NewsLikeButton::NewsLikeButton(const News &post, QWidget *parent)
    : ui::Button(ui::Button::Kind::Text, countedLabel(QStringLiteral("J'aime"), post.likesCount), parent)
    , m_liked(post.isLiked())
{
    setObjectName(QStringLiteral("newsLike"));
    setIconName(m_liked ? QStringLiteral("favorite") : QStringLiteral("favorite_border"));
    setColors({.foreground = m_liked ? ui::ColorRole([](const ui::ThemeData &t) { return t.colorScheme.error; })
                                     : mutedNewsColor()});
}

} // namespace kelza
