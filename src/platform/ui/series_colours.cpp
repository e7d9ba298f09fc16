#include "platform/ui/series_colours.h"

#include <array>
#include <cmath>
#include <limits>

namespace kelza::ui {

namespace {

constexpr int kHues = 360;

// `color` in the CIE L*a*b* space (D65 white), where distances follow what the eye sees.
std::array<double, 3> lab(const QColor &color)
{
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    const double r = linear(color.redF());
    const double g = linear(color.greenF());
    const double b = linear(color.blueF());
    const auto f = [](double t) { return t > 0.008856 ? std::cbrt(t) : 7.787 * t + 16.0 / 116.0; };
    const double x = f((0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047);
    const double y = f(0.2126 * r + 0.7152 * g + 0.0722 * b);
    const double z = f((0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883);
    return {116 * y - 16, 500 * (x - y), 200 * (y - z)};
}

double difference(const std::array<double, 3> &a, const std::array<double, 3> &b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

// Of the hues at the saturation and value of `model`, the colour farthest from all of `given`.
QColor farthestFrom(const QList<std::array<double, 3>> &given, const QColor &model)
{
    QColor best;
    double bestDistance = -1;
    for (int hue = 0; hue < kHues; ++hue) {
        const QColor candidate = QColor::fromHsvF(float(hue) / kHues, model.hsvSaturationF(), model.valueF());
        const std::array<double, 3> point = lab(candidate);
        double nearest = std::numeric_limits<double>::max();
        for (const std::array<double, 3> &other : given)
            nearest = std::min(nearest, difference(point, other));
        if (nearest > bestDistance) {
            bestDistance = nearest;
            best = candidate;
        }
    }
    best.setAlphaF(model.alphaF());
    return best;
}

} // namespace

QColor seriesColour(const QList<QColor> &palette, qsizetype index)
{
    if (palette.isEmpty() || index < 0)
        return {};
    if (index < palette.size())
        return palette.at(index);
    QList<std::array<double, 3>> given;
    for (const QColor &colour : palette)
        given.append(lab(colour));
    for (qsizetype further = palette.size();; ++further) {
        const QColor colour = farthestFrom(given, palette.at(further % palette.size()));
        if (further == index)
            return colour;
        given.append(lab(colour));
    }
}

} // namespace kelza::ui
