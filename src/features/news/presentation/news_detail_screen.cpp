#include "features/news/presentation/news_detail_screen.h"

#include "core/constants/app_theme.h"
#include "core/constants/text_limits.h"
#include "features/auth/application/auth_providers.h"
#include "features/news/application/news_actions.h"
#include "features/news/application/news_feed_rules.h"
#include "features/news/application/news_providers.h"
#include "features/news/data/news_repository.h"
#include "features/news/presentation/news_html_style.h"
#include "features/news/presentation/widgets/news_comment_card.h"
#include "features/news/presentation/widgets/news_post_controls.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/record_list.h"
#include "platform/ui/snack_bar.h"
#include "shared/paths/news_paths.h"
#include "shared/utils/social_utils.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/multi_line_field.h"
#include "shared/widgets/safe_html_view.h"
#include "shared/widgets/surface_card.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kPostSkeletonCount = 3;
constexpr int kPostSkeletonHeight = 220; // kit: allow the height of a post's placeholder
constexpr int kPostAvatarSize = 48; // kit: allow the author's picture at the head of a post
constexpr int kCommenterAvatarSize = 38; // kit: allow the writer's picture beside the comment field
constexpr int kCommentMaxLines = 4;

void showNewsSnack(QWidget *page, const QString &message)
{
    if (!message.isEmpty())
        ui::showSnack(page, message, true);
}

} // namespace

NewsDetailScreen::NewsDetailScreen(ProviderContainer &container, qint64 id, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_id(id)
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_body(new ui::AsyncView)
    , m_sending(this,
                {.setBusy = [this](bool busy) { m_send->setBusy(busy); },
                 .showError = [this](const QString &message) { showNewsSnack(this, message); }})
    , m_deletion(this,
                 {.showError = [this](const QString &message) { showNewsSnack(this, message); },
                  .onUnexpected = [this](std::exception_ptr) { showNewsSnack(this, deletionFailedMessage); }})
{
    setTitle(QStringLiteral("Actualité"));
    setMaxWidth(columnMaxWidth);
    m_body->setObjectName(QStringLiteral("newsDetailBody"));
    m_body->setStandardStates(kPostSkeletonCount, kPostSkeletonHeight, [this] { reload(); });
    m_body->setDataView(content());
    addSection(m_body);
    setBottomBar(commentBar());
    setRefresh([this] { reload(); });

    m_auth = container.listen(this, authNotifierProvider, [this](const AuthStatePtr &) { authChanged(); });
    authChanged();
    m_post = container.listen(this, newsDetailProvider(id), [this](const AsyncValue<News> &post) { render(post); });
    render(m_post.read());
}

QWidget *NewsDetailScreen::content()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *post = new QWidget;
    m_postLayout = new QVBoxLayout(post);
    m_postLayout->setContentsMargins(0, 0, 0, 0);
    m_postLayout->setSpacing(0);
    auto *card = new SurfaceCard(post, {});
    card->setObjectName(QStringLiteral("newsPost"));
    column->addWidget(card);
    column->addSpacing(AppSpacing::xl);
    auto *heading = new ui::Label(
        QStringLiteral("Commentaires"), [](const ui::ThemeData &t) { return t.textTheme.titleMedium; }, content);
    heading->setObjectName(QStringLiteral("commentsHeading"));
    heading->setAlignment(Qt::AlignHCenter);
    column->addWidget(heading);
    column->addSpacing(AppSpacing::sm);

    m_comments = new ui::RecordList<NewsComment>([](const NewsComment &comment) { return comment.id; });
    m_comments->setObjectName(QStringLiteral("newsComments"));
    m_comments->setEmptyState(QStringLiteral("chat_bubble_outline"), QStringLiteral("Aucun commentaire"),
                              QStringLiteral("Soyez le premier à réagir."));
    m_comments
        ->showCards([this](const NewsComment &comment) { return new NewsCommentCard(m_imageLoader.get(), comment); },
                    ui::singleColumn())
        ->setSpacing(AppSpacing::grid);
    column->addWidget(m_comments);
    // The page's placeholders may be taller than a short post: the room left goes below.
    column->addStretch(1);
    return content;
}

