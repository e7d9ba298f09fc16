/*
 * Builds a competition's standings as one card. Each incoming row is paired with its position in
 * the list, loaded into a record model whose columns come from standingColumns, and shown by a
 * DataTable placed inside a sideways scroll. Painted columns carry both a text callback and a
 * paint callback that draws the cell, and the club column is an avatar cell. The painters take
 * their colours from the theme at paint time and their wording from the static helpers of
 * StandingsTable. The rows are copied once, at construction, and nothing here changes them
 * afterwards.
 */
#include "shared/widgets/standings_table.h"

#include "core/constants/app_theme.h"
#include "platform/ui/color_math.h"
#include "platform/ui/data_table.h"
#include "platform/ui/label.h"
#include "platform/ui/sideways_scroll.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/table_cells.h"

#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace kelza {

namespace {

// The cells' widths with their padding: the narrow numbers, the goal difference, the points
// pill.
constexpr int kNarrowColumn = 40 + AppSpacing::xxs;
constexpr int kDifferenceColumn = 44 + AppSpacing::xs;
// paintPoints takes AppSpacing::xs off again, so the pill is 48 wide and the rest of the column
// stays as a gap around it.
constexpr int kPointsColumn = 48 + AppSpacing::xs;
// The club and progression columns get equal stretch factors and no fixed width here, unlike the
// numeric columns.
constexpr int kClubStretch = 5;
constexpr int kProgressStretch = 5;
constexpr int kRankSize = AppAvatarSize::sm;
constexpr int kStandingsLogoSize = AppAvatarSize::md;
// Out of 255, so about 12 % of the accent colour.
constexpr int kPodiumAlpha = 30;
constexpr int kStandingsProgressHeight = AppSpacing::xs - AppSpacing::hair;
constexpr int kStandingsRowHeight = AppAvatarSize::header;

// A team with its place in the standings.
struct PlacedStanding
{
    // Counted from 1 by position in the list, so teams level on points still get different ranks.
    // 0 is only the value before it is set.
    int rank = 0;
    StandingRow row;
};

using StandingColumn = ui::TableColumn<PlacedStanding>;
using ThemeColor = QColor (*)(const ui::ThemeData &);

// The same colour under both themes; the parameter keeps the signature in line with the other
// colour functions.
QColor standingsAccent(const ui::ThemeData &)
{
    return AppColors::primary;
}

// Navy on the light theme, the text colour on the dark one; and what is written on it.
QColor standingsNavy(const ui::ThemeData &theme)
{
    return theme.colorScheme.onSurface;
}

QColor standingsOnNavy(const ui::ThemeData &theme)
{
    return theme.colorScheme.surface;
}

QColor standingsWon(const ui::ThemeData &theme)
{
    return theme.status.success;
}

QColor standingsDrawn(const ui::ThemeData &theme)
{
    return theme.status.warning;
}

QColor standingsLost(const ui::ThemeData &theme)
{
    return theme.colorScheme.error;
}

// A short text centred on a rounded fill (none when `fill` is invalid).
void paintPill(QPainter &painter, const QRectF &pill, qreal radius, const QColor &fill, const QString &text,
               const ui::TextStyle &style)
{
    painter.setRenderHint(QPainter::Antialiasing);
    // An invalid colour, as paintRank leaves it from the fourth place down, skips the shape and
    // draws the text alone.
    if (fill.isValid()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        // The radius is capped at half the height, so a large one gives half-circle ends: a pill
        // 32 high asked for a radius of 100 gets 16.
        const qreal corner = std::min(radius, pill.height() / 2);
        painter.drawRoundedRect(pill, corner, corner);
    }
    painter.setFont(style.font());
    painter.setPen(style.color);
    painter.drawText(pill, Qt::AlignCenter, text);
}

// The box is converted to QRectF before its centre is taken, because QRect::center() works on
// whole pixels and on the last pixel inside: a box 40 wide from 0 gives 20 here, where QRect would
// give 19.
QRectF centredIn(const QRect &box, qreal width, qreal height)
{
    const QPointF centre = QRectF(box).center();
    return {centre.x() - width / 2, centre.y() - height / 2, width, height};
}

// The rank square: solid green for the first place, pale green for the second and third,
// no fill further down.
void paintRank(QPainter &painter, const ui::CellPaint &cell, const PlacedStanding &standing)
{
    const int rank = standing.rank;
    const ui::ThemeData &theme = cell.theme;
    // Left invalid unless a branch below sets it, which is what tells paintPill to draw no square.
    QColor fill;
    QColor text = standingsNavy(theme);
    if (rank == 1) {
        fill = standingsAccent(theme);
        text = theme.brand.onGradient;
    } else if (rank <= 3) {
        // Ranks start at 1 and 1 is handled above, so this covers 2 and 3; their text stays navy
        // because the fill is pale.
        fill = ui::withAlpha(standingsAccent(theme), kPodiumAlpha);
    }
    paintPill(painter, centredIn(cell.box, kRankSize, kRankSize), AppSpacing::xs, fill, QString::number(rank),
              theme.textTheme.labelMedium.withWeight(800).withColor(text));
}

void paintPoints(QPainter &painter, const ui::CellPaint &cell, const PlacedStanding &standing)
{
    const ui::ThemeData &theme = cell.theme;
    paintPill(painter, centredIn(cell.box, kPointsColumn - AppSpacing::xs, kRankSize), AppRadius::pill,
              standingsNavy(theme), QString::number(standing.row.points),
              theme.textTheme.labelMedium.withWeight(800).withColor(standingsOnNavy(theme)));
}

// The progression's text over its bar.
void paintProgress(QPainter &painter, const ui::CellPaint &cell, const PlacedStanding &standing)
{
    const ui::ThemeData &theme = cell.theme;
    const ui::TextStyle style = theme.textTheme.bodySmall;
    // Measured with the font the painter is given below, so that the height and the cut of the
    // text match what is drawn.
    const QFontMetrics metrics(style.font());
    const int height = metrics.height() + AppSpacing::xxs + kStandingsProgressHeight;
    // Centres the text and bar as one block. QRect::center() falls half a pixel or more short of
    // the middle, which the 1 makes up for: in a box 60 high from 0 the centre is 29, so a block
    // of 28 starts at 29 - 14 + 1 = 16, leaving 16 above and below.
    const int top = cell.box.center().y() - height / 2 + 1;
    painter.setFont(style.font());
    painter.setPen(style.color);
    painter.drawText(QRect(cell.box.left(), top, cell.box.width(), metrics.height()), Qt::AlignLeft | Qt::AlignVCenter,
                     metrics.elidedText(StandingsTable::progressText(standing.row), Qt::ElideRight, cell.box.width()));
    const QRectF track(cell.box.left(), top + metrics.height() + AppSpacing::xxs, cell.box.width(),
                       kStandingsProgressHeight);
    const qreal radius = kStandingsProgressHeight / 2.0;
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The whole track is drawn first and the filled share then goes over its left end.
    painter.setBrush(theme.divider.color);
    painter.drawRoundedRect(track, radius, radius);
    // Between 0 and 1 whatever the progression, so the fill cannot run past the track; at 0 only
    // the track shows.
    const double share = StandingsTable::progressShare(standing.row.progression);
    if (share > 0) {
        QRectF filled = track;
        filled.setWidth(track.width() * share);
        painter.setBrush(standingsAccent(theme));
        // A very short fill needs a smaller horizontal radius: 1 % of a track 200 wide is 2 wide,
        // so that radius is at most 1.
        painter.drawRoundedRect(filled, std::min(radius, filled.width() / 2), radius);
    }
}

// A count centred in a narrow column, semi-bold, in `color`.
StandingColumn standingCountColumn(const QString &title, std::function<QString(const PlacedStanding &)> text,
                                   ThemeColor color)
{
    // The same callback serves as the column's text and inside the painter, so the two cannot
    // differ. The colour is a function called at each paint, which lets the cell follow the theme.
    return {.title = title,
            .kind = ui::CellKind::Painted,
            .width = kNarrowColumn,
            .text = text,
            .alignment = Qt::AlignHCenter,
            .paint = [text, color](QPainter &painter, const ui::CellPaint &cell, const PlacedStanding &standing) {
                const ui::TextStyle style =
                    cell.theme.textTheme.bodyMedium.withWeight(600).withColor(color(cell.theme));
                painter.setFont(style.font());
                painter.setPen(style.color);
                painter.drawText(cell.box, Qt::AlignCenter, text(standing));
            }};
}

// For counts shown as they are stored: the pointer to member picks the field of StandingRow, and
// the lambda built from it selects the overload above.
StandingColumn standingCountColumn(const QString &title, qint64 StandingRow::*value, ThemeColor color)
{
    return standingCountColumn(
        title, [value](const PlacedStanding &standing) { return QString::number(standing.row.*value); }, color);
}

// The order of the returned list has to match StandingsTable::Column, from Rank at 0 to Progress
// at 10. A column added or moved here needs the same change in that enum.
QList<StandingColumn> standingColumns()
{
    StandingColumn rank{.title = QStringLiteral("#"),
                        .kind = ui::CellKind::Painted,
                        .width = kNarrowColumn,
                        .text = [](const PlacedStanding &standing) { return QString::number(standing.rank); },
                        .alignment = Qt::AlignHCenter,
                        .paint = paintRank};
    // The row type is spelled out because it cannot be deduced from lambdas passed as
    // std::function parameters.
    StandingColumn club = avatarColumn<PlacedStanding>(
        QStringLiteral("ÉQUIPE"), [](const PlacedStanding &standing) { return standing.row.nom; },
        [](const PlacedStanding &standing) { return standing.row.logo; });
    club.stretch = kClubStretch;
    club.roundedAvatar = true;
    club.avatarSize = kStandingsLogoSize;
    club.maxLines = 2;
    club.color = [](const PlacedStanding &, const ui::ThemeData &theme) { return standingsNavy(theme); };
    StandingColumn difference = standingCountColumn(
        QStringLiteral("+/-"),
        [](const PlacedStanding &standing) { return StandingsTable::differenceText(standing.row.differenceButs); },
        standingsNavy);
    // Replaces the narrow width set by standingCountColumn, giving the signed number more room.
    difference.width = kDifferenceColumn;
    StandingColumn points{.title = QStringLiteral("PTS"),
                          .kind = ui::CellKind::Painted,
                          .width = kPointsColumn,
                          .text = [](const PlacedStanding &standing) { return QString::number(standing.row.points); },
                          .alignment = Qt::AlignHCenter,
                          .paint = paintPoints};
    StandingColumn progress{
        .title = QStringLiteral("PROGRESSION"),
        .kind = ui::CellKind::Painted,
        .stretch = kProgressStretch,
        .text = [](const PlacedStanding &standing) { return StandingsTable::progressText(standing.row); },
        .paint = paintProgress};
    return {rank,
            club,
            standingCountColumn(QStringLiteral("J"), &StandingRow::matchsJoues, standingsNavy),
            standingCountColumn(QStringLiteral("V"), &StandingRow::victoire, standingsWon),
            standingCountColumn(QStringLiteral("N"), &StandingRow::nul, standingsDrawn),
            standingCountColumn(QStringLiteral("D"), &StandingRow::defaite, standingsLost),
            standingCountColumn(QStringLiteral("BP"), &StandingRow::butsPour, standingsNavy),
            standingCountColumn(QStringLiteral("BC"), &StandingRow::butsContre, standingsNavy),
            difference,
            points,
            progress};
}

QWidget *standingsContent(media::NetworkImageLoader *loader, const QList<StandingRow> &rows,
                          std::function<void(const StandingRow &)> onTap)
{
    // The model has to exist before the table that shows it, so it starts without a parent and is
    // given to the table just below. It then lives as long as the table, which keeps the pointer
    // captured by the activation handler valid.
    auto *model = new ui::RecordTableModel<PlacedStanding>(standingColumns());
    QList<PlacedStanding> placed;
    placed.reserve(rows.size());
    // The place is the index plus 1: the order received is the ranking, and the first row gets
    // rank 1.
    for (qsizetype index = 0; index < rows.size(); ++index)
        placed.append({int(index) + 1, rows.at(index)});
    model->setRows(placed);
    auto *table = new ui::DataTable(model);
    model->setParent(table);
    table->setObjectName(QStringLiteral("standingsTable"));
    table->setRowHeight(kStandingsRowHeight);
    // The card around it is the panel.
    table->setFramed(false);
    table->setImageLoader(loader);
    // The activated row number indexes the model, which holds the rows in the order received, and
    // the caller gets the original StandingRow without its rank. The test on onTap matters because
    // calling an empty std::function throws.
    QObject::connect(table, &ui::DataTable::rowActivated, table, [model, onTap = std::move(onTap)](int row) {
        if (onTap)
            onTap(model->rowAt(row).row);
    });

    auto *content = new QWidget;
    // Below this width the surrounding SidewaysScroll takes over instead of the columns being
    // squeezed.
    content->setMinimumWidth(StandingsTable::kMinWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(table);
    // The table is kept even without rows, so its heading stays above the message.
    if (rows.isEmpty()) {
        auto *empty = new ui::Label(QStringLiteral("Aucune équipe inscrite pour le moment."),
                                    [](const ui::ThemeData &theme) { return theme.textTheme.bodyMedium; });
        empty->setObjectName(QStringLiteral("empty"));
        empty->setAlignment(Qt::AlignCenter);
        empty->setContentsMargins(AppSpacing::md, AppSpacing::xl, AppSpacing::md, AppSpacing::xl);
        column->addWidget(empty);
    }
    return content;
}

} // namespace

// The content is built and handed to the base class first; only then can findChild reach the table
// through the card's children. The card itself gets no padding and no tap callback, since
// activation belongs to the rows.
StandingsTable::StandingsTable(media::NetworkImageLoader *loader, const QList<StandingRow> &rows,
                               std::function<void(const StandingRow &)> onTap, QWidget *parent)
    : SurfaceCard(new ui::SidewaysScroll(standingsContent(loader, rows, std::move(onTap))), {}, {}, parent)
    , m_table(findChild<ui::DataTable *>())
{ }

// QString::number already writes the minus sign, so only positive values need one added.
QString StandingsTable::differenceText(qint64 difference)
{
    return difference >= 1 ? QStringLiteral("+") + QString::number(difference) : QString::number(difference);
}

QString StandingsTable::progressText(const StandingRow &row)
{
    // A NaN or infinite progression counts as 0, since converting it to an integer would be
    // undefined. Halves round away from zero (42.5 gives 43), and the text is not limited to 100
    // as the bar is.
    const double progression = std::isfinite(row.progression) ? row.progression : 0;
    return QString::number(row.matchsJoues) + u'/' + QString::number(row.nbMatchs) + QStringLiteral(" · ") +
        QString::number(qint64(std::round(progression))) + u'%';
}

// 40 gives 0.4 and 130 gives 1. The finite test comes first because std::clamp lets NaN through;
// an infinite value therefore gives an empty bar, not a full one.
double StandingsTable::progressShare(double progression)
{
    return std::isfinite(progression) ? std::clamp(progression / 100, 0.0, 1.0) : 0.0;
}

} // namespace kelza
