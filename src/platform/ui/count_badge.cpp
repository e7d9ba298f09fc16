#include "platform/ui/count_badge.h"

#include "platform/ui/theme_manager.h"

#include <QFontMetricsF>
#include <QPainter>

namespace kelza::ui {

namespace {

constexpr int kHeight = 16;
constexpr int kCountPadding = 4;

QFont badgeFont()
{
    return currentTheme().textTheme.labelSmall.withSize(10).withWeight(700).font();
}

} // namespace

QString countBadgeText(int count)
{
    return count > 999 ? QStringLiteral("999+") : QString::number(count);
}

QSize countBadgeSize(int count)
{
    if (count < 1)
        return {0, 0};
    const qreal textWidth = QFontMetricsF(badgeFont()).horizontalAdvance(countBadgeText(count));
    return {qMax(kHeight, qCeil(textWidth) + 2 * kCountPadding), kHeight};
}

void paintCountBadge(QPainter &painter, const QPointF &topRight, int count)
{
    if (count < 1)
        return;
    const ColorScheme &s = currentTheme().colorScheme;
    const QSize size = countBadgeSize(count);
    const QRectF pill(topRight.x() - size.width(), topRight.y(), size.width(), size.height());
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(s.error);
    painter.drawRoundedRect(pill, kHeight / 2.0, kHeight / 2.0);
    painter.setFont(badgeFont());
    painter.setPen(s.onError);
    painter.drawText(pill, Qt::AlignCenter, countBadgeText(count));
    painter.restore();
}

CountBadge::CountBadge(QWidget *parent)
    : QWidget(parent)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    setVisible(false);
}

void CountBadge::setCount(int count)
{
    m_count = qMax(0, count);
    setAccessibleName(m_count > 0 ? text() : QString());
    setVisible(m_count > 0);
    updateGeometry();
    update();
}

QSize CountBadge::sizeHint() const
{
    return countBadgeSize(qMax(1, m_count));
}

void CountBadge::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    paintCountBadge(painter, QPointF(width(), (height() - kHeight) / 2.0), m_count);
}

} // namespace kelza::ui
