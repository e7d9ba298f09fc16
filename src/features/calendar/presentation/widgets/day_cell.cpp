/*
 * Draws one day of the month grid and reports a click or a confirming key through a callback. The
 * constructor and later updates both go through setDay(), which stores the state and asks for a
 * repaint. The numbers of chips, hidden events and dots are worked out from the current height and
 * events at each call, so a resize leaves nothing to update. Painting goes from the frame to the
 * number and then to chips or dots, depending on the wide flag.
 */
#include "features/calendar/presentation/widgets/day_cell.h"

#include "core/constants/app_theme.h"
#include "features/calendar/presentation/widgets/event_look.h"
#include "platform/ui/color_math.h"
#include "platform/ui/theme_manager.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>

namespace kelza::calendar {

namespace {

constexpr int kPadding = AppSpacing::xxs;
constexpr int kNumberSize = 22; // kit: allow the disc of the day number
// Where the chips start: under the number and a small gap.
constexpr int kChipsTop = kPadding + kNumberSize + kPadding;
// Shorter than its line by xxs, which leaves the gap between two chips.
constexpr int kChipHeight = DayCell::kLineHeight - AppSpacing::xxs;
constexpr int kEventDotSize = 6; // kit: allow the dot of an event
constexpr int kDayTintAlpha = 36;

} // namespace

DayCell::DayCell(int day, QList<CalEvent> events, bool today, bool selected, bool wide, std::function<void()> onTap,
                 QWidget *parent)
    : QWidget(parent)
    , m_onTap(std::move(onTap))
{
    setCursor(Qt::PointingHandCursor);
    // Lets the cell take the focus by Tab and by click; the key handling and the dashed border
    // depend on it.
    setFocusPolicy(Qt::StrongFocus);
    // The day starts at 0, so a real day number differs from it and setDay() does not return
    // early.
    setDay(day, std::move(events), today, selected, wide);
}

void DayCell::setDay(int day, QList<CalEvent> events, bool today, bool selected, bool wide)
{
    // Spares the repaint when a grid sends the same day again. The tap callback is not replaced
    // here: the one given at construction serves whatever day the cell shows later, so it must not
    // rely on the first day.
    if (day == m_day && events == m_events && today == m_today && selected == m_selected && wide == m_wide)
        return;
    m_day = day;
    m_events = std::move(events);
    m_today = today;
    m_selected = selected;
    m_wide = wide;
    setAccessibleName(QString::number(day));
    QStringList titles;
    for (const CalEvent &event : std::as_const(m_events))
        titles.append(event.title);
    // Lists all the titles, including those behind the "+N" line; without events the text is empty
    // and no tooltip appears.
    setToolTip(titles.join(u'\n'));
    update();
}

int DayCell::capacity() const
{
    const int left = height() - kChipsTop - kPadding;
    // With 45 px left, 45 / 20 gives 2 lines; 10 px gives 0, raised to 1; 90 px gives 4, cut to 3.
    return qBound(1, left / kLineHeight, kMaxLines);
}

int DayCell::chipCount() const
{
    if (!m_wide)
        return 0;
    const int count = int(m_events.size());
    // When the events do not fit, the last line goes to "+N". With room for 3 lines, 3 events give
    // 3 chips, but 5 give 2 chips and "+3". With room for 1 line, 2 events give no chip and "+2".
    return count > capacity() ? capacity() - 1 : count;
}

int DayCell::hiddenCount() const
{
    return m_wide ? int(m_events.size()) - chipCount() : 0;
}

int DayCell::dotCount() const
{
    return m_wide ? 0 : qMin(int(m_events.size()), kMaxDots);
}

QSize DayCell::minimumSizeHint() const
{
    // Reserves room for the number and its padding only; the events ask for no space of their own.
    return {kNumberSize + 2 * kPadding, kChipsTop + kPadding};
}

void DayCell::paintEvent(QPaintEvent *)
{
    const ui::ThemeData &theme = ui::currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // The pen is centred on the outline, so the frame is drawn 1 px inside; a 2 px border would
    // otherwise be cut at the widget's edge.
    const QRectF frame = QRectF(rect()).adjusted(1, 1, -1, -1);
    QPen border(theme.divider.color, 1);
    if (m_selected) {
        painter.setBrush(ui::withAlpha(kindColor(true)(theme), kDayTintAlpha));
        border = QPen(kindColor(true)(theme), 2);
    } else if (m_today) {
        border = QPen(todayColor(theme), 2);
    }
    // Comes last because the focus border replaces those of selection and today; the tint of a
    // selected day stays visible beneath it.
    if (hasFocus())
        border = QPen(theme.colorScheme.primary, 2, Qt::DashLine);
    painter.setPen(border);
    painter.drawRoundedRect(frame, AppRadius::sm / 2.0, AppRadius::sm / 2.0);
    paintNumber(painter);
    if (m_wide)
        paintChips(painter);
    else
        paintDots(painter);
}

void DayCell::paintNumber(QPainter &painter) const
{
    const ui::ThemeData &theme = ui::currentTheme();
    const QRectF disc(kPadding, kPadding, kNumberSize, kNumberSize);
    QColor text = todayColor(theme);
    // The number is normally written in the colour the disc has, so on the disc it must change
    // colour to be seen.
    if (m_today) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(todayColor(theme));
        painter.drawEllipse(disc);
        text = theme.brightness == ui::Brightness::Dark ? theme.colorScheme.surface : theme.colorScheme.onPrimary;
    }
    painter.setFont(theme.textTheme.labelMedium.withWeight(700).font());
    painter.setPen(text);
    painter.drawText(disc, Qt::AlignCenter, QString::number(m_day));
}

