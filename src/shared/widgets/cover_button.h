#pragma once

#include "platform/ui/pressable_button.h"
#include "platform/ui/screen_action.h"
#include "shared/widgets/image_picker.h"

#include <QPixmap>
#include <QString>

#include <optional>

namespace kelza {

class AppCover;

namespace media {
class NetworkImageLoader;
}

// What a picture area says and is called.
struct CoverButtonTexts
{
    // The area's accessible name ("Image de la compétition").
    QString accessibleName;
    // The label at its lower right ("Téléchargez une image") and that label's object name.
    QString uploadText;
    QString uploadName;
};

// The picture area of a form: the picked picture, or a record's cover (its placeholder
// without one), with a label such as "Téléchargez une image" at its lower right. pick() asks
// for a picture and prepares the chosen file (`preparing` shows the busy state and a refusal);
// the form connects the button's press (pointer, Enter, Space) to it.
class CoverButton : public ui::PressableButton
{
    Q_OBJECT

public:
    // `loader` (none: the gradient only) must outlive the button. A chosen picture is prepared
    // with `options`; `storedUrl` is the record's cover, shown until a picture is picked.
    CoverButton(media::NetworkImageLoader *loader, int height, CoverButtonTexts texts, ui::ImagePickOptions options,
                ui::ScreenActionView preparing, std::optional<QString> storedUrl, QWidget *parent = nullptr);

    // Replaces the file dialog (tests).
    void setPicker(ui::ImagePicker picker) { m_picker = std::move(picker); }
    // Asks for a picture; a chosen one is prepared and shown. Nothing while one is prepared.
    void pick();
    bool isPreparing() const { return m_prepare.isRunning(); }
    const std::optional<ui::PickedImage> &picked() const { return m_picked; }
    // The picked picture's file, none before one is picked.
    std::optional<QString> pickedFile() const;
    bool showsPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // Shows the picked picture, else the stored cover.
    void render();
    // Shows `cover` (which carries its own label); the button takes it.
    void showCover(AppCover *cover);
    // Shows a picked picture with `label` drawn at its lower right; the button takes the label.
    void showPicture(const QPixmap &picture, QWidget *label);
    // The label: a camera and the upload text on a dark pill.
    QWidget *uploadLabel() const;
    // The same label held at the right of a row, as a cover's overlay.
    QWidget *uploadRow() const;
    void clear();
    void placeLabel();

    media::NetworkImageLoader *m_loader;
    int m_height;
    CoverButtonTexts m_texts;
    ui::ImagePickOptions m_options;
    std::optional<QString> m_storedUrl;
    ui::ImagePicker m_picker;
    std::optional<ui::PickedImage> m_picked;
    ui::ScreenAction m_prepare;

    AppCover *m_cover = nullptr;
    QWidget *m_label = nullptr;
    QPixmap m_picture;
};

} // namespace kelza
