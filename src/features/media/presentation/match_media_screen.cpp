/*
 * Lets the user pick a photo, tie it to a match event, comment on it and publish it, above the
 * photos the match already has. The match overview arrives through render, and showOverview
 * spreads it over the header, the event choices and the gallery. A picked image goes from pick
 * through choose to showPicked, which stores it in m_photo for submit. After the upload, publish
 * invalidates the overview, so the new photo comes back along the same path as any other data.
 * Picking and uploading are separate actions, each with its own running state.
 */
#include "features/media/presentation/match_media_screen.h"

#include "core/constants/app_theme.h"
#include "core/constants/text_limits.h"
#include "features/matches/application/matches_providers.h"
#include "features/matches/data/match_date_text.h"
#include "features/media/application/media_providers.h"
#include "features/media/data/media_repository.h"
#include "features/media/presentation/match_media_gallery.h"
#include "features/media/presentation/photo_event_choices.h"
#include "features/media/presentation/widgets/photo_picture_zone.h"
#include "platform/providers/provider_container.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/form.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/snack_bar.h"
#include "shared/widgets/hero_header.h"
#include "shared/widgets/multi_line_field.h"
#include "shared/widgets/section_header.h"
#include "shared/widgets/surface_card.h"

#include <QComboBox>
#include <QPixmap>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kMediaSkeletonRows = 3;
constexpr int kMediaSkeletonHeight = 150; // kit: allow the height of a loading card
constexpr int kCommentLines = 2;
constexpr int kHeaderIconSize = 36; // kit: allow the header's camera glyph
const QString kSubmit = QStringLiteral("Valider");

// A missing team leaves its side blank: without a home team and with away team "B" the title is "
// VS B".
QString matchTitle(const MatchGame &match)
{
    const auto name = [](const std::optional<MatchTeamRef> &team) { return team ? team->nom : QString(); };
    return name(match.homeTeam) + QStringLiteral(" VS ") + name(match.awayTeam);
}

} // namespace

MatchMediaScreen::MatchMediaScreen(ProviderContainer &container, qint64 matchId, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_matchId(matchId)
    , m_picker(&ui::pickImage)
    , m_body(new ui::AsyncView)
    , m_prepare(this,
                {.showError =
                     [this](const QString &message) {
                         // Whatever went wrong while picking or preparing, the user reads one
                         // fixed sentence; the message only decides whether a bar appears at all.
                         if (!message.isEmpty())
                             ui::showSnack(this, QStringLiteral("Impossible d'accéder à la photo."), true);
                     }})
    , m_upload(this,
               {.setBusy = [this](bool busy) { setBusy(busy); },
                .showError =
                    [this](const QString &message) {
                        if (!message.isEmpty())
                            ui::showSnack(this, message, true);
                    }})
{
    setTitle(QStringLiteral("Médiater ce match"));
    m_body->setObjectName(QStringLiteral("mediaPageBody"));
    // The callback invalidates the overview so that it is loaded afresh. It refers to the
    // container, which must outlive the page.
    m_body->setStandardStates(kMediaSkeletonRows, kMediaSkeletonHeight,
                              [&container, matchId] { container.invalidate(matchOverviewProvider(matchId)); });
    // The widgets must exist before the first render, because showOverview writes straight into
    // the header slot, the event field and the gallery.
    m_body->setDataView(content());
    addSection(m_body);

    m_overview = container.listen(this, matchOverviewProvider(matchId),
                                  [this](const AsyncValue<MatchOverview> &overview) { render(overview); });
    // Shows the value already held by the provider at once, without waiting for its next change.
    render(m_overview.read());
}

QWidget *MatchMediaScreen::content()
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // The header has a layout of its own, so showOverview can replace it without disturbing the
    // form and the gallery below.
    m_headerSlot = new QVBoxLayout;
    m_headerSlot->setContentsMargins(0, 0, 0, 0);
    column->addLayout(m_headerSlot);
    column->addSpacing(AppSpacing::lg);
    column->addWidget(formCard());
    column->addWidget(new SectionHeader(QStringLiteral("Photos du match")));
    // Starts empty and is filled by showOverview. It has no add button, as this page is itself the
    // place to add a photo.
    m_gallery = new MatchMediaGallery(m_container, m_matchId, {}, false);
    column->addWidget(m_gallery);
    return content;
}

