#include "features/admin/presentation/widgets/admin_status_panel.h"

#include "core/constants/app_theme.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "shared/widgets/status_badge.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kStatusPanelIconSize = 48; // kit: allow the icon of a record's status
constexpr int kStatusPanelTintAlpha = 28;

} // namespace

AdminStatusPanel::AdminStatusPanel(const StatusOption &option, bool blocked, QWidget *parent)
    : QWidget(parent)
    , m_option(option)
{
    setObjectName(QStringLiteral("adminStatusPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md);
    column->setSpacing(AppSpacing::xs);
    const QColor color = option.color;
    auto *icon = new ui::GlyphIcon(option.icon, kStatusPanelIconSize,
                                   [color](const ui::ThemeData &, QIcon::Mode, QIcon::State) { return color; });
    icon->setObjectName(QStringLiteral("statusIcon"));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    m_label = new ui::Label(option.label,
                            [color](const ui::ThemeData &t) { return t.textTheme.titleMedium.withColor(color); });
    m_label->setObjectName(QStringLiteral("statusLabel"));
    m_label->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_label);
    if (blocked) {
        m_blocked = new StatusBadge(
            QStringLiteral("Compte bloqué"), [](const ui::ThemeData &t) { return t.status.danger; },
            QStringLiteral("block"), true);
        m_blocked->setObjectName(QStringLiteral("blockedBadge"));
        column->addWidget(m_blocked, 0, Qt::AlignHCenter);
    }
}

void AdminStatusPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    QColor tint = m_option.color;
    tint.setAlpha(kStatusPanelTintAlpha);
    painter.setPen(Qt::NoPen);
    painter.setBrush(tint);
    painter.drawRoundedRect(QRectF(rect()), AppRadius::lg, AppRadius::lg);
}

} // namespace kelza
