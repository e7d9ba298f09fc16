/*
 * Turns two possession values into two ring sections and paints them as shares of their sum. The
 * constructor does all the checking and leaves exactly two sections with finite values and a sum
 * above zero. paintEvent() relies on this when it divides by the total, and the accessible name
 * relies on it when it reads the first and last section.
 */
#include "features/matches/presentation/widgets/possession_chart.h"

#include "platform/ui/theme_manager.h"
#include "shared/widgets/match_palette.h"

#include <QPainter>
#include <QPainterPath>
#include <QtMath>

#include <algorithm>
#include <cmath>

namespace kelza {

namespace {

constexpr int kPreferredSize = 200; // kit: allow the ring's preferred box
constexpr int kMinimumSize = 120; // kit: allow the ring's smallest box
// The ring's thickness as a share of its outer radius.
constexpr qreal kRingShare = 0.42;
// The sections start at the top and run clockwise.
constexpr qreal kStartDegrees = 90;

// Each side is rounded by itself, halves away from zero, so the titles need not add up to 100:
// 54.5 and 45.5 give "55%" and "46%".
QString percentTitle(double value)
{
    return QString::number(qint64(std::round(value))) + u'%';
}

} // namespace

PossessionChart::PossessionChart(double home, double away, QWidget *parent)
    : QWidget(parent)
{
    // The finite test has to come first: std::max(NaN, 0.0) returns NaN, which would then spread
    // through the total to every angle.
    const double shownHome = std::isfinite(home) ? std::max(home, 0.0) : 0.0;
    const double shownAway = std::isfinite(away) ? std::max(away, 0.0) : 0.0;
    if (shownHome + shownAway == 0) {
        // The equal values of 1 are placeholders that give a total of 2 and half a ring each,
        // where zeros would divide by zero. The empty titles keep them from being shown as
        // figures.
        m_sections = {{1, match_palette::line, QString(), {}}, {1, match_palette::line, QString(), {}}};
    } else {
        m_sections = {
            {shownHome, match_palette::accent, percentTitle(shownHome),
             [](const ui::ThemeData &theme) { return theme.brand.onGradient; }},
            {shownAway, match_palette::navy, percentTitle(shownAway), match_palette::onNavy},
        };
    }
    setMinimumSize(kMinimumSize, kMinimumSize);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setAccessibleName(m_sections.first().title.isEmpty()
                          ? QString()
                          : m_sections.first().title + QStringLiteral(" – ") + m_sections.last().title);
}

QSize PossessionChart::sizeHint() const
{
    return {kPreferredSize, kPreferredSize};
}

bool PossessionChart::hasHeightForWidth() const
{
    return true;
}

int PossessionChart::heightForWidth(int width) const
{
    // Square between the two limits: a width of 150 gives 150, 80 gives 120 and 300 gives 200.
    return qBound(kMinimumSize, width, kPreferredSize);
}

void PossessionChart::paintEvent(QPaintEvent *)
{
    const ui::ThemeData &theme = ui::currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal side = qMin(width(), height());
    const QRectF outer((width() - side) / 2, (height() - side) / 2, side, side);
    // For a side of 200 the outer radius is 100 and the ring 42 thick.
    const qreal thickness = side / 2 * kRingShare;
    const QRectF inner = outer.adjusted(thickness, thickness, -thickness, -thickness);

    double total = 0;
    for (const Section &section : m_sections)
        total += section.value;
    QFont font = theme.textTheme.labelLarge.withWeight(800).font();
    painter.setFont(font);
    qreal start = kStartDegrees;
    for (const Section &section : m_sections) {
        // Qt counts angles anticlockwise, so a negative sweep runs clockwise. With 75 and 25, the
        // first section sweeps -270 from 90 to -180 and the second -90 from there to -270, which
        // is the top again.
        const qreal sweep = -360.0 * section.value / total;
        QPainterPath path;
        path.arcMoveTo(outer, start);
        path.arcTo(outer, start, sweep);
        // Goes back along the inner edge from where the outer arc ended; arcTo adds the straight
        // line joining the two, and closing the path adds the other.
        path.arcTo(inner, start + sweep, -sweep);
        path.closeSubpath();
        painter.setPen(Qt::NoPen);
        painter.setBrush(section.color(theme));
        painter.drawPath(path);
        // A side at 0 beside a non-zero one has a title but no arc, so its "0%" isn't drawn.
        if (!section.title.isEmpty() && sweep != 0) {
            // The title in the middle of its section's arc.
            const qreal middle = qDegreesToRadians(start + sweep / 2);
            // The middle of the ring's thickness: for a side of 200, (200 - 42) / 2 = 79, which is
            // 21 inside the outer edge. The sine below is negated because y grows downwards on
            // screen.
            const qreal radius = (side - thickness) / 2;
            const QPointF centre = outer.center() + QPointF(std::cos(middle) * radius, -std::sin(middle) * radius);
            painter.setPen(section.titleColor(theme));
            painter.drawText(QRectF(centre - QPointF(thickness, thickness), QSizeF(2 * thickness, 2 * thickness)),
                             Qt::AlignCenter, section.title);
        }
        start += sweep;
    }
}

} // namespace kelza
