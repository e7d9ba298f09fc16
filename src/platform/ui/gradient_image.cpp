#include "platform/ui/gradient_image.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace kelza::ui {

namespace {

// The raster engine's colour table, its positions in fixed point with eight fractional
// bits, and the widest span it fetches from one starting position.
constexpr int kTableSize = 1024;
constexpr int kFixedBits = 8;
constexpr qint64 kFixedOne = 1 << kFixedBits;
constexpr int kSpanChunk = 2048;

} // namespace

struct LinearGradientRows::ColorTable
{
    std::array<QRgb, kTableSize> colors;
    std::array<int, kTableSize> runStart; // the first entry of the run of equal colours
    std::array<int, kTableSize> runEnd; // one past its last entry
    bool opaque = true;
};

namespace {

using ColorTable = LinearGradientRows::ColorTable;

// The engine's own table for the gradient's stops: a horizontal gradient over the table's
// width, positioned so that pixel i shows entry i.
ColorTable colorTableOf(const QLinearGradient &gradient)
{
    QLinearGradient across(0.5, 0, kTableSize - 0.5, 0);
    across.setStops(gradient.stops());
    across.setInterpolationMode(gradient.interpolationMode());
    QImage strip(kTableSize, 1, QImage::Format_ARGB32_Premultiplied);
    {
        QPainter painter(&strip);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(strip.rect(), across);
    }
    ColorTable table;
    const auto *pixels = reinterpret_cast<const QRgb *>(strip.constScanLine(0));
    std::copy(pixels, pixels + kTableSize, table.colors.begin());
    for (int i = 0; i < kTableSize; ++i) {
        table.opaque = table.opaque && qAlpha(table.colors[i]) == 255;
        table.runStart[i] = i > 0 && table.colors[i] == table.colors[i - 1] ? table.runStart[i - 1] : i;
    }
    for (int i = kTableSize - 1; i >= 0; --i)
        table.runEnd[i] = i + 1 < kTableSize && table.colors[i] == table.colors[i + 1] ? table.runEnd[i + 1] : i + 1;
    return table;
}

// Where one fetched span stands in the gradient: the fixed-point table position of its
// first pixel and the step from pixel to pixel, as the engine computes them.
struct SpanPositions
{
    qint64 first;
    qint64 step;

    // The table entry of the span's pixel `x`, rounded to the nearest (not clamped).
    qint64 entryAt(qint64 x) const { return (first + x * step + kFixedOne / 2) >> kFixedBits; }
};

qint64 ceilDivide(qint64 numerator, qint64 denominator) // denominator > 0
{
    return numerator >= 0 ? (numerator + denominator - 1) / denominator : -(-numerator / denominator);
}

// Fills `length` pixels from `row` with the span's colours, one run of equal colour at a time.
void fillSpan(QRgb *row, int length, const SpanPositions &span, const ColorTable &table)
{
    qint64 x = 0;
    while (x < length) {
        const qint64 entry = span.entryAt(x);
        const int clamped = int(std::clamp<qint64>(entry, 0, kTableSize - 1));
        qint64 next = length;
        if (span.step > 0 && entry < kTableSize - 1) {
            // The first pixel whose entry reaches the end of this run.
            const qint64 end = std::max<qint64>(table.runEnd[clamped], entry + 1);
            next = ceilDivide(end * kFixedOne - kFixedOne / 2 - span.first, span.step);
        } else if (span.step < 0 && entry > 0) {
            // The first pixel whose entry falls below the start of this run.
            const qint64 start = std::min<qint64>(table.runStart[clamped], entry);
            next = ceilDivide(span.first + kFixedOne / 2 - start * kFixedOne + 1, -span.step);
        }
        next = std::clamp<qint64>(next, x + 1, length);
        std::fill(row + x, row + next, table.colors[clamped]);
        x = next;
    }
}

// A vertical gradient takes a path of its own in the engine, one colour a row: a column
// painted by the engine down to the image's last row gives each row's colour.
void fillRows(QImage &image, const QLinearGradient &gradient, int firstRow)
{
    QImage column(1, firstRow + image.height(), image.format());
    {
        QPainter painter(&column);
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.fillRect(column.rect(), gradient);
    }
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        std::fill(row, row + image.width(), *reinterpret_cast<const QRgb *>(column.constScanLine(firstRow + y)));
    }
}

} // namespace

LinearGradientRows::LinearGradientRows(const QLinearGradient &gradient)
    : m_gradient(gradient)
    , m_table(std::make_shared<const ColorTable>(colorTableOf(gradient)))
{ }

QImage::Format LinearGradientRows::format() const
{
    return m_table->opaque ? QImage::Format_RGB32 : QImage::Format_ARGB32_Premultiplied;
}

void LinearGradientRows::fill(QImage &image, int firstRow) const
{
    const QLinearGradient &gradient = m_gradient;
    const ColorTable &table = *m_table;
    if (gradient.start().x() == gradient.finalStop().x()) {
        fillRows(image, gradient, firstRow);
        return;
    }
    // The gradient's position at a point is (point - start) · direction / |direction|².
    qreal dx = gradient.finalStop().x() - gradient.start().x();
    qreal dy = gradient.finalStop().y() - gradient.start().y();
    const qreal lengthSquared = dx * dx + dy * dy;
    qreal offset = 0;
    if (lengthSquared != 0) {
        dx /= lengthSquared;
        dy /= lengthSquared;
        offset = -dx * gradient.start().x() - dy * gradient.start().y();
    }
    const qreal last = kTableSize - 1;
    for (int y = 0; y < image.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image.scanLine(y));
        const int rowInGradient = firstRow + y;
        for (int x = 0; x < image.width(); x += kSpanChunk) {
            const qreal position = lengthSquared == 0 ? 0 : dx * (x + 0.5) + dy * (rowInGradient + 0.5) + offset;
            const qreal step = lengthSquared == 0 ? 0 : dx;
            const SpanPositions span{qint64(int(position * last * kFixedOne)), qint64(int(step * last * kFixedOne))};
            fillSpan(row + x, std::min(kSpanChunk, image.width() - x), span, table);
        }
    }
}

} // namespace kelza::ui