void DayCell::paintChips(QPainter &painter) const
{
    const ui::ThemeData &theme = ui::currentTheme();
    const QFont font = theme.textTheme.labelSmall.font();
    painter.setFont(font);
    const qreal width = this->width() - 2 * kPadding;
    const int chips = chipCount();
    for (int index = 0; index < chips; ++index) {
        // The index stays in range, as chipCount() never exceeds the number of events.
        const CalEvent &event = m_events.at(index);
        const QRectF chip(kPadding, kChipsTop + index * kLineHeight, width, kChipHeight);
        painter.setPen(Qt::NoPen);
        painter.setBrush(ui::withAlpha(kindColor(event.isMatch)(theme), kDayTintAlpha));
        painter.drawRoundedRect(chip, AppSpacing::xxs, AppSpacing::xxs);
        painter.setPen(kindColor(event.isMatch)(theme));
        const QRectF text = chip.adjusted(AppSpacing::xxs, 0, -AppSpacing::xxs, 0);
        // Shortened to the same inset width it is drawn in, so a long title ends in an ellipsis
        // inside its chip.
        painter.drawText(text, Qt::AlignVCenter | Qt::AlignLeft,
                         painter.fontMetrics().elidedText(event.title, Qt::ElideRight, int(text.width())));
    }
    if (const int hidden = hiddenCount(); hidden > 0) {
        painter.setPen(theme.colorScheme.onSurfaceVariant);
        // Takes the line after the last chip: with 2 chips it starts 40 px below the top of the
        // first.
        painter.drawText(QRectF(kPadding, kChipsTop + chips * kLineHeight, width, kChipHeight),
                         Qt::AlignVCenter | Qt::AlignLeft, QStringLiteral("+%1").arg(hidden));
    }
}

void DayCell::paintDots(QPainter &painter) const
{
    painter.setPen(Qt::NoPen);
    // The dots are placed from the bottom edge, whatever the height of the cell.
    const int y = height() - kPadding - kEventDotSize;
    for (int index = 0; index < dotCount(); ++index) {
        painter.setBrush(kindColor(m_events.at(index).isMatch)(ui::currentTheme()));
        painter.drawEllipse(
            QRectF(kPadding + index * (kEventDotSize + AppSpacing::hair), y, kEventDotSize, kEventDotSize));
    }
}

void DayCell::mouseReleaseEvent(QMouseEvent *event)
{
    // Qt sends the release to the widget that was pressed, even when the pointer has left it, so
    // dragging out of the cell cancels the tap.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && m_onTap)
        m_onTap();
}

void DayCell::keyPressEvent(QKeyEvent *event)
{
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter || event->key() == Qt::Key_Space) && m_onTap) {
        m_onTap();
        return;
    }
    // Other keys go on to the base class, which leaves them for the parent widgets.
    QWidget::keyPressEvent(event);
}

} // namespace kelza::calendar
