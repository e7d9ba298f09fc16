#pragma once

#include "platform/ui/button.h"

#include <functional>

namespace kelza {

struct News;

// A counter of a post: an icon and its label in the muted colour; it runs `onTap` when
// pressed, and is shown disabled without one.
class NewsCounter : public ui::Button
{
    Q_OBJECT

public:
    NewsCounter(const QString &icon, const QString &label, std::function<void()> onTap = {}, QWidget *parent = nullptr);

    // "Vues (n)" and "Commentaires (n)".
    static QString viewsLabel(const News &post);
    static QString commentsLabel(const News &post);
};

// The like control of a post: a heart and "J'aime (n)", a filled heart in red while the post
// is liked (as the server said or here since), an outlined one in the muted colour otherwise.
// It stays enabled while a like is under way: each press is one request.
class NewsLikeButton : public ui::Button
{
    Q_OBJECT

public:
    explicit NewsLikeButton(const News &post, QWidget *parent = nullptr);

    bool showsLiked() const { return m_liked; }

private:
    bool m_liked;
};

} // namespace kelza
