/*
 * Builds a ranking table from Qt widgets: a heading line, then a line per team, inside a sideways
 * scroller on a card. The content is put together once, while the table is constructed, and a
 * team's rank is its place in the given list. The heading and the team lines both lay out their
 * cells through addCells, which recognises a column by its position alone, so both must list their
 * cells in the same order. Colours and text styles are passed as functions of the theme instead of
 * fixed values. A click or key press on a line calls the caller's callback with the line's own
 * copy of the row.
 */
#include "features/matches/presentation/widgets/standings_table.h"

#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/sideways_scroll.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/match_palette.h"
#include "shared/widgets/pill_text.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace kelza {

namespace {

// Eight columns of this width and the points column take 8 × 44 + 60 = 412 pixels. What remains
// after margins and spacing is split 5 to 3: 400 spare pixels give the club 250 and the
// progression 150.
constexpr int kNarrowColumn = 44;
constexpr int kPointsColumn = 60;
constexpr int kClubStretch = 5;
constexpr int kProgressStretch = 3;
constexpr int kRankSize = 28;
constexpr int kStandingsLogoSize = 32;
constexpr int kPodiumAlpha = 30;
// The bar counts in tenths of a percent, so a progression of 33.3 stands at step 333 instead of
// being rounded to a whole percent.
constexpr int kProgressSteps = 1000;
constexpr int kStandingsProgressHeight = 6;

using ColorPick = std::function<QColor(const ui::ThemeData &)>;

// `cell` as wide as its column; one narrower than that (a square, a pill) centred in it.
QWidget *fixedColumn(QWidget *cell, int width)
{
    // A widget without a size limit has a very large maximum width and is simply fixed to the
    // column. The rank square and the points pill had setFixedSize called on them, which lowers
    // that maximum, so they go into a holder and keep their own size.
    if (cell->maximumWidth() >= width) {
        cell->setFixedWidth(width);
        return cell;
    }
    auto *holder = new QWidget;
    holder->setFixedWidth(width);
    auto *layout = new QHBoxLayout(holder);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(cell, 0, Qt::AlignCenter);
    return holder;
}

// The widths of the eleven columns: the club and the progression share what the narrow ones
// leave, in the same ratio on every line, so that the columns line up.
void addCells(QHBoxLayout *line, const QList<QWidget *> &cells)
{
    for (qsizetype index = 0; index < cells.size(); ++index) {
        QWidget *cell = cells.at(index);
        // Position decides the width: index 1 is the club, the last cell the progression and the
        // one before it the points. Adding or moving a column means changing these tests together
        // with the heading titles and the cells of StandingLine.
        const bool club = index == 1;
        const bool progress = index == cells.size() - 1;
        if (club || progress) {
            // With the Ignored policy the layout disregards the cell's own preferred width, so a
            // long club name cannot take more than its share and push that line's columns out of
            // step. The vertical policy is kept, so the height still follows the content.
            cell->setSizePolicy(QSizePolicy::Ignored, cell->sizePolicy().verticalPolicy());
            line->addWidget(cell, club ? kClubStretch : kProgressStretch);
        } else {
            line->addWidget(fixedColumn(cell, index == cells.size() - 2 ? kPointsColumn : kNarrowColumn));
        }
    }
}

// The heading and the team lines share these margins and this spacing; a difference between them
// would shift the columns against each other.
QHBoxLayout *lineLayout(QWidget *line)
{
    auto *layout = new QHBoxLayout(line);
    layout->setContentsMargins(AppSpacing::md, AppSpacing::sm, AppSpacing::md, AppSpacing::sm);
    layout->setSpacing(AppSpacing::xs);
    return layout;
}

// Without `color` the number is navy. The style function holds its own copy of `color`, so it does
// not depend on this call's parameter once the label is built.
ui::Label *centredNumber(const QString &name, qint64 value, ColorPick color = {})
{
    auto *label = new ui::Label(QString::number(value), [color](const ui::ThemeData &theme) {
        const ui::TextStyle style = theme.textTheme.bodyMedium.withWeight(600);
        return color ? style.withColor(color(theme)) : style.withColor(match_palette::navy(theme));
    });
    label->setObjectName(name);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

// The heading line on the light fill.
class HeadingLine : public QWidget
{
public:
    HeadingLine()
    {
        setObjectName(QStringLiteral("heading"));
        QList<QWidget *> cells;
        for (const char *title : {"#", "ÉQUIPE", "J", "V", "N", "D", "BP", "BC", "+/-", "PTS", "PROGRESSION"}) {
            auto *label = new ui::Label(QString::fromUtf8(title), [](const ui::ThemeData &theme) {
                return theme.textTheme.labelSmall.withWeight(800).withColor(match_palette::slate(theme));
            });
            // The size is read before the append, so it is the index of the current title: 1 is
            // the club and 10 the progression. These two start at the left, like the content below
            // them; the other titles are centred over their numbers.
            label->setAlignment(cells.size() == 1 || cells.size() == 10 ? Qt::AlignLeft | Qt::AlignVCenter
                                                                        : Qt::AlignCenter);
            cells.append(label);
        }
        addCells(lineLayout(this), cells);
    }

protected:
    // The card's rounded top corners stay clear.
    void paintEvent(QPaintEvent *) override
    {
        const ui::ThemeData &theme = ui::currentTheme();
        const qreal radius = theme.card.radius;
        QPainterPath shape;
        // The shape reaches one radius below the widget, so its lower curves begin at the bottom
        // edge and fall outside the clip. With a radius of 16 and a height of 40 the shape is 56
        // high, and the visible part has square bottom corners.
        shape.addRoundedRect(QRectF(rect()).adjusted(0, 0, 0, radius), radius, radius);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setClipRect(rect());
        painter.fillPath(shape, match_palette::fill(theme));
    }
};

// The rank square: solid green for the first place, pale green for the second and third,
// no fill further down.
PillText *rankSquare(int rank)
{
    // Left at its default from rank 4 on. The text stays navy except on the solid square of rank
    // 1, which takes the theme's colour for text on the brand gradient.
    ui::ColorRole fill;
    ColorPick text = match_palette::navy;
    if (rank == 1) {
        fill = ui::ColorRole(match_palette::accent);
        text = [](const ui::ThemeData &theme) { return theme.brand.onGradient; };
    } else if (rank <= 3) {
        fill = ui::ColorRole(
            [](const ui::ThemeData &theme) { return ui::withAlpha(match_palette::accent(theme), kPodiumAlpha); });
    }
    auto *square = new PillText(
        QString::number(rank), fill,
        [text](const ui::ThemeData &theme) {
            return theme.textTheme.labelMedium.withWeight(800).withColor(text(theme));
        },
        AppSpacing::xs);
    square->setObjectName(QStringLiteral("rank"));
    // The fixed size is also what makes fixedColumn centre the square instead of stretching it
    // over the column.
    square->setFixedSize(kRankSize, kRankSize);
    return square;
}

QWidget *clubCell(media::NetworkImageLoader *loader, const StandingRow &row)
{
    auto *cell = new QWidget;
    cell->setObjectName(QStringLiteral("club"));
    auto *layout = new QHBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::xs);
    layout->addWidget(new AppAvatar(loader, row.logo, row.nom, kStandingsLogoSize, true));
    auto *name = new ui::Label(row.nom, [](const ui::ThemeData &theme) {
        return theme.textTheme.bodyMedium.withWeight(700).withColor(match_palette::navy(theme));
    });
    name->setObjectName(QStringLiteral("name"));
    name->setMaxLines(2);
    // The name takes the width left beside the logo, whatever its length, and wraps within it on
    // up to two lines.
    name->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    layout->addWidget(name, 1);
    return cell;
}

// The text and the bar read the same progression differently: the text prints it unclamped, while
// the bar stops at its ends. A value of 120 reads "120%" over a full bar.
QWidget *progressCell(const StandingRow &row)
{
    auto *cell = new QWidget;
    cell->setObjectName(QStringLiteral("progress"));
    auto *layout = new QVBoxLayout(cell);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::xxs);
    layout->setAlignment(Qt::AlignVCenter);
    auto *text = new ui::Label(StandingsTable::progressText(row),
                               [](const ui::ThemeData &theme) { return theme.textTheme.bodySmall; });
    text->setObjectName(QStringLiteral("progressText"));
    text->setElided(true);
    layout->addWidget(text);
    auto *bar = new ui::ProgressBar;
    bar->setObjectName(QStringLiteral("progressBar"));
    bar->setRange(0, kProgressSteps);
    // Rounded to the nearest step: a progression of 45.67 is a share of 0.4567, or 456.7 steps,
    // and sets 457.
    bar->setValue(int(std::lround(StandingsTable::progressShare(row.progression) * kProgressSteps)));
    bar->setBarColor(ui::ColorRole(match_palette::accent));
    bar->setFixedHeight(kStandingsProgressHeight);
    layout->addWidget(bar);
    return cell;
}

