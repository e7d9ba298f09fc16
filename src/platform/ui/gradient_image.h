#pragma once

#include <QImage>
#include <QLinearGradient>

#include <memory>

namespace kelza::ui {

// The rows of a fill with a linear gradient (logical coordinates, pad spread), pixel for
// pixel what QPainter::fillRect paints from the left edge of an image, made much faster:
// the raster engine looks every pixel up in its colour table, while neighbouring pixels
// mostly share a colour, so each row is filled in runs of one colour.
class LinearGradientRows
{
public:
    explicit LinearGradientRows(const QLinearGradient &gradient);

    // RGB32 for an opaque gradient (an image drawn by copying rows), premultiplied otherwise.
    QImage::Format format() const;
    // Fills all of `image` (in format()) with the gradient's rows from `firstRow` on.
    void fill(QImage &image, int firstRow) const;

    struct ColorTable;

private:
    QLinearGradient m_gradient;
    std::shared_ptr<const ColorTable> m_table;
};

} // namespace kelza::ui
