/*
 * Builds one photo card as a widget tree laid out entirely at construction: cover, author row,
 * optional badge and comment, then the heart with its like count. The public constructor creates
 * an empty content widget and delegates to the private one, which hands it to SurfaceCard and then
 * fills it. The like state and count are read from the photo just once, so pressing the heart runs
 * the caller's callback and leaves icon, colour and number as they were.
 */
#include "features/media/presentation/media_photo_card.h"

#include "core/constants/app_theme.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/app_cover.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/label_badge.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kPictureHeight = 190; // kit: allow the photo's height in its card
constexpr int kPhotoAuthorAvatarSize = AppAvatarSize::sm;
constexpr int kHeartSize = 34; // kit: allow the heart button's square
constexpr int kHeartIconSize = 20; // kit: allow the heart glyph

// The author's avatar and name taking the free width, or the free width alone; the age at
// the end.
QHBoxLayout *authorRow(const MediaItem &photo, media::NetworkImageLoader *loader, const QString &age, QWidget *parent)
{
    // Created without a parent: the column that takes the row with addLayout becomes its owner,
    // while the widgets belong to `parent` from the start.
    auto *row = new QHBoxLayout;
    row->setSpacing(AppSpacing::xs);
    if (photo.ownerName) {
        auto *avatar =
            new AppAvatar(loader, photo.ownerAvatar, *photo.ownerName, kPhotoAuthorAvatarSize, false, {}, parent);
        avatar->setObjectName(QStringLiteral("ownerAvatar"));
        row->addWidget(avatar);
        auto *name = new ElidedLabel(
            *photo.ownerName, [](const ui::ThemeData &t) { return t.textTheme.titleSmall.withWeight(700); }, parent);
        name->setObjectName(QStringLiteral("ownerName"));
        row->addWidget(name, 1);
    } else {
        row->addStretch(1);
    }
    auto *ageLabel = new ui::Label(
        age, [](const ui::ThemeData &t) { return t.textTheme.bodySmall; }, parent);
    ageLabel->setObjectName(QStringLiteral("photoAge"));
    row->addWidget(ageLabel);
    return row;
}

} // namespace

// Zero and one both take the singular, so 0 gives "0 like" and 2 gives "2 likes".
QString likesText(qint64 count)
{
    return QString::number(count) + QStringLiteral(" like") + (count > 1 ? QStringLiteral("s") : QString());
}

// Delegating gives the new content widget a name: the base class and the constructor body both
// need the same pointer.
MediaPhotoCard::MediaPhotoCard(const MediaItem &photo, media::NetworkImageLoader *loader, const QString &age,
                               std::function<void()> onLike, QWidget *parent)
    : MediaPhotoCard(photo, loader, age, std::move(onLike), new QWidget, parent)
{ }

MediaPhotoCard::MediaPhotoCard(const MediaItem &photo, media::NetworkImageLoader *loader, const QString &age,
                               std::function<void()> onLike, QWidget *content, QWidget *parent)
    : SurfaceCard(content, QMargins(0, 0, 0, 0), {}, parent)
{
    // The surface gets zero margins so that the picture can reach the card's edges; the texts get
    // their side margins from the inner `body` layout instead.
    setObjectName(QStringLiteral("photoCard"));
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, AppSpacing::sm);
    column->setSpacing(AppSpacing::sm);
    const qreal radius = AppRadius::lg;
    column->addWidget(
        new AppCover(loader, photo.fichier, kPictureHeight, nullptr, CornerRadii{radius, radius, 0, 0}, content));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(AppSpacing::md, 0, AppSpacing::md, 0);
    body->setSpacing(AppSpacing::xs);
    body->addLayout(authorRow(photo, loader, age, content));
    if (photo.eventLabel) {
        auto *badge = new LabelBadge(
            *photo.eventLabel, [](const ui::ThemeData &t) { return t.colorScheme.primary; }, QStringLiteral("bolt"),
            false, content);
        badge->setObjectName(QStringLiteral("eventBadge"));
        // The card's width is the chip's limit: a long event is cut only at the card's edge.
        badge->setMaximumWidth(QWIDGETSIZE_MAX);
        // Aligned left, the badge keeps its own width instead of being stretched across the
        // column.
        body->addWidget(badge, 0, Qt::AlignLeft);
    }
    // An empty comment is treated like a missing one, so no blank label adds its height and
    // spacing.
    if (photo.commentaire && !photo.commentaire->isEmpty()) {
        auto *comment = new ui::Label(
            *photo.commentaire, [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }, content);
        comment->setObjectName(QStringLiteral("photoComment"));
        comment->setWordWrap(true);
        body->addWidget(comment);
    }

    auto *likesRow = new QHBoxLayout;
    likesRow->setSpacing(AppSpacing::xxs);
    // Copied into a local because the colour function below outlives this constructor; it holds
    // the bool itself, not a reference to `photo`.
    const bool liked = photo.likedByMe;
    m_heart = ui::Button::icon(liked ? QStringLiteral("favorite") : QStringLiteral("favorite_border"),
                               QStringLiteral("J'aime"), content);
    m_heart->setObjectName(QStringLiteral("likeButton"));
    m_heart->setFixedSize(kHeartSize, kHeartSize);
    m_heart->setIconSize(QSize(kHeartIconSize, kHeartIconSize));
    m_heart->setColors({.foreground = [liked](const ui::ThemeData &t) {
        return liked ? t.colorScheme.error : t.textTheme.bodySmall.color;
    }});
    // With the card as context, the connection ends when the card is destroyed. `onLike` must hold
    // a callable, since invoking an empty std::function throws; it is moved from here and can't be
    // used further down.
    connect(m_heart, &QPushButton::clicked, this, std::move(onLike));
    likesRow->addWidget(m_heart);
    m_likes = new ui::Label(
        likesText(photo.likesCount), [](const ui::ThemeData &t) { return t.textTheme.bodyMedium.withWeight(600); },
        content);
    m_likes->setObjectName(QStringLiteral("likesText"));
    likesRow->addWidget(m_likes);
    likesRow->addStretch(1);
    body->addLayout(likesRow);
    column->addLayout(body);
    // Spare height goes below the like row when the card is made taller than its content, so the
    // rows stay packed under the picture.
    column->addStretch(1);
}

} // namespace kelza
