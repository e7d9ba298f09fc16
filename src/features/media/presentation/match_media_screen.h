#pragma once

#include "features/matches/data/models/match_overview.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "platform/ui/screen_action.h"
#include "shared/widgets/image_picker.h"

#include <QCoro/QCoroTask>
#include <QPointer>

#include <optional>

class QVBoxLayout;

namespace kelza {

class MatchMediaGallery;
class MultiLineField;
class PhotoPictureZone;
class ProviderContainer;

namespace ui {
class AsyncView;
class Button;
class DropDown;
class Form;
} // namespace ui

// The page on which a user publishes a photo of a match: the picked picture, the team event
// it shows (the last recorded first, cancelled ones included), a comment, "Valider"; under
// it the match's photos. A published photo reloads the match overview and empties the form,
// the page staying open. An upload still running when the page closes finishes and reloads
// the overview; nothing of the page is touched then.
class MatchMediaScreen : public ui::Page
{
    Q_OBJECT

public:
    // The picked picture: at most this wide, JPEG at this quality.
    static constexpr ui::ImagePickOptions pickOptions{1920, 85};

    MatchMediaScreen(ProviderContainer &container, qint64 matchId, QWidget *parent = nullptr);

    qint64 matchId() const { return m_matchId; }

    // Replaces the file dialog and the camera (tests).
    void setPicker(ui::ImagePicker picker) { m_picker = std::move(picker); }
    // Asks for a picture from `source`; a chosen one is prepared, then shown.
    void pick(ui::ImageSource source = ui::ImageSource::Gallery);
    bool isPreparingPhoto() const { return m_prepare.isRunning(); }
    const std::optional<ui::PickedImage> &pickedPhoto() const { return m_photo; }
    bool isUploading() const { return m_upload.isRunning(); }

    ui::AsyncView *body() const { return m_body; }
    PhotoPictureZone *pictureZone() const { return m_zone; }
    ui::Button *galleryButton() const { return m_galleryButton; }
    ui::Button *cameraButton() const { return m_cameraButton; }
    ui::DropDown *eventChoice() const { return m_event; }
    MultiLineField *commentField() const { return m_comment; }
    ui::Button *submitButton() const { return m_submit; }
    MatchMediaGallery *gallery() const { return m_gallery; }

private:
    QWidget *content();
    QWidget *formCard();
    ui::Button *sourceButton(const QString &text, const QString &name, const QString &icon, ui::ImageSource source);
    void render(const AsyncValue<MatchOverview> &overview);
    void showOverview(const MatchOverview &overview);
    void showEvents(const QList<GameEvent> &events);
    void showPicked(ui::PickedImage photo);
    void setBusy(bool busy);
    void submit();
    void reset();

    static QCoro::Task<std::optional<ui::PickedImage>> choose(ui::ImagePicker picker, ui::ImageSource source,
                                                              QPointer<QWidget> parent);
    // Uploads, then reloads the match overview, whether or not the page is still there.
    static QCoro::Task<> publish(ProviderContainer *container, qint64 matchId, QString comment,
                                 std::optional<qint64> eventId, ui::PickedImage photo);

    ProviderContainer &m_container;
    qint64 m_matchId;
    ui::ImagePicker m_picker;
    std::optional<ui::PickedImage> m_photo;
    ui::AsyncView *m_body;
    QVBoxLayout *m_headerSlot = nullptr;
    PhotoPictureZone *m_zone = nullptr;
    ui::Button *m_galleryButton = nullptr;
    ui::Button *m_cameraButton = nullptr;
    ui::DropDown *m_event = nullptr;
    MultiLineField *m_comment = nullptr;
    ui::Form *m_form = nullptr;
    ui::Button *m_submit = nullptr;
    MatchMediaGallery *m_gallery = nullptr;
    ProviderSubscription<AsyncValue<MatchOverview>> m_overview;
    ui::ScreenAction m_prepare;
    ui::ScreenAction m_upload;
};

} // namespace kelza
