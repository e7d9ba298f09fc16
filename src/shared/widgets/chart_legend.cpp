/*
 * Draws the entries of a chart legend and lines them up in a wrapping row. Each entry measures its
 * label with the theme's small body font and paints with that same style, so the size hint and the
 * drawing must keep the same dot size and gap. The colour is resolved at each paint and so follows
 * the theme.
 */
#include "shared/widgets/chart_legend.h"

#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "platform/ui/wrap_layout.h"

#include <QPainter>

#include <algorithm>
#include <utility>

namespace kelza {

namespace {

constexpr int kLegendDotSize = 10; // kit: allow the dot of a legend
constexpr int kLegendDotGap = AppSpacing::chip;

} // namespace

LegendDot::LegendDot(ui::ColorRole color, const QString &label, QWidget *parent)
    : QWidget(parent)
    , m_color(std::move(color))
    , m_label(label)
{
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // A new theme may bring another font and so another width: the layout has to ask for the size
    // hint again, besides the repaint.
    ui::onThemeChanged(this, [this] {
        updateGeometry();
        update();
    });
}

QColor LegendDot::color() const
{
    return m_color.resolve();
}

QSize LegendDot::sizeHint() const
{
    const QFontMetrics metrics(ui::currentTheme().textTheme.bodySmall.font());
    return {kLegendDotSize + kLegendDotGap + metrics.horizontalAdvance(m_label) + 1,
            std::max(kLegendDotSize, metrics.height())};
}

void LegendDot::paintEvent(QPaintEvent *)
{
    const ui::TextStyle style = ui::currentTheme().textTheme.bodySmall;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color());
    // Halved as a real number: a height of 17 puts the dot at 3.5, where whole numbers would give
    // 3.
    painter.drawEllipse(QRectF(0, (height() - kLegendDotSize) / 2.0, kLegendDotSize, kLegendDotSize));
    painter.setFont(style.font());
    painter.setPen(style.color);
    painter.drawText(QRect(kLegendDotSize + kLegendDotGap, 0, width() - kLegendDotSize - kLegendDotGap, height()),
                     Qt::AlignVCenter | Qt::AlignLeft, m_label);
}

QWidget *chartLegend(const QList<LegendDot *> &dots, int spacing, QWidget *parent)
{
    auto *box = new QWidget(parent);
    auto *layout = new ui::WrapLayout(spacing, AppSpacing::xxs, box);
    layout->setContentsMargins(0, 0, 0, 0);
    for (LegendDot *dot : dots)
        layout->addWidget(dot);
    return box;
}

} // namespace kelza