QWidget *NewsDetailScreen::commentBar()
{
    auto *bar = new QWidget;
    bar->setObjectName(QStringLiteral("commentBar"));
    auto *column = new QVBoxLayout(bar);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new CardDivider(0, bar));
    auto *row = new QHBoxLayout;
    row->setContentsMargins(AppSpacing::md, AppSpacing::xs, AppSpacing::md, AppSpacing::xs);
    row->setSpacing(AppSpacing::xs);
    column->addLayout(row);

    m_signedOut = new ui::Label(
        QStringLiteral("Veuillez vous connecter pour commenter."),
        [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }, bar);
    m_signedOut->setObjectName(QStringLiteral("commentSignedOut"));
    m_signedOut->setAlignment(Qt::AlignCenter);
    m_signedOut->setWordWrap(true);
    row->addWidget(m_signedOut, 1);

    m_composer = new QWidget(bar);
    auto *composer = new QHBoxLayout(m_composer);
    composer->setContentsMargins(0, 0, 0, 0);
    composer->setSpacing(AppSpacing::xs);
    m_avatarSlot = new QVBoxLayout;
    m_avatarSlot->setContentsMargins(0, 0, 0, 0);
    composer->addLayout(m_avatarSlot);
    m_field = new MultiLineField(QString(), 1, m_composer);
    m_field->setObjectName(QStringLiteral("commentField"));
    m_field->setHint(QStringLiteral("Entrez votre commentaire"));
    m_field->setDense(true);
    m_field->setMaxLines(kCommentMaxLines);
    m_field->setMaxLength(text_limits::content);
    m_field->setReservesErrorSpace(false);
    composer->addWidget(m_field, 1);
    m_send = new ui::Button(ui::Button::Kind::Filled, {}, m_composer);
    m_send->setObjectName(QStringLiteral("sendComment"));
    m_send->setIconName(QStringLiteral("send"));
    m_send->setToolTip(QStringLiteral("Envoyer"));
    m_send->setAccessibleName(QStringLiteral("Envoyer"));
    // A click sends and leaves the keyboard in the field.
    m_send->setFocusPolicy(Qt::TabFocus);
    connect(m_send, &QPushButton::clicked, this, &NewsDetailScreen::send);
    composer->addWidget(m_send);
    row->addWidget(m_composer, 1);
    return bar;
}

void NewsDetailScreen::render(const AsyncValue<News> &post)
{
    m_body->showValue(
        post, [this](const News &shown) { showPost(shown); }, [](const News &) { return false; });
}

void NewsDetailScreen::showPost(const News &post)
{
    // A reload shows the copy it keeps until the new one comes: nothing to build again.
    if (m_shown == post)
        return;
    m_shown = post;
    // Each part of the post is built again only when what it shows changed.
    if (PostHeadFacts facts{news_feed::authorName(post), post.author ? post.author->avatar : std::nullopt,
                            post.createdAt.value_or(QString()), isOwner(m_auth.read(), post.idUtilisateur)};
        !m_head || facts != m_headFacts) {
        replacePart(m_postLayout, m_head, postHead(facts));
        m_headFacts = std::move(facts);
    }
    if (!m_text || post.contenu != m_textShown) {
        replacePart(m_postLayout, m_text, postText(post.contenu));
        m_textShown = post.contenu;
    }
    if (const PostCounterFacts facts{post.viewsCount, post.likesCount, post.isLiked(), post.commentsCount};
        !m_counters || facts != m_counterFacts) {
        replacePart(m_postLayout, m_counters, postCounters(post));
        m_counterFacts = facts;
    }
    m_comments->setValue(AsyncValue<QList<NewsComment>>::data(post.comments.value_or(QList<NewsComment>())));
}

QWidget *NewsDetailScreen::postHead(const PostHeadFacts &facts)
{
    auto *part = new QWidget;
    part->setObjectName(QStringLiteral("newsHead"));
    auto *column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *header = new QHBoxLayout;
    header->setContentsMargins(AppSpacing::md, AppSpacing::md, AppSpacing::sm, 0);
    header->setSpacing(AppSpacing::sm);
    header->addWidget(new AppAvatar(m_imageLoader.get(), facts.avatar, facts.name, kPostAvatarSize, false, {}, part));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpacing::hair);
    auto *author = new ElidedLabel(
        facts.name, [](const ui::ThemeData &t) { return t.textTheme.titleSmall.withColor(t.colorScheme.onSurface); },
        part);
    author->setObjectName(QStringLiteral("newsAuthor"));
    texts->addWidget(author);
    auto *age = new ui::Label(
        social_utils::timeAgo(facts.createdAt), [](const ui::ThemeData &t) { return t.textTheme.bodySmall; }, part);
    age->setObjectName(QStringLiteral("newsAge"));
    texts->addWidget(age);
    header->addLayout(texts, 1);
    header->setAlignment(texts, Qt::AlignVCenter);
    m_edit = nullptr;
    m_delete = nullptr;
    if (facts.owner) {
        m_edit = ui::Button::icon(QStringLiteral("edit"), QStringLiteral("Modifier"), part);
        m_edit->setObjectName(QStringLiteral("editNews"));
        m_edit->setToolTip(QStringLiteral("Modifier"));
        connect(m_edit, &QPushButton::clicked, this, &NewsDetailScreen::edit);
        header->addWidget(m_edit);
        m_delete = ui::Button::icon(QStringLiteral("delete"), QStringLiteral("Supprimer"), part);
        m_delete->setObjectName(QStringLiteral("deleteNews"));
        m_delete->setToolTip(QStringLiteral("Supprimer"));
        m_delete->setColors({.foreground = [](const ui::ThemeData &t) { return t.colorScheme.error; }});
        connect(m_delete, &QPushButton::clicked, this, &NewsDetailScreen::remove);
        header->addWidget(m_delete);
    }
    column->addLayout(header);
    column->addWidget(new CardDivider(AppSpacing::sm, part));
    return part;
}

