#pragma once

#include "features/admin/data/admin_config.h"

#include <QWidget>

namespace kelza {

class StatusBadge;

namespace ui {
class Label;
}

// A record's current status: the option's icon and label in its colour on a light tint of
// it, and for a blocked account the solid "Compte bloqué" badge under the label.
class AdminStatusPanel : public QWidget
{
    Q_OBJECT

public:
    AdminStatusPanel(const StatusOption &option, bool blocked, QWidget *parent = nullptr);

    const StatusOption &option() const { return m_option; }
    ui::Label *label() const { return m_label; }
    // The "Compte bloqué" badge; null for an account that is not blocked.
    StatusBadge *blockedBadge() const { return m_blocked; }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    StatusOption m_option;
    ui::Label *m_label;
    StatusBadge *m_blocked = nullptr;
};

} // namespace kelza
