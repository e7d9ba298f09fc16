#include "features/admin/presentation/widgets/admin_status_panel.h"

#include "core/constants/app_theme.h"
#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/status_badge.h"

#include <QPainter>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kStatusPanelIconSize = 48; // kit: allow the icon of a record's status
constexpr int kStatusPanelTintAlpha = 28;
constexpr qreal kStatusIconContrast = 3.0;
constexpr qreal kStatusLabelContrast = 4.5;

// The panel's fill: the status colour lightly over the card.
QColor statusPanelFill(const QColor &color, const ui::ThemeData &theme)
{
    return ui::blend(theme.card.color, ui::withAlpha(color, kStatusPanelTintAlpha));
}

// The status colour, or its nearest mix towards the text colour that reads on the fill.
QColor readableStatusColor(const QColor &color, const ui::ThemeData &theme, qreal ratio)
{
    return ui::readableOn(color, statusPanelFill(color, theme), theme.colorScheme.onSurface, ratio);
}

} // namespace

AdminStatusPanel::AdminStatusPanel(QWidget *parent)
    : QWidget(parent)
    , m_icon(new ui::GlyphIcon(QString(), kStatusPanelIconSize,
                               [this](const ui::ThemeData &t, QIcon::Mode, QIcon::State) {
                                   return readableStatusColor(m_option.color, t, kStatusIconContrast);
                               }))
    , m_label(new ui::Label(QString(),
                            [this](const ui::ThemeData &t) {
                                return t.textTheme.titleMedium.withColor(
                                    readableStatusColor(m_option.color, t, kStatusLabelContrast));
                            }))
    , m_blocked(new StatusBadge(
          QStringLiteral("Compte bloqué"), [](const ui::ThemeData &t) { return t.status.danger; },
          QStringLiteral("block"), true))
{
    setObjectName(QStringLiteral("adminStatusPanel"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md);
    column->setSpacing(AppSpacing::xs);
    m_icon->setObjectName(QStringLiteral("statusIcon"));
    column->addWidget(m_icon, 0, Qt::AlignHCenter);
    m_label->setObjectName(QStringLiteral("statusLabel"));
    m_label->setAlignment(Qt::AlignHCenter);
    column->addWidget(m_label);
    m_blocked->setObjectName(QStringLiteral("blockedBadge"));
    column->addWidget(m_blocked, 0, Qt::AlignHCenter);
    m_blocked->hide();
}

void AdminStatusPanel::showStatus(const StatusOption &option, bool blocked)
{
    m_option = option;
    m_icon->setName(option.icon);
    m_label->setText(option.label);
    m_blocked->setVisible(blocked);
    update();
}

void AdminStatusPanel::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(statusPanelFill(m_option.color, ui::currentTheme()));
    painter.drawRoundedRect(QRectF(rect()), AppRadius::lg, AppRadius::lg);
}

} // namespace kelza