QWidget *NewsDetailScreen::postText(const QString &html)
{
    auto *part = new QWidget;
    part->setObjectName(QStringLiteral("newsText"));
    auto *column = new QVBoxLayout(part);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    auto *view = new SafeHtmlView(m_imageLoader.get(), &newsHtmlStyle, SafeHtmlView::Sizing::FitsContent, part);
    view->setObjectName(QStringLiteral("newsBody"));
    view->setPostHtml(html);
    auto *htmlBox = new QVBoxLayout;
    htmlBox->setContentsMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md);
    htmlBox->addWidget(view);
    column->addLayout(htmlBox);
    column->addWidget(new CardDivider(0, part));
    return part;
}

QWidget *NewsDetailScreen::postCounters(const News &post)
{
    auto *part = new QWidget;
    part->setObjectName(QStringLiteral("newsCounters"));
    auto *counters = new QHBoxLayout(part);
    counters->setContentsMargins(AppSpacing::xs, AppSpacing::xxs, AppSpacing::xs, AppSpacing::xxs);
    counters->setSpacing(AppSpacing::xxs);
    auto *views = new NewsCounter(QStringLiteral("visibility"), NewsCounter::viewsLabel(post), {}, part);
    views->setObjectName(QStringLiteral("newsViews"));
    counters->addWidget(views, 1);
    m_like = new NewsLikeButton(post, part);
    connect(m_like, &QPushButton::clicked, this, &NewsDetailScreen::like);
    counters->addWidget(m_like, 1);
    auto *comments = new NewsCounter(QStringLiteral("chat_bubble_outline"), NewsCounter::commentsLabel(post), {}, part);
    comments->setObjectName(QStringLiteral("newsCommentsCount"));
    counters->addWidget(comments, 1);
    return part;
}

void NewsDetailScreen::authChanged()
{
    const AuthStatePtr auth = m_auth.read();
    const AppUser *user = signedInUser(auth);
    m_signedOut->setVisible(!user);
    m_composer->setVisible(user != nullptr);
    // The writer's picture is made again only when it shows somebody else (the bar hides it
    // while nobody is signed in).
    if (user && (!m_commenterAvatar || m_commenter != std::pair(user->avatar, user->fullName()))) {
        m_commenter = std::pair(user->avatar, user->fullName());
        auto *avatar =
            new AppAvatar(m_imageLoader.get(), user->avatar, user->fullName(), kCommenterAvatarSize, false, {});
        avatar->setObjectName(QStringLiteral("commenterAvatar"));
        replacePart(m_avatarSlot, m_commenterAvatar, avatar);
    }
    // The owner's buttons follow the user.
    if (m_shown) {
        const News shown = *m_shown;
        m_shown.reset();
        showPost(shown);
    }
}

void NewsDetailScreen::reload()
{
    m_container.invalidate(newsDetailProvider(m_id));
}

void NewsDetailScreen::send()
{
    if (m_sending.isRunning())
        return;
    const QString text = m_field->text().trimmed();
    if (text.isEmpty() || !m_field->checkLength())
        return;
    m_sending.run(m_container.read(newsRepositoryProvider)->addComment(m_id, text), [this](const NewsComment &) {
        m_field->setText({});
        reload();
    });
}

void NewsDetailScreen::like()
{
    ui::ScreenAction::detached(this, likeNewsAndReload(m_container.read(newsRepositoryProvider), &m_container, m_id),
                               [this](const QString &message) { showNewsSnack(this, message); });
}

void NewsDetailScreen::remove()
{
    std::shared_ptr<NewsRepository> repository = m_container.read(newsRepositoryProvider);
    m_deletion.confirmThenRun(
        {QStringLiteral("Supprimer cette actualité ?"), QStringLiteral("Cette action est définitive."),
         QStringLiteral("Supprimer"), true},
        [repository, id = m_id] { return repository->deleteNews(id); }, [this] { Navigation(m_container).pop(); });
}

void NewsDetailScreen::edit()
{
    if (m_shown)
        Navigation(m_container).open(news_paths::compose(), *m_shown);
}

} // namespace kelza
