/*
 * Shows a match's photos as cards and applies likes as the server answers them. showItems turns
 * m_items into rows keyed by place and hands them to the list, which calls photoCard to build the
 * cards. Any change to m_items must therefore be followed by showItems. Liking and opening the
 * upload page both run as detached coroutines; these are static and hold the gallery through a
 * QPointer, because it can be destroyed while they wait. Their errors end in showError.
 */
#include "features/media/presentation/match_media_gallery.h"

#include "core/constants/app_theme.h"
#include "features/media/application/media_providers.h"
#include "features/media/data/media_gallery_time.h"
#include "features/media/presentation/media_photo_card.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/system/clock_provider.h"
#include "platform/ui/button.h"
#include "platform/ui/record_list.h"
#include "platform/ui/screen_action.h"
#include "platform/ui/snack_bar.h"
#include "shared/paths/matches_paths.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kCardEstimate = 340;

} // namespace

MatchMediaGallery::MatchMediaGallery(ProviderContainer &container, qint64 matchId, QList<MediaItem> items,
                                     bool canUpload, std::function<void()> onChanged, QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_matchId(matchId)
    , m_items(std::move(items))
    , m_onChanged(std::move(onChanged))
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_clock(container.read(clockProvider))
    , m_list(new ui::RecordList<GalleryPhoto>([](const GalleryPhoto &shown) { return shown.place; }))
{
    if (canUpload) {
        m_addButton = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Ajouter une photo"));
        m_addButton->setObjectName(QStringLiteral("addPhotoButton"));
        m_addButton->setIconName(QStringLiteral("add_a_photo"));
        connect(m_addButton, &QPushButton::clicked, this, &MatchMediaGallery::openUpload);
        auto *bar = new QWidget;
        auto *row = new QHBoxLayout(bar);
        row->setContentsMargins(0, 0, 0, 0);
        row->addStretch(1);
        row->addWidget(m_addButton);
        m_list->addHeader(bar, AppSpacing::sm);
    }
    m_list->setObjectName(QStringLiteral("photoList"));
    m_list->setEmptyState(QStringLiteral("photo_library"), QStringLiteral("Aucune photo"),
                          QStringLiteral("Les photos et commentaires du match apparaîtront ici."));
    ui::CardView *cards =
        m_list->showCards([this](const GalleryPhoto &shown) { return photoCard(shown); }, ui::twoPaneColumns());
    cards->setSpacing(AppSpacing::md);
    cards->setEstimatedHeight(kCardEstimate);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_list);
    // Comes last, once the list has its empty state and its card builder.
    showItems();
}

void MatchMediaGallery::setItems(QList<MediaItem> items)
{
    m_items = std::move(items);
    showItems();
}

void MatchMediaGallery::showItems()
{
    QList<GalleryPhoto> shown;
    shown.reserve(m_items.size());
    for (qsizetype place = 0; place < m_items.size(); ++place)
        shown.append({place, m_items.at(place)});
    m_list->setValue(AsyncValue<QList<GalleryPhoto>>::data(shown));
}

QWidget *MatchMediaGallery::photoCard(const GalleryPhoto &shown)
{
    // Copied out because the card's callback runs long after `shown` has gone.
    const qint64 mediaId = shown.photo.id;
    // The age is worked out when the card is built, so it stays as written until the photo gets a
    // new card.
    return new MediaPhotoCard(shown.photo, m_imageLoader.get(), media_gallery::timeAgo(shown.photo.createdAt, *m_clock),
                              [this, mediaId] { like(mediaId); });
}

void MatchMediaGallery::like(qint64 mediaId)
{
    // No busy state: every press sends its own request.
    ui::ScreenAction::detached(this, sendLike(this, m_container.read(mediaRepositoryProvider), mediaId),
                               [this](const QString &message) { showError(message); });
}

// The shared pointer keeps the repository alive across the wait. The QPointer turns null if the
// gallery is destroyed meanwhile, and the answer is then dropped.
QCoro::Task<> MatchMediaGallery::sendLike(QPointer<MatchMediaGallery> gallery,
                                          std::shared_ptr<MediaRepository> repository, qint64 mediaId)
{
    const LikeState state = co_await repository->toggleLike(mediaId);
    if (gallery)
        gallery->applyLike(mediaId, state);
}

void MatchMediaGallery::applyLike(qint64 mediaId, LikeState state)
{
    // The loop goes on after a match, since the same photo may stand at several places and its
    // cards must agree.
    for (MediaItem &item : m_items) {
        if (item.id != mediaId)
            continue;
        // The server's count replaces the old one instead of being adjusted by one, so likes from
        // other users show up too. With several requests under way, the last answer to arrive
        // wins.
        item.likesCount = state.count;
        item.likedByMe = state.liked;
    }
    // The patched photos get new cards; a heart that held the focus hands it on to the new one.
    showItems();
}

void MatchMediaGallery::openUpload()
{
    ui::ScreenAction::detached(this, waitForUpload(this, &m_container, m_matchId),
                               [this](const QString &message) { showError(message); });
}

QCoro::Task<> MatchMediaGallery::waitForUpload(QPointer<MatchMediaGallery> gallery, ProviderContainer *container,
                                               qint64 matchId)
{
    // Resumes when the pushed page is closed. Its result is not looked at, so the callback runs
    // whether or not a photo was published.
    co_await Navigation(*container).push(matches_paths::media(matchId));
    if (gallery && gallery->m_onChanged)
        gallery->m_onChanged();
}

void MatchMediaGallery::showError(const QString &message)
{
    // An empty message means there is nothing to tell the user, so no bar appears.
    if (!message.isEmpty())
        ui::showSnack(this, message, true);
}

} // namespace kelza
