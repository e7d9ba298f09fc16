#pragma once

#include "platform/ui/pressable_button.h"

#include <QPixmap>
#include <QString>

namespace kelza {

class AppCover;

// The picture area of a form: the picked picture, or a record's cover (its placeholder
// without one), with a label such as "Téléchargez une image" at its lower right; pressing it
// (pointer, Enter, Space) asks for a picture.
class CoverButton : public ui::PressableButton
{
    Q_OBJECT

public:
    CoverButton(int height, const QString &accessibleName, QWidget *parent = nullptr);

    // Shows `cover` (which carries its own label); the button takes it.
    void showCover(AppCover *cover);
    // Shows a picked picture with `label` drawn at its lower right; the button takes the label.
    void showPicture(const QPixmap &picture, QWidget *label);
    bool showsPicture() const { return !m_picture.isNull(); }

    // The label of the area: a camera and `text` on a dark pill; `name` is its object name.
    static QWidget *uploadLabel(const QString &text, const QString &name);
    // The same label held at the right of a row, as a cover's overlay.
    static QWidget *uploadRow(const QString &text, const QString &name);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void clear();
    void placeLabel();

    AppCover *m_cover = nullptr;
    QWidget *m_label = nullptr;
    QPixmap m_picture;
};

} // namespace kelza
