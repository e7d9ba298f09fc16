#pragma once

#include "features/media/data/media_repository.h"
#include "shared/models/media_item.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <memory>

namespace kelza {

class Clock;
class ProviderContainer;

namespace media {
class NetworkImageLoader;
}

namespace ui {
class Button;
template<typename Row>
class RecordList;
} // namespace ui

// A photo where the gallery shows it: the list may name one photo twice, so each card is
// kept by its place in the list.
struct GalleryPhoto
{
    qint64 place = 0;
    MediaItem photo;

    bool operator==(const GalleryPhoto &) const = default;
};

// The photos of a match: one card per photo in list order, in two columns from 900 pixels
// and one below, or the empty panel; with `canUpload`, the button "Ajouter une photo" above
// them opens the upload page of the match and, once that page is closed, runs `onChanged`.
//
// The gallery shows its own copy of the photos: a like answered by the server changes the
// count and heart of that photo in the copy only, and setItems (called by the parent each
// time it shows its data again) replaces the copy, likes applied here included. Likes are
// not serialised: each press sends its request and each answer is applied as it arrives.
class MatchMediaGallery : public QWidget
{
    Q_OBJECT

public:
    MatchMediaGallery(ProviderContainer &container, qint64 matchId, QList<MediaItem> items, bool canUpload,
                      std::function<void()> onChanged = {}, QWidget *parent = nullptr);

    // The parent's photos replace the gallery's copy.
    void setItems(QList<MediaItem> items);
    const QList<MediaItem> &items() const { return m_items; }

    ui::RecordList<GalleryPhoto> *list() const { return m_list; }
    // The add button; null without `canUpload`.
    ui::Button *addButton() const { return m_addButton; }

private:
    QWidget *photoCard(const GalleryPhoto &shown);
    void showItems();
    void like(qint64 mediaId);
    // Every photo of `mediaId` in the copy takes the answer's count and heart.
    void applyLike(qint64 mediaId, LikeState state);
    void openUpload();
    void showError(const QString &message);

    static QCoro::Task<> sendLike(QPointer<MatchMediaGallery> gallery, std::shared_ptr<MediaRepository> repository,
                                  qint64 mediaId);
    static QCoro::Task<> waitForUpload(QPointer<MatchMediaGallery> gallery, ProviderContainer *container,
                                       qint64 matchId);

    ProviderContainer &m_container;
    qint64 m_matchId;
    QList<MediaItem> m_items;
    std::function<void()> m_onChanged;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    std::shared_ptr<const Clock> m_clock;
    ui::RecordList<GalleryPhoto> *m_list;
    ui::Button *m_addButton = nullptr;
};

} // namespace kelza
