/*
 * Computes the dark cells of the decorative code and paints them on a rounded tile. The member id
 * becomes a seed, the seed a stream of 0/1 draws, and the draws fill a bit array in which the
 * corner squares are set by position instead. The widget computes this array once, on
 * construction, and paintEvent() only reads it.
 */
#include "features/players/presentation/widgets/member_code.h"

#include "platform/ui/theme_manager.h"

#include <QPainter>

namespace kelza {

namespace member_code {

namespace {

constexpr int kSquare = 5;

} // namespace

int BitSource::next()
{
    // Unsigned 64-bit arithmetic wraps by definition, which keeps the draws identical everywhere.
    // Changing a constant or a shift would change the members' patterns.
    m_state += 0x9E3779B97F4A7C15ULL;
    quint64 z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    z ^= z >> 31;
    return int(z >> 63);
}

quint64 seedOf(qint64 memberId)
{
    // Member 42 gives 42 × 7919 + 13 = 332611. The cast comes first because signed overflow would
    // be undefined.
    return quint64(memberId) * 7919U + 13U;
}

bool inCornerSquare(int row, int column)
{
    const bool top = row < kSquare;
    const bool left = column < kSquare;
    // With 15 cells a side and squares of 5, this means columns 10 to 14.
    const bool right = column > kSide - 1 - kSquare;
    const bool bottom = row > kSide - 1 - kSquare;
    return (top && left) || (top && right) || (bottom && left);
}

bool cornerCellIsDark(int row, int column)
{
    // Brings a cell of any corner square to 0..4 within its square, so column 12 becomes 2. Only
    // meaningful where inCornerSquare() holds.
    const int x = column < kSquare ? column : column - (kSide - kSquare);
    const int y = row < kSquare ? row : row - (kSide - kSquare);
    const bool ring = x == 0 || x == kSquare - 1 || y == 0 || y == kSquare - 1;
    return ring || (x == kSquare / 2 && y == kSquare / 2);
}

QBitArray cells(const std::function<int()> &draw)
{
    QBitArray dark(kCells);
    for (int row = 0; row < kSide; ++row) {
        for (int column = 0; column < kSide; ++column) {
            // Drawn before the corner test: skipping it for corner cells would shift the rest of
            // the pattern.
            const int n = draw();
            const bool isDark = inCornerSquare(row, column) ? cornerCellIsDark(row, column) : n == 0;
            dark.setBit(row * kSide + column, isDark);
        }
    }
    return dark;
}

QBitArray cells(qint64 memberId)
{
    BitSource source(seedOf(memberId));
    return cells([&source] { return source.next(); });
}

} // namespace member_code

MemberCodeBlock::MemberCodeBlock(qint64 memberId, int edge, QWidget *parent)
    : QWidget(parent)
    , m_cells(member_code::cells(memberId))
    , m_edge(edge)
{
    setObjectName(QStringLiteral("memberCode"));
    setFixedSize(edge, edge);
}

QSize MemberCodeBlock::sizeHint() const
{
    return {m_edge, m_edge};
}

void MemberCodeBlock::paintEvent(QPaintEvent *)
{
    // The card's colours, the same in both themes: its deep navy on a white tile.
    const ui::BrandColors &brand = ui::currentTheme().brand;
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(brand.onGradient);
    const QRectF tile(rect());
    painter.drawRoundedRect(tile, 8, 8);
    const qreal margin = 0.08 * tile.width();
    // At 62 pixels the margin is 4.96 and a cell 3.472, so the first cell covers pixels 5 to 7 and
    // the second 8 to 11.
    const qreal side = (tile.width() - 2 * margin) / member_code::kSide;
    // Cell edges on whole pixels: neighbouring dark cells meet without a seam.
    const auto edge = [margin, side](int index) { return qRound(margin + index * side); };
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setBrush(brand.gradientStart);
    for (int row = 0; row < member_code::kSide; ++row)
        for (int column = 0; column < member_code::kSide; ++column)
            if (m_cells.testBit(row * member_code::kSide + column))
                painter.drawRect(
                    QRect(QPoint(edge(column), edge(row)), QPoint(edge(column + 1) - 1, edge(row + 1) - 1)));
}

} // namespace kelza
