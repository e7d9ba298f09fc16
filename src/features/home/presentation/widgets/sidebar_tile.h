#pragma once

#include "features/home/data/models/nav_model.h"
#include "platform/ui/pressable_button.h"

namespace kelza {

// One entry of the sidebar. Extended: the glyph, the label on one line and, when
// selected, a short green bar at the end; narrow: the glyph alone, the label as tooltip.
// A count badge sits on the glyph's top right corner from 1 on, leaving the rest of the glyph
// and the label clear.
class SidebarTile : public ui::PressableButton
{
    Q_OBJECT

public:
    explicit SidebarTile(NavItem item, QWidget *parent = nullptr);

    const NavItem &item() const { return m_item; }
    void setSelected(bool selected);
    bool isSelected() const { return m_selected; }
    void setExtended(bool extended);
    bool isExtended() const { return m_extended; }
    void setBadgeCount(int count);
    int badgeCount() const { return m_badge; }
    // The glyph shown: the active one while selected.
    QString glyphName() const { return m_selected ? m_item.selectedIcon : m_item.icon; }

    QSize sizeHint() const override;
    QRectF glyphRect() const;
    // Where the count badge stands; empty without one.
    QRectF badgeRect() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    NavItem m_item;
    bool m_selected = false;
    bool m_extended = true;
    int m_badge = 0;
};

} // namespace kelza