// One team's line: a tap target, with a thin line above it unless it is the first.
class StandingLine : public QWidget
{
public:
    StandingLine(media::NetworkImageLoader *loader, const StandingRow &row, int rank,
                 std::function<void(const StandingRow &)> onTap)
        : m_row(row)
        , m_first(rank == 1)
        , m_onTap(std::move(onTap))
    {
        setObjectName(QStringLiteral("standingRow"));
        setCursor(Qt::PointingHandCursor);
        setFocusPolicy(Qt::StrongFocus);
        setAccessibleName(row.nom);
        auto *points = new PillText(
            QString::number(row.points), ui::ColorRole(match_palette::navy),
            [](const ui::ThemeData &theme) {
                return theme.textTheme.labelMedium.withWeight(800).withColor(match_palette::onNavy(theme));
            },
            AppRadius::pill);
        points->setObjectName(QStringLiteral("points"));
        // Narrower than its column by one small spacing, so fixedColumn centres the pill and
        // neighbouring cells keep a gap.
        points->setFixedSize(kPointsColumn - AppSpacing::xs, kRankSize);
        auto *difference =
            new ui::Label(StandingsTable::differenceText(row.differenceButs), [](const ui::ThemeData &theme) {
                return theme.textTheme.bodyMedium.withWeight(600).withColor(match_palette::navy(theme));
            });
        difference->setObjectName(QStringLiteral("difference"));
        difference->setAlignment(Qt::AlignCenter);
        // The order must match the titles in HeadingLine, since nothing but the position ties a
        // value to its heading.
        addCells(lineLayout(this),
                 {
                     rankSquare(rank),
                     clubCell(loader, row),
                     centredNumber(QStringLiteral("played"), row.matchsJoues),
                     centredNumber(QStringLiteral("won"), row.victoire, match_palette::finished),
                     centredNumber(QStringLiteral("drawn"), row.nul, match_palette::amber),
                     centredNumber(QStringLiteral("lost"), row.defaite, match_palette::live),
                     centredNumber(QStringLiteral("goalsFor"), row.butsPour),
                     centredNumber(QStringLiteral("goalsAgainst"), row.butsContre),
                     difference,
                     points,
                     progressCell(row),
                 });
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (m_first)
            return;
        QPainter painter(this);
        painter.fillRect(QRect(0, 0, width(), 1), match_palette::line(ui::currentTheme()));
    }

    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The tap counts on release, and only inside the line: pressing and then dragging off
        // before letting go cancels it.
        if (rect().contains(event->position().toPoint()) && event->button() == Qt::LeftButton)
            tap();
    }

    // Gives keyboard users the same action as a click. Other keys go to the base class, which
    // leaves them to the parent widget.
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space)
            tap();
        else
            QWidget::keyPressEvent(event);
    }

