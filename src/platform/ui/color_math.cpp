#include "platform/ui/color_math.h"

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

} // namespace kelza::ui
