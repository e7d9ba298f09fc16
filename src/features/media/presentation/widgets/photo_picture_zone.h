#pragma once

#include "platform/ui/pressable_button.h"

#include <QPixmap>

class QWidget;

namespace kelza {

// The picture zone of the photo upload page, pressed (pointer, Enter, Space) to pick a
// picture: without one, a light grey box with a large add-photo icon and "JPG ou PNG, pas
// plus de 5 Mo" under it, centred; with one, the picture filling a band of the same size.
class PhotoPictureZone : public ui::PressableButton
{
    Q_OBJECT

public:
    explicit PhotoPictureZone(QWidget *parent = nullptr);

    // The picture shown; a null one brings back the empty box.
    void setPicture(const QPixmap &picture);
    bool showsPicture() const { return !m_picture.isNull(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QWidget *m_prompt;
    QPixmap m_picture;
};

} // namespace kelza