private:
    void tap()
    {
        // Calling an empty std::function would throw, so a table built without a callback ignores
        // taps.
        if (m_onTap)
            m_onTap(m_row);
    }

    // A copy, so the line does not depend on the caller's list after construction.
    StandingRow m_row;
    bool m_first;
    std::function<void(const StandingRow &)> m_onTap;
};

QWidget *tableContent(media::NetworkImageLoader *loader, const QList<StandingRow> &rows,
                      const std::function<void(const StandingRow &)> &onTap)
{
    auto *content = new QWidget;
    // The content never becomes narrower than this, which leaves the scroller something to move on
    // a small window.
    content->setMinimumWidth(StandingsTable::kMinWidth);
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new HeadingLine);
    // The list must arrive already sorted, as nothing here compares teams. Teams level on points
    // still get successive ranks, such as 2 and 3.
    for (qsizetype index = 0; index < rows.size(); ++index)
        column->addWidget(new StandingLine(loader, rows.at(index), int(index) + 1, onTap));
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

// The content is built before the base class is constructed, so it comes from a free function that
// needs no table object.
StandingsTable::StandingsTable(media::NetworkImageLoader *loader, const QList<StandingRow> &rows,
                               std::function<void(const StandingRow &)> onTap, QWidget *parent)
    : SurfaceCard(new ui::SidewaysScroll(tableContent(loader, rows, onTap)), {}, {}, parent)
{ }

// Only a positive difference needs a sign added: 7 gives "+7", 0 gives "0", and -3 carries its own
// minus.
QString StandingsTable::differenceText(qint64 difference)
{
    return difference >= 1 ? QStringLiteral("+") + QString::number(difference) : QString::number(difference);
}

// For 12 matches played of 30 and a progression of 39.6 this gives "12/30 · 40%". A NaN or
// infinite progression becomes 0 first, because converting it to an integer is undefined.
QString StandingsTable::progressText(const StandingRow &row)
{
    const double progression = std::isfinite(row.progression) ? row.progression : 0;
    return QString::number(row.matchsJoues) + u'/' + QString::number(row.nbMatchs) + QStringLiteral(" · ") +
        QString::number(qint64(std::round(progression))) + u'%';
}

// Maps 45 to 0.45, 120 to 1 and -5 to 0. The finite test is needed since std::clamp lets NaN
// through; infinity gives an empty bar, not a full one.
double StandingsTable::progressShare(double progression)
{
    return std::isfinite(progression) ? std::clamp(progression / 100, 0.0, 1.0) : 0.0;
}

} // namespace kelza
