#pragma once

#include "features/home/presentation/widgets/command_palette.h"

#include <QAbstractButton>

namespace kelza {

// One line of the command palette: the entry's glyph in green, its label, and its group
// name in small grey text on the right.
class PaletteRow : public QAbstractButton
{
    Q_OBJECT

public:
    explicit PaletteRow(PaletteEntry entry, QWidget *parent = nullptr);

    const PaletteEntry &entry() const { return m_entry; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    PaletteEntry m_entry;
    bool m_hovered = false;
};

} // namespace kelza
