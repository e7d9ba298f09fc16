#pragma once

#include <QBitArray>
#include <QWidget>
#include <QtGlobal>

#include <functional>

namespace kelza {

// The decorative square code of a membership card: 15 × 15 cells, three corner squares
// (top left, top right, bottom left) that are the same for everyone and a pattern
// elsewhere that follows from the member id alone. It encodes nothing.
namespace member_code {

constexpr int kSide = 15;
constexpr int kCells = kSide * kSide;

// A small deterministic generator of 0/1 draws (SplitMix64): the same seed gives the same
// draws on every run and every machine.
class BitSource
{
public:
    explicit BitSource(quint64 seed)
        : m_state(seed)
    { }
    int next();

private:
    quint64 m_state;
};

// id × 7919 + 13, wrapping around on overflow.
quint64 seedOf(qint64 memberId);

// The dark cells, row by row from the top and column by column from the left. One draw
// is taken from `draw` for every cell, corner squares included, in that order; a corner
// square's cell ignores its draw, any other cell is dark when the draw is 0.
QBitArray cells(const std::function<int()> &draw);
QBitArray cells(qint64 memberId);

// Whether the cell at (row, column) belongs to a corner square, and whether it is dark there.
bool inCornerSquare(int row, int column);
bool cornerCellIsDark(int row, int column);

} // namespace member_code

// The white tile holding the code of `memberId`, `edge` pixels square: corners rounded
// by 8, the grid in a square of 0.84 × edge centred in it.
class MemberCodeBlock : public QWidget
{
    Q_OBJECT

public:
    MemberCodeBlock(qint64 memberId, int edge, QWidget *parent = nullptr);

    const QBitArray &pattern() const { return m_cells; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QBitArray m_cells;
    int m_edge;
};

} // namespace kelza