QWidget *MatchMediaScreen::formCard()
{
    m_form = new ui::Form;
    m_zone = new PhotoPictureZone;
    // Clicking the picture zone does the same as the gallery button.
    connect(m_zone, &QAbstractButton::clicked, this, [this] { pick(ui::ImageSource::Gallery); });
    m_form->addRow(m_zone);

    m_galleryButton = sourceButton(QStringLiteral("Galerie"), QStringLiteral("pickFromGallery"),
                                   QStringLiteral("photo_library"), ui::ImageSource::Gallery);
    m_cameraButton = sourceButton(QStringLiteral("Prendre une photo"), QStringLiteral("pickFromCamera"),
                                  QStringLiteral("photo_camera"), ui::ImageSource::Camera);
    m_form->addButtonRow({m_galleryButton, m_cameraButton});

    m_event = new ui::DropDown(QStringLiteral("Évènement"));
    m_event->setObjectName(QStringLiteral("photoEvent"));
    m_event->setHint(QStringLiteral("Choisissez l'évènement"));
    // The field keeps the page's width; a long entry is cut with an ellipsis.
    m_event->comboBox()->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_event->comboBox()->setMinimumContentsLength(1);
    m_form->addChoice(m_event);

    m_comment = new MultiLineField(QStringLiteral("Laissez un commentaire"), kCommentLines);
    m_comment->setObjectName(QStringLiteral("photoComment"));
    m_comment->setMaxLength(text_limits::otherText);
    m_form->addRow(m_comment);

    m_submit = new ui::Button(ui::Button::Kind::Filled, kSubmit);
    m_submit->setObjectName(QStringLiteral("publishPhoto"));
    m_form->setSubmitButton(m_submit);
    // Listens to the form's submission, not to the button's click, so every way the form has of
    // submitting leads to the same checks.
    connect(m_form, &ui::Form::submitted, this, &MatchMediaScreen::submit);
    return new SurfaceCard(m_form, QMargins(AppSpacing::lg, AppSpacing::lg, AppSpacing::lg, AppSpacing::lg));
}

ui::Button *MatchMediaScreen::sourceButton(const QString &text, const QString &name, const QString &icon,
                                           ui::ImageSource source)
{
    auto *button = new ui::Button(ui::Button::Kind::Outlined, text);
    button->setObjectName(name);
    button->setIconName(icon);
    connect(button, &QPushButton::clicked, this, [this, source] { pick(source); });
    return button;
}

void MatchMediaScreen::render(const AsyncValue<MatchOverview> &overview)
{
    // Read before showValue, which may change the face. Focus moves to the picture zone only when
    // data replaces another face; an update over data already shown leaves the user's focus where
    // it is.
    const bool first = m_body->face() != ui::AsyncView::Face::Data;
    m_body->showValue(
        overview, [this](const MatchOverview &shown) { showOverview(shown); },
        [](const MatchOverview &) { return false; });
    if (first && m_body->face() == ui::AsyncView::Face::Data)
        m_zone->setFocus(Qt::OtherFocusReason);
}

