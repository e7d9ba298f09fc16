#include "platform/ui/series_colours.h"

#include <algorithm>
#include <cmath>

namespace kelza::ui {

namespace {

constexpr qreal kTurn = 360;

// The middle of the widest gap between the hues, around the circle.
qreal widestGapMiddle(QList<qreal> hues)
{
    if (hues.isEmpty())
        return 0;
    std::sort(hues.begin(), hues.end());
    qreal from = hues.last();
    qreal widest = hues.first() + kTurn - hues.last();
    for (qsizetype i = 1; i < hues.size(); ++i) {
        const qreal gap = hues.at(i) - hues.at(i - 1);
        if (gap > widest) {
            widest = gap;
            from = hues.at(i - 1);
        }
    }
    return std::fmod(from + widest / 2, kTurn);
}

} // namespace

QColor seriesColour(const QList<QColor> &palette, qsizetype index)
{
    if (palette.isEmpty() || index < 0)
        return {};
    if (index < palette.size())
        return palette.at(index);
    QList<qreal> hues;
    for (const QColor &colour : palette) {
        if (colour.hsvHueF() >= 0)
            hues.append(colour.hsvHueF() * kTurn);
    }
    for (qsizetype further = palette.size(); further < index; ++further)
        hues.append(widestGapMiddle(hues));
    const QColor &model = palette.at(index % palette.size());
    return QColor::fromHsvF(float(widestGapMiddle(hues) / kTurn), model.hsvSaturationF(), model.valueF(),
                            model.alphaF());
}

} // namespace kelza::ui
