#pragma once

#include "platform/ui/pressable_button.h"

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
// without one), with a label such as "Téléchargez une image" at its lower right; pressing it
// (pointer, Enter, Space) asks for a picture.
class CoverButton : public ui::PressableButton
{
    Q_OBJECT

public:
    // `loader` (none: the gradient only) must outlive the button.
    CoverButton(media::NetworkImageLoader *loader, int height, CoverButtonTexts texts, QWidget *parent = nullptr);

    // Shows the picture of `pickedFile` when there is one, else the cover at `storedUrl`.
    void showChoice(const std::optional<QString> &pickedFile, const std::optional<QString> &storedUrl);
    bool showsPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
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

    AppCover *m_cover = nullptr;
    QWidget *m_label = nullptr;
    QPixmap m_picture;
};

} // namespace kelza
