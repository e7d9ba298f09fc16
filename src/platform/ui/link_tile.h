#pragma once

#include "platform/ui/pressable_button.h"

namespace kelza::ui {

// A row that leads somewhere: the glyph in the accent colour on a small square tinted with
// it, the label, and a chevron at the end. The colours are read from the theme when the row
// is painted. Clicked by the mouse, Enter, Return or Space.
class LinkTile : public PressableButton
{
    Q_OBJECT

public:
    // Accent: the theme's primary colour; Danger: its error colour, for the label as well.
    enum class Tone { Accent, Danger };

    LinkTile(const QString &iconName, const QString &label, Tone tone = Tone::Accent, QWidget *parent = nullptr);

    QString iconName() const { return m_iconName; }
    Tone tone() const { return m_tone; }

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_iconName;
    Tone m_tone;
};

} // namespace kelza::ui
