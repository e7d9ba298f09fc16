#pragma once

#include "features/admin/data/admin_config.h"

#include <QWidget>

namespace kelza {

class StatusBadge;

namespace ui {
class GlyphIcon;
class Label;
} // namespace ui

// A record's current status: the option's icon and label in its colour on a light tint of
// it, and for a blocked account the solid "Compte bloqué" badge under the label.
class AdminStatusPanel : public QWidget
{
    Q_OBJECT

public:
    explicit AdminStatusPanel(QWidget *parent = nullptr);

    // Shows `option`, with the blocked badge when `blocked`.
    void showStatus(const StatusOption &option, bool blocked);

    const StatusOption &option() const { return m_option; }
    ui::Label *label() const { return m_label; }
    // The "Compte bloqué" badge, shown for a blocked account only.
    StatusBadge *blockedBadge() const { return m_blocked; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StatusOption m_option;
    ui::GlyphIcon *m_icon;
    ui::Label *m_label;
    StatusBadge *m_blocked;
};

} // namespace kelza
