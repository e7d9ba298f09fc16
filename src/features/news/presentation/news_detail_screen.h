#pragma once

#include "features/auth/application/auth_state.h"
#include "features/news/data/models/news.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "platform/ui/screen_action.h"

#include <memory>
#include <optional>
#include <utility>

class QVBoxLayout;

namespace kelza {

class MultiLineField;
class NewsLikeButton;
class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

namespace ui {
class AsyncView;
class Button;
class Label;
template<typename Row>
class RecordList;
} // namespace ui

// The page of one post, read from the server each time it opens: its author and age, its
// body as safe HTML, its counters and like button, its comments in the server's order, and
// a bar to write a comment for a signed-in user. Its author may edit it in the composer or
// delete it. While the post reloads (after a comment, a like or an edit) the previous copy
// stays; a request still running when the page closes finishes without touching it. Read
// again, the page builds again only the parts of the post that changed (its head, its text,
// its counters) and the cards of the comments that changed.
class NewsDetailScreen : public ui::Page
{
    Q_OBJECT

public:
    static constexpr int columnMaxWidth = 760; // kit: allow the reading width of a post
    static inline const QString deletionFailedMessage = QStringLiteral("Suppression impossible.");

    NewsDetailScreen(ProviderContainer &container, qint64 id, QWidget *parent = nullptr);

    qint64 postId() const { return m_id; }
    ui::AsyncView *body() const { return m_body; }
    // The post on the page, if any.
    const std::optional<News> &shownPost() const { return m_shown; }
    // Null unless the signed-in user wrote the post.
    ui::Button *editButton() const { return m_edit; }
    ui::Button *deleteButton() const { return m_delete; }
    NewsLikeButton *likeButton() const { return m_like; }
    ui::RecordList<NewsComment> *comments() const { return m_comments; }
    // The bar's text for a visitor, and its field and button for a signed-in user.
    ui::Label *signedOutText() const { return m_signedOut; }
    MultiLineField *commentField() const { return m_field; }
    ui::Button *sendButton() const { return m_send; }

private:
    // What the head of the post shows.
    struct PostHeadFacts
    {
        QString name;
        std::optional<QString> avatar;
        QString createdAt;
        bool owner = false;

        bool operator==(const PostHeadFacts &) const = default;
    };
    // What the counters under the post show.
    struct PostCounterFacts
    {
        qint64 views = 0;
        qint64 likes = 0;
        bool liked = false;
        qint64 comments = 0;

        bool operator==(const PostCounterFacts &) const = default;
    };

    QWidget *content();
    QWidget *commentBar();
    void render(const AsyncValue<News> &post);
    void showPost(const News &post);
    QWidget *postHead(const PostHeadFacts &facts);
    QWidget *postText(const QString &html);
    QWidget *postCounters(const News &post);
    void authChanged();
    void reload();
    void send();
    void like();
    void remove();
    void edit();

    ProviderContainer &m_container;
    qint64 m_id;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    std::optional<News> m_shown;
    ui::AsyncView *m_body;
    QVBoxLayout *m_postLayout = nullptr;
    QWidget *m_head = nullptr;
    PostHeadFacts m_headFacts;
    QWidget *m_text = nullptr;
    QString m_textShown;
    QWidget *m_counters = nullptr;
    PostCounterFacts m_counterFacts;
    ui::RecordList<NewsComment> *m_comments = nullptr;
    ui::Button *m_edit = nullptr;
    ui::Button *m_delete = nullptr;
    NewsLikeButton *m_like = nullptr;
    ui::Label *m_signedOut = nullptr;
    QWidget *m_composer = nullptr;
    QVBoxLayout *m_avatarSlot = nullptr;
    QWidget *m_commenterAvatar = nullptr;
    std::optional<std::pair<std::optional<QString>, QString>> m_commenter;
    MultiLineField *m_field = nullptr;
    ui::Button *m_send = nullptr;
    ProviderSubscription<AuthStatePtr> m_auth;
    ProviderSubscription<AsyncValue<News>> m_post;
    ui::ScreenAction m_sending;
    ui::ScreenAction m_deletion;
};

} // namespace kelza