void MatchMediaScreen::showOverview(const MatchOverview &overview)
{
    // takeAt hands over ownership of the item, and deleting a widget's item does not delete the
    // widget, so both are deleted here. On the first call the slot is empty and the loop does
    // nothing.
    while (QLayoutItem *item = m_headerSlot->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto *icon =
        new ui::GlyphIcon(QStringLiteral("photo_camera"), kHeaderIconSize,
                          [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.brand.onGradient; });
    m_headerSlot->addWidget(
        new HeroHeader(matchTitle(overview.match),
                       match_widgets::formatDateTimeFr(overview.match.dateDebut, overview.match.heureDebut), icon));
    showEvents(overview.events);
    m_gallery->setItems(overview.media);
}

void MatchMediaScreen::showEvents(const QList<GameEvent> &events)
{
    // The chosen event stays chosen while the match still has it.
    const QVariant chosen = m_event->currentValue();
    // Clearing also drops the current choice, which is why it is read beforehand.
    m_event->clear();
    for (const PhotoEventChoice &choice : photoEventChoices(events))
        m_event->addItem(choice.text, choice.eventId);
    if (chosen.isValid())
        m_event->setCurrentValue(chosen);
}

void MatchMediaScreen::pick(ui::ImageSource source)
{
    // A second press while an image is being chosen or prepared is ignored, as is a press when no
    // picker is set.
    if (m_prepare.isRunning() || !m_picker)
        return;
    // No image comes back when the user cancels, and the photo picked earlier then stays in place.
    m_prepare.run(choose(m_picker, source, this), [this](std::optional<ui::PickedImage> photo) {
        if (photo)
            showPicked(std::move(*photo));
    });
}

QCoro::Task<std::optional<ui::PickedImage>> MatchMediaScreen::choose(ui::ImagePicker picker, ui::ImageSource source,
                                                                     QPointer<QWidget> parent)
{
    // The picker runs before the coroutine first suspends; only the preparation of the image is
    // awaited. The picker is a parameter held by value, so the coroutine does not rely on the
    // page's member.
    const std::optional<QString> path = picker(parent, source);
    if (!path)
        co_return std::nullopt;
    co_return co_await ui::prepareImageInBackground(*path, pickOptions);
}

void MatchMediaScreen::showPicked(ui::PickedImage photo)
{
    // The preview is loaded before the move, while `photo` still holds its path.
    m_zone->setPicture(QPixmap(photo.filePath()));
    m_photo = std::move(photo);
}

void MatchMediaScreen::setBusy(bool busy)
{
    // Called with true and false around an upload. The button's label changes as well, so the user
    // sees that the photo is on its way.
    m_form->setBusy(busy);
    m_submit->setEnabled(!busy);
    m_submit->setText(busy ? QStringLiteral("Envoi…") : kSubmit);
}

void MatchMediaScreen::submit()
{
    // Keeps a repeated submission from publishing the same photo twice while the first upload
    // runs.
    if (m_upload.isRunning())
        return;
    // The photo is the one required part; the event and the comment may be left out.
    if (!m_photo) {
        ui::showSnack(this, QStringLiteral("Choisissez une photo."), true);
        return;
    }
    const QVariant event = m_event->currentValue();
    // Without a choice the value is invalid, and toLongLong would turn it into 0. Passing no id
    // instead makes the repository leave the event field out of the request.
    const std::optional<qint64> eventId = event.isValid() ? std::optional<qint64>(event.toLongLong()) : std::nullopt;
    // The coroutine receives its own copy of the picked image, so picking another one during the
    // upload does not change what is sent. The form is reset in the completion callback, not
    // before, so its content is still there while the upload runs.
    m_upload.run(publish(&m_container, m_matchId, m_comment->text().trimmed(), eventId, *m_photo), [this] {
        reset();
        ui::showSnack(this, QStringLiteral("Photo publiée avec succès."));
    });
}

// Static and without access to the page, so it can finish after the page has closed; the container
// must still exist then. `photo` stays in the coroutine's frame until the upload has ended.
QCoro::Task<> MatchMediaScreen::publish(ProviderContainer *container, qint64 matchId, QString comment,
                                        std::optional<qint64> eventId, ui::PickedImage photo)
{
    const std::shared_ptr<MediaRepository> repository = container->read(mediaRepositoryProvider);
    co_await repository->upload(std::move(comment), matchId, eventId, photo.filePath());
    // Reached only if the upload did not throw. The reloaded overview then brings the new photo
    // into the gallery.
    container->invalidate(matchOverviewProvider(matchId));
}

// Returns the form to its starting state for another photo. Index -1 means no event is chosen, and
// without m_photo the next submit asks for a picture again.
void MatchMediaScreen::reset()
{
    m_photo.reset();
    m_zone->setPicture({});
    m_event->setCurrentIndex(-1);
    m_comment->setText({});
}

} // namespace kelza
