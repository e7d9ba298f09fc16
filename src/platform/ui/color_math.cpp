#include "platform/ui/color_math.h"

#include <QtMath>

#include <algorithm>

namespace kelza::ui {

QColor withAlpha(QColor color, int alpha)
{
    color.setAlpha(alpha);
    return color;
}

QColor blend(const QColor &base, const QColor &overlay)
{
    const qreal a = overlay.alphaF();
    auto mix = [a](qreal under, qreal over) { return under * (1 - a) + over * a; };
    return QColor::fromRgbF(float(mix(base.redF(), overlay.redF())), float(mix(base.greenF(), overlay.greenF())),
                            float(mix(base.blueF(), overlay.blueF())), base.alphaF());
}

qreal relativeLuminance(const QColor &color)
{
    auto channel = [](qreal c) { return c <= 0.03928 ? c / 12.92 : qPow((c + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(color.redF()) + 0.7152 * channel(color.greenF()) + 0.0722 * channel(color.blueF());
}

qreal contrastRatio(const QColor &a, const QColor &b)
{
    const qreal la = relativeLuminance(a);
    const qreal lb = relativeLuminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

QColor readableOn(const QColor &color, const QColor &background, const QColor &fallback, qreal minRatio)
{
    constexpr int steps = 20;
    for (int i = 0; i <= steps; ++i) {
        const QColor mixed = blend(color, withAlpha(fallback, 255 * i / steps));
        if (contrastRatio(mixed, background) >= minRatio)
            return mixed;
    }
    return fallback;
}

} // namespace kelza::ui
