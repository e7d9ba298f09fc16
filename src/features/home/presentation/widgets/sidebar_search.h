#pragma once

#include "platform/ui/pressable_button.h"

namespace kelza {

// The sidebar's way into the command palette. Extended: a box reading "Rechercher…"
// with a search glyph and the key hint "Ctrl K"; narrow: a search icon button with the
// tooltip "Rechercher (Ctrl+K)".
class SidebarSearch : public ui::PressableButton
{
    Q_OBJECT

public:
    explicit SidebarSearch(QWidget *parent = nullptr);

    void setExtended(bool extended);
    bool isExtended() const { return m_extended; }

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_extended = true;
};

} // namespace kelza
