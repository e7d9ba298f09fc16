#include "platform/ui/card_view.h"

#include "platform/ui/focus_ring.h"
#include "platform/ui/keyboard_focus.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"

#include <QAbstractScrollArea>
#include <QCoreApplication>
#include <QEasingCurve>
#include <QEvent>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSet>
#include <QTimer>
#include <QVariantAnimation>

#include <algorithm>
#include <optional>
#include <utility>

namespace kelza::ui {

namespace {

// Cards kept off screen, at least; more when a screen shows more.
constexpr int kKeptCards = 200;
constexpr int kKeptScreens = 4;
// The time a turn spends building new cards: a batch paints well within a frame.
constexpr std::chrono::milliseconds kBuildBudget{6};

std::chrono::nanoseconds steadyNow()
{
    return std::chrono::steady_clock::now().time_since_epoch();
}

// The first of the rows from `from` to before `to` where `reached` holds, it holding on every
// row after one; `to` when it holds on none.
template<typename Reached>
int firstRowWhere(int from, int to, Reached reached)
{
    while (from < to) {
        const int middle = from + (to - from) / 2;
        if (reached(middle))
            to = middle;
        else
            from = middle + 1;
    }
    return from;
}

} // namespace

ColumnRule singleColumn()
{
    return [](int) { return 1; };
}

ColumnRule twoPaneColumns()
{
    return [](int width) { return width >= AppBreakpoints::twoPanes ? 2 : 1; };
}

ColumnRule cardGridColumns()
{
    return [](int width) {
        if (width >= AppBreakpoints::threeCardColumns)
            return 3;
        if (width >= AppBreakpoints::twoCardColumns)
            return 2;
        return 1;
    };
}

CardView::CardView(QWidget *parent)
    : QWidget(parent)
    , m_columns(singleColumn())
    , m_spacing(AppSpacing::sm)
    , m_budget(kBuildBudget)
    , m_clock(steadyNow)
    , m_fill(new QTimer(this))
{
    m_fill->setSingleShot(true);
    m_fill->setInterval(0);
    connect(m_fill, &QTimer::timeout, this, &CardView::fill);
    QSizePolicy policy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    // What it paints between rows stays where it is as rows are added below.
    setAttribute(Qt::WA_StaticContents);
}

CardView::~CardView() = default;

void CardView::setBuilder(Builder build)
{
    m_build = std::move(build);
    discardAll();
}

void CardView::setColumns(ColumnRule rule)
{
    m_columns = std::move(rule);
    ++m_shapeVersion;
    scheduleLayout();
}

void CardView::setSpacing(int spacing)
{
    m_spacing = spacing;
    ++m_shapeVersion;
    scheduleLayout();
}

void CardView::setSpanning(std::function<bool(Key key)> spans)
{
    m_spans = std::move(spans);
    ++m_spansVersion;
    ++m_shapeVersion;
    scheduleLayout();
}

void CardView::setEstimatedHeight(int height)
{
    m_estimatedHeight = height;
    ++m_shapeVersion;
    scheduleLayout();
}

void CardView::setBuildBudget(std::chrono::nanoseconds budget, Clock clock)
{
    m_budget = budget;
    m_clock = clock ? std::move(clock) : Clock(steadyNow);
}

void CardView::setDividers(bool dividers)
{
    m_dividers = dividers;
    update();
}

void CardView::setAnchoredAtBottom(bool anchored)
{
    m_anchoredAtBottom = anchored;
    m_hold = anchored ? Hold::End : Hold::None;
    keepPlace();
}

void CardView::setKeys(QVector<Key> keys)
{
    // A move to the end under way goes on to the new end. Keys given by a builder, during a
    // pass, keep the place the pass keeps: the page may have moved the view since the pass was
    // asked for, and the screen shows that move until the pass makes up for it.
    if (m_anchoredAtBottom && !m_scrollAnimation && !(m_layingOut && m_hold != Hold::None))
        holdPlace();
    m_keys = std::move(keys);
    // A key whose builder gave no card (its record had gone) is built again, within a turn's
    // bound, when it shows.
    m_cards.removeIf([](const auto &card) { return !card.value().widget; });
    m_keyPlaces.clear();
    m_keyPlaces.reserve(m_keys.size());
    for (int i = int(m_keys.size()) - 1; i >= 0; --i)
        m_keyPlaces.insert(m_keys.at(i), i);
    ++m_shapeVersion;
    ++m_keysVersion;
    ++m_contentVersion;
    layOut();
    keepPlace();
}

void CardView::holdPlace()
{
    const QScrollBar *bar = m_area ? m_area->verticalScrollBar() : nullptr;
    if (!bar || bar->value() >= bar->maximum()) {
        m_hold = Hold::End;
        return;
    }
    // The highest card that reaches into the screen, of the cards shown (in the keys' order).
    const int screenTop = -mapTo(m_viewport, QPoint(0, 0)).y();
    m_hold = Hold::None;
    for (const Key key : std::as_const(m_shown)) {
        const QWidget *card = cardOf(key);
        if (card && card->geometry().bottom() >= screenTop) {
            m_hold = Hold::Card;
            m_heldKey = key;
            m_heldOffset = card->y() - screenTop;
            return;
        }
    }
}

int CardView::topOf(Key key) const
{
    const auto place = m_keyPlaces.constFind(key);
    if (place == m_keyPlaces.cend())
        return -1;
    const int index = *place;
    const Geometry geometry = geometryFor(width());
    return geometry.rowTop(geometry.rowOf(index));
}

void CardView::keepPlace()
{
    QScrollBar *bar = m_area ? m_area->verticalScrollBar() : nullptr;
    if (!bar || m_hold == Hold::None || m_scrolling)
        return;
    int value = bar->maximum();
    if (m_hold == Hold::Card) {
        const int top = topOf(m_heldKey);
        if (top < 0)
            return;
        value = bar->value() + mapTo(m_viewport, QPoint(0, top)).y() - m_heldOffset;
    }
    value = std::clamp(value, bar->minimum(), bar->maximum());
    if (value == bar->value())
        return;
    m_scrolling = true;
    bar->setValue(value);
    m_scrolling = false;
}

void CardView::scrollToEnd(std::chrono::milliseconds duration)
{
    QMetaObject::invokeMethod(
        this, [this, duration] { startScrollToEnd(duration); }, Qt::QueuedConnection);
}

QAbstractAnimation *CardView::scrollAnimation() const
{
    return m_scrollAnimation;
}

void CardView::startScrollToEnd(std::chrono::milliseconds duration)
{
    layOut();
    QScrollBar *bar = m_area ? m_area->verticalScrollBar() : nullptr;
    if (!bar)
        return;
    if (m_scrollAnimation)
        m_scrollAnimation->stop();
    m_hold = Hold::None;
    auto *animation = new QVariantAnimation(this);
    animation->setDuration(int(duration.count()));
    animation->setStartValue(0.0);
    animation->setEndValue(1.0);
    animation->setEasingCurve(QEasingCurve::OutCubic);
    const int start = bar->value();
    connect(animation, &QVariantAnimation::valueChanged, this, [this, start](const QVariant &progress) {
        QScrollBar *bar = m_area ? m_area->verticalScrollBar() : nullptr;
        if (!bar)
            return;
        m_scrolling = true;
        bar->setValue(start + qRound((bar->maximum() - start) * progress.toReal()));
        m_scrolling = false;
        layOut();
    });
    connect(animation, &QAbstractAnimation::finished, this, [this] {
        if (m_anchoredAtBottom)
            m_hold = Hold::End;
        keepPlace();
    });
    m_scrollAnimation = animation;
    animation->start(QAbstractAnimation::DeleteWhenStopped);
}

void CardView::scrolled(int value)
{
    // The mark holds for the move that follows the range's change, the view's own included
    // (keeping its place brings the page back into the range first): not for a later one.
    const bool rangeMoving = std::exchange(m_rangeMoving, false);
    const QScrollBar *bar = m_area->verticalScrollBar();
    if (!m_scrolling && m_scrollAnimation)
        m_scrollAnimation->stop();
    // The user moved the page: it stays where they put it, or follows the end again there.
    if (!m_scrolling && m_anchoredAtBottom)
        m_hold = value >= bar->maximum() ? Hold::End : Hold::None;
    layOut();
    if (m_scrolling || m_keys.isEmpty())
        return;
    // A move that follows a change of the page's range comes from within the scroll area's
    // layout, which goes on with the view after it: a receiver that deletes the view hears of
    // it on the next turn.
    if (rangeMoving) {
        QMetaObject::invokeMethod(this, &CardView::tellReached, Qt::QueuedConnection);
        return;
    }
    tellReached();
}

void CardView::rangeChanged(int minimum, int maximum)
{
    // A page left out of its new range is brought back into it at once.
    const QScrollBar *bar = m_area->verticalScrollBar();
    const int value = bar->value();
    m_rangeMoving = value < minimum || value > maximum;
    keepPlace();
    // The range changed under a page that now shows its end (the window grown until the newest
    // card shows at the bottom): the page is at its end, and holds it from now on.
    if (m_anchoredAtBottom && !m_scrollAnimation && bar->value() >= maximum)
        m_hold = Hold::End;
}

void CardView::tellReached()
{
    if (!m_viewport || !m_viewport->isAncestorOf(this) || m_keys.isEmpty())
        return;
    // Both are read before either signal: a receiver may delete the view.
    const int top = mapTo(m_viewport, QPoint(0, 0)).y();
    const bool atStart = top >= 0;
    const bool atEnd = top + height() <= m_viewport->height();
    const QPointer<CardView> alive(this);
    if (atStart)
        Q_EMIT reachedStart();
    if (alive && atEnd)
        Q_EMIT reachedEnd();
}

void CardView::discard(const QVector<Key> &keys)
{
    for (const Key key : keys) {
        const auto it = m_cards.find(key);
        if (it == m_cards.end())
            continue;
        noteFocus(key, it->widget);
        ++m_shapeVersion;
        ++m_contentVersion;
        forget(*it);
        release(it->widget);
        m_cards.erase(it);
        if (m_shown.removeOne(key))
            m_replacing.insert(key);
    }
    layOut();
    giveBackFocus();
}

void CardView::release(QWidget *card)
{
    // A card may be discarded from its own signal (a tap that changes its record): it goes
    // once that signal is over, hidden until then.
    if (!card)
        return;
    m_resized.remove(card);
    card->hide();
    card->deleteLater();
}

void CardView::discardAll()
{
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it) {
        noteFocus(it.key(), it->widget);
        release(it->widget);
    }
    m_cards.clear();
    m_replacing.unite(QSet<Key>(m_shown.cbegin(), m_shown.cend()));
    m_shown.clear();
    for (MeasuredWidth &width : m_widths) {
        width.sum = 0;
        width.count = 0;
    }
    ++m_shapeVersion;
    ++m_contentVersion;
    layOut();
    giveBackFocus();
}

void CardView::noteFocus(Key key, const QWidget *card)
{
    // The first card that holds it is the one that held it: once that card hides, the focus
    // moves on to another, which may be dropped next.
    if (m_focus)
        return;
    if (const QWidget *focus = focusWithin(card))
        m_focus = FocusHeld{key, focus->objectName(), focusFromKeyboard(*focus)};
}

void CardView::giveBackFocus()
{
    const std::optional<FocusHeld> held = std::exchange(m_focus, std::nullopt);
    QWidget *card = held ? cardOf(held->key) : nullptr;
    if (!card || focusWithin(card))
        return;
    // Given as it came: from the keyboard, the new control shows its focus ring too. A control
    // the new card no longer has leaves the focus with the card.
    focusTakerIn(card, held->name)->setFocus(held->fromKeyboard ? Qt::TabFocusReason : Qt::OtherFocusReason);
}

int CardView::columnCount() const
{
    return qMax(1, m_columns(columnWidth(width())));
}

std::optional<CardView::Band> CardView::band() const
{
    const QScrollBar *bar = m_area ? m_area->verticalScrollBar() : nullptr;
    const auto *scrollArea = qobject_cast<const QScrollArea *>(m_area.data());
    const QWidget *page = scrollArea ? scrollArea->widget() : nullptr;
    if (!bar || !page || !page->isAncestorOf(this))
        return std::nullopt;
    // The area's widest viewport less what the page puts beside the view.
    const int wide = m_area->maximumViewportSize().width() - (page->width() - width());
    return Band{wide, wide - bar->sizeHint().width()};
}

int CardView::columnWidth(int width) const
{
    const QScrollBar *bar = m_area ? m_area->verticalScrollBar() : nullptr;
    if (!bar)
        return width;
    // The page's scroll area asks the view's height at the widths between those with and
    // without its bar while it chooses the bar: at each of them the columns are those of the
    // page's width without the bar, else the choice would change the columns, and the columns
    // the choice.
    if (const std::optional<Band> widths = band(); widths && widths->holds(width))
        return widths->wide;
    return bar->isVisibleTo(m_area) ? width + bar->sizeHint().width() : width;
}

int CardView::cardsWidth(int width) const
{
    return width == m_narrowed.wide ? m_narrowed.narrow : width;
}

QWidget *CardView::cardOf(Key key) const
{
    const auto it = m_cards.constFind(key);
    return it == m_cards.cend() ? nullptr : it->widget;
}

int CardView::cellWidthFor(int width, int columns) const
{
    return qMax(0, (width - m_spacing * (columns - 1)) / columns);
}

int CardView::measuredWidth(int cellWidth, int wholeWidth, int across) const
{
    for (int i = 0; i < kMeasuredWidths; ++i)
        if (m_widths[i].cell == cellWidth && m_widths[i].whole == wholeWidth && m_widths[i].across == across)
            return i;
    return -1;
}

int CardView::heightsFor(int columns) const
{
    for (int i = 0; i < kMeasuredWidths; ++i)
        if (m_widths[i].cell >= 0 && m_widths[i].columns == columns)
            return i;
    return -1;
}

void CardView::measureAt(int cardsWidth, int across, int columns)
{
    const int cellWidth = cellWidthFor(cardsWidth, columns);
    const int measured = measuredWidth(cellWidth, cardsWidth, across);
    if (measured == 0)
        return;
    if (measured > 0) {
        std::swap(m_widths[0], m_widths[1]);
        for (Card &card : m_cards)
            std::swap(card.heights[0], card.heights[1]);
    } else {
        // The width before is kept; the one before that goes.
        m_widths[1] = m_widths[0];
        m_widths[0] = {cellWidth, cardsWidth, across, columns};
        for (Card &card : m_cards)
            card.heights = {-1, card.heights[0]};
    }
    ++m_shapeVersion;
}

void CardView::followBar(int width)
{
    const int before = std::exchange(m_laidOutWidth, width);
    const std::optional<Band> widths = band();
    if (!widths || m_narrowed.wide != widths->wide)
        m_narrowed = {};
    if (!widths)
        return;
    if (width == widths->narrow) {
        // The bar shows: the cards take their own width again once it goes, unless it goes
        // for nothing but their heights.
        if (before == widths->wide)
            m_barCameWith = m_contentVersion;
        m_narrowed = {};
        return;
    }
    if (width != widths->wide || before != widths->narrow || m_barCameWith != m_contentVersion)
        return;
    // The bar came and went while the cards showed the same: their heights at the two widths
    // drove the page's choice, taller without the bar than it allows, short enough with it. The
    // cards keep the width they have with the bar, where the page needs none.
    const int columns = qMax(1, m_columns(widths->wide));
    const int with = measuredWidth(cellWidthFor(widths->narrow, columns), widths->narrow, widths->wide);
    const int without = measuredWidth(cellWidthFor(widths->wide, columns), widths->wide, widths->wide);
    if (with < 0 || without < 0)
        return;
    const Geometry narrow = geometryOf(widths->narrow, widths->wide, with, -1);
    const Geometry wide = geometryOf(widths->wide, widths->wide, without, with);
    if (wide.rowTop(wide.rowCount()) > narrow.rowTop(narrow.rowCount()))
        m_narrowed = *widths;
}

int CardView::estimate(int measured) const
{
    // At a width not measured yet, the cards are guessed as tall as at the other.
    if (measured >= 0 && m_widths[measured].count > 0)
        return int(m_widths[measured].sum / m_widths[measured].count);
    for (const MeasuredWidth &width : m_widths)
        if (width.count > 0)
            return int(width.sum / width.count);
    return m_estimatedHeight;
}

int CardView::Geometry::rowOf(int index) const
{
    const auto next = std::upper_bound(rowStarts.cbegin(), rowStarts.cend(), index);
    return int(next - rowStarts.cbegin()) - 1;
}

int CardView::Geometry::rowTop(int row) const
{
    const int rows = rowCount();
    if (rows <= 0)
        return 0;
    // The tall rows above it add what they have over the estimate.
    const int above = int(std::lower_bound(tallRows.cbegin(), tallRows.cend(), row) - tallRows.cbegin());
    const int top = row * (estimate + spacing) + extraBefore.at(above);
    // Below the last row there is no gap.
    return row < rows ? top : top - spacing;
}

CardView::Geometry CardView::geometryFor(int width) const
{
    const int cards = cardsWidth(width);
    const int across = columnWidth(width);
    const int columns = qMax(1, m_columns(across));
    // The heights of the cards as they are laid out count at every width of as many columns:
    // the page's scroll area, which asks the height at each width between "with the bar" and
    // "without it" while it chooses the bar, finds one answer, whatever the cards' shape, and
    // its choice holds once made. The layouts ask again and again while nothing changed: the
    // last rows are kept, and only the widths are the asked width's.
    const int at = heightsFor(columns);
    Geometry geometry;
    const auto last = std::find_if(m_lastGeometries.cbegin(), m_lastGeometries.cend(), [&](const LastGeometry &kept) {
        return kept.version == m_shapeVersion && kept.columns == columns && kept.at == at;
    });
    if (last != m_lastGeometries.cend()) {
        geometry = last->geometry;
    } else {
        geometry = geometryOf(cards, across, at, -1);
        m_lastGeometries[m_nextGeometry] = {m_shapeVersion, columns, at, geometry};
        m_nextGeometry = (m_nextGeometry + 1) % int(m_lastGeometries.size());
    }
    geometry.cellWidth = cellWidthFor(cards, columns);
    geometry.wholeWidth = cards;
    return geometry;
}

CardView::Geometry CardView::geometryOf(int cardsWidth, int across, int at, int fallback) const
{
    Geometry geometry;
    geometry.columns = qMax(1, m_columns(across));
    geometry.cellWidth = cellWidthFor(cardsWidth, geometry.columns);
    geometry.wholeWidth = cardsWidth;
    geometry.spacing = m_spacing;
    geometry.estimate = estimate(fallback >= 0 ? fallback : at);
    geometry.rowStarts = rowStartsFor(geometry.columns);
    // A row is as tall as its tallest card, a card not measured counting the estimate. Heights
    // measured at another width say nothing of this one. The cards built are few: their rows
    // are found through the keys' places, not the other way.
    const auto heightAt = [](const Card &card, int slot) { return slot >= 0 ? card.heights[slot] : -1; };
    QVector<std::pair<int, int>> measured; // (row, height) of each measured card
    if ((at >= 0 && m_widths[at].count > 0) || (fallback >= 0 && m_widths[fallback].count > 0)) {
        measured.reserve(m_cards.size());
        for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it) {
            const int height = heightAt(*it, at) >= 0 ? heightAt(*it, at) : heightAt(*it, fallback);
            const auto place = m_keyPlaces.constFind(it.key());
            if (height >= 0 && place != m_keyPlaces.cend())
                measured.append({geometry.rowOf(*place), height});
        }
        std::sort(measured.begin(), measured.end());
    }
    geometry.extraBefore.append(0);
    for (qsizetype i = 0; i < measured.size();) {
        const int row = measured.at(i).first;
        int tallest = 0;
        int count = 0;
        for (; i < measured.size() && measured.at(i).first == row; ++i, ++count)
            tallest = qMax(tallest, measured.at(i).second);
        const int cells = geometry.rowStarts.at(row + 1) - geometry.rowStarts.at(row);
        const int height = count == cells ? tallest : qMax(tallest, geometry.estimate);
        geometry.tallRows.append(row);
        geometry.extraBefore.append(geometry.extraBefore.constLast() + height - geometry.estimate);
    }
    return geometry;
}

const QVector<int> &CardView::rowStartsFor(int columns) const
{
    LastRowStarts &last = m_lastRowStarts;
    if (last.keysVersion == m_keysVersion && last.spansVersion == m_spansVersion && last.columns == columns)
        return last.starts;
    const int count = int(m_keys.size());
    QVector<int> starts;
    starts.reserve(count / columns + 2);
    for (int i = 0; i < count;) {
        starts.append(i);
        if (spans(m_keys.at(i))) {
            ++i;
            continue;
        }
        const int end = qMin(count, i + columns);
        for (++i; i < end && !spans(m_keys.at(i)); ++i) { }
    }
    starts.append(count);
    last = {m_keysVersion, m_spansVersion, columns, std::move(starts)};
    return last.starts;
}

int CardView::heightForWidth(int width) const
{
    const Geometry geometry = geometryFor(width);
    return geometry.rowTop(geometry.rowCount());
}

QSize CardView::sizeHint() const
{
    const int w = width() > 0 ? width() : 400;
    return {w, heightForWidth(w)};
}

QRect CardView::window() const
{
    const QWidget *viewport = m_viewport;
    // Taken out of its scroll area (a page that stopped scrolling), the view shows as a whole.
    if (!viewport || !viewport->isAncestorOf(this))
        return rect();
    const QRect visible(mapFrom(viewport, QPoint(0, 0)), viewport->size());
    const int margin = viewport->height();
    return visible.adjusted(0, -margin, 0, margin).intersected(rect().adjusted(0, 0, 0, 1));
}

QRect CardView::onScreen() const
{
    const QWidget *viewport = m_viewport;
    if (!viewport || !viewport->isAncestorOf(this))
        return rect();
    return QRect(mapFrom(viewport, QPoint(0, 0)), viewport->size()).intersected(rect().adjusted(0, 0, 0, 1));
}

void CardView::watchScrollArea()
{
    QAbstractScrollArea *area = nullptr;
    for (QWidget *w = parentWidget(); w && !area; w = w->parentWidget())
        area = qobject_cast<QAbstractScrollArea *>(w);
    QWidget *viewport = area ? area->viewport() : nullptr;
    if (viewport == m_viewport)
        return;
    if (m_viewport)
        m_viewport->removeEventFilter(this);
    disconnect(m_scrolled);
    m_viewport = viewport;
    m_area = area;
    disconnect(m_rangeChanged);
    if (area) {
        viewport->installEventFilter(this);
        m_scrolled = connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &CardView::scrolled);
        // The page's height follows the cards' a moment later: the place is kept then.
        m_rangeChanged = connect(area->verticalScrollBar(), &QScrollBar::rangeChanged, this, &CardView::rangeChanged);
    }
}

void CardView::scheduleLayout()
{
    if (m_layoutPending)
        return;
    m_layoutPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_layoutPending = false;
            layOut();
        },
        Qt::QueuedConnection);
}

bool CardView::event(QEvent *event)
{
    // A card's content changed its size: measure again the cards on screen whose layout was
    // asked again, and those without a layout, which say nothing of their own.
    if (event->type() == QEvent::LayoutRequest && !m_layingOut) {
        // At once: a card left without a height would count the estimate once off screen, and
        // move the cards below it.
        for (const Key key : std::as_const(m_shown)) {
            Card &card = m_cards[key];
            if (!card.widget || (card.widget->layout() && !m_resized.contains(card.widget)))
                continue;
            const int before = card.heights[0];
            forget(card);
            measure(card, spans(key));
            if (card.heights[0] != before)
                ++m_contentVersion;
        }
        layOut();
    }
    return QWidget::event(event);
}

bool CardView::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_viewport.data() && event->type() == QEvent::Resize)
        scheduleLayout();
    // A card's layout was asked again: its content may want another size. The card asks the
    // view for a layout once its own is done.
    else if (event->type() == QEvent::LayoutRequest && watched->parent() == this)
        m_resized.insert(watched);
    return QWidget::eventFilter(watched, event);
}

void CardView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The page's scroll area resizes the view while it chooses its scroll bar from the view's
    // height: measured here, the height would change under that choice, and the next one would
    // resize the view again from within this resize, without end. The layout comes on the next
    // call, before the paint.
    scheduleLayout();
}

void CardView::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    scheduleLayout();
}

void CardView::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    watchScrollArea();
    layOut();
}

void CardView::paintEvent(QPaintEvent *)
{
    if (!m_dividers || m_spacing <= 0 || m_gapTops.isEmpty())
        return;
    QPainter painter(this);
    const QColor color = currentTheme().divider.color;
    for (const int top : std::as_const(m_gapTops))
        painter.fillRect(QRect(0, top + (m_spacing - 1) / 2, width(), 1), color);
}

CardView::Card &CardView::built(Key key)
{
    const auto found = m_cards.constFind(key);
    if ((found != m_cards.cend() && found->widget) || !m_build)
        return m_cards[key];
    // No reference into the map is held across the builder: a builder that reads a provider
    // may have its listener discard cards, which changes the map.
    QWidget *widget = m_build(key);
    ++m_buildCount;
    if (widget) {
        widget->setParent(this);
        widget->hide();
        widget->installEventFilter(this);
    }
    Card &card = m_cards[key];
    card.widget = widget;
    return card;
}

bool CardView::mayBuildRow(int first, int last, bool shown)
{
    bool missing = false;
    for (int i = first; i < last && m_build && !missing; ++i) {
        const Key key = m_keys.at(i);
        missing = !m_cards.contains(key) && !(shown && m_replacing.contains(key));
    }
    if (!missing)
        return false;
    // Rows on screen come first; those around it on the turns asked for them.
    if (!shown && (!m_fillTurn || m_screenWaiting)) {
        scheduleFill();
        return false;
    }
    // However many rows a screen shows, a turn builds them while its budget lasts, a row at
    // least: the event loop turns (and paints what was built) between batches.
    const std::chrono::nanoseconds now = m_clock();
    if (m_rowsThisTurn > 0 && now - m_turnStart >= m_budget) {
        scheduleFill();
        return false;
    }
    // The next turn looks for more.
    if (m_rowsThisTurn++ == 0) {
        m_turnStart = now;
        scheduleFill();
    }
    return true;
}

CardView::Card *CardView::cardInWindow(Key key, bool shown, bool build)
{
    // A card on screen built again takes its old one's place at once.
    const bool replacing = shown && m_replacing.remove(key);
    if (m_build && !m_cards.contains(key) && !replacing && !build)
        return nullptr;
    return &built(key);
}

void CardView::scheduleFill()
{
    // A timer, not a posted call: posted calls pass the window's paint (a posted event of low
    // priority), so a chain of them would build every row before it; a timer lets the paints
    // due run between the turns.
    m_fill->start();
}

void CardView::fill()
{
    m_rowsThisTurn = 0;
    m_fillTurn = true;
    layOut();
    m_fillTurn = false;
}

void CardView::showFirst(Key key, QWidget *card)
{
    // Shown, a card's children invalidate the layout it just activated, and it asks for a
    // layout again: that request, and whatever its show events changed (a picture already
    // held), is answered before it is measured, so that a request after it is a change.
    if (!m_shown.contains(key))
        m_shown.append(key);
    card->show();
    QCoreApplication::sendPostedEvents(card, QEvent::LayoutRequest);
}

void CardView::measure(Card &card, bool spanning)
{
    MeasuredWidth &width = m_widths[0];
    if (!card.widget || width.cell < 0)
        return;
    m_resized.remove(card.widget);
    const QWidget *widget = card.widget;
    int height = widget->hasHeightForWidth() ? widget->heightForWidth(spanning ? width.whole : width.cell) : -1;
    if (height < 0)
        height = widget->sizeHint().height();
    height = qBound(widget->minimumHeight(), qMax(height, widget->minimumSizeHint().height()), widget->maximumHeight());
    if (card.heights[0] >= 0) {
        width.sum -= card.heights[0];
        --width.count;
    }
    card.heights[0] = height;
    width.sum += height;
    ++width.count;
    ++m_shapeVersion;
}

void CardView::forget(Card &card)
{
    for (int i = 0; i < kMeasuredWidths; ++i) {
        if (card.heights[i] < 0)
            continue;
        m_widths[i].sum -= card.heights[i];
        --m_widths[i].count;
        card.heights[i] = -1;
        ++m_shapeVersion;
    }
}

void CardView::layOut()
{
    // A view not on screen builds no card (sized to its whole height while hidden, it would
    // build them all): it lays its cards out when it shows. Its height still follows its keys.
    if (!isVisible()) {
        // Nor does it hold the place of a card discarded: it comes back a row a turn.
        m_replacing.clear();
        if (heightForWidth(width()) != height())
            updateGeometry();
        return;
    }
    if (m_layingOut)
        return;
    m_layingOut = true;
    // With no row left to build from an earlier turn, this pass starts a turn of its own.
    if (!m_fill->isActive())
        m_rowsThisTurn = 0;
    // Put in a page and sized before it shows, the view builds only what the page will show.
    watchScrollArea();
    // A builder may give the view other keys (it reads a provider whose refresh changes the
    // list): the pass stops at once and one more runs over the new keys. Keys changed again
    // in that pass are laid out on the next event-loop turn.
    const bool laidOut = layOutKeys() || layOutKeys();
    if (!laidOut)
        scheduleLayout();
    m_layingOut = false;
    // Asked again when the cards' height changed (the layouts keep the answers they had at
    // each width until asked again), or the view is shorter than its cards (the layout read
    // its height at a width it had then); not when a layout gives it more room than its cards
    // take (a short list in a page): asking again would lay the page out again, and the view
    // after it, without end.
    const int answer = heightForWidth(width());
    if (!laidOut || answer != m_askedHeight || m_contentHeight > height()) {
        m_askedHeight = answer;
        updateGeometry();
    }
    keepPlace();
}

bool CardView::layOutKeys()
{
    const quint64 version = m_keysVersion;
    const auto keysChanged = [this, version] { return m_keysVersion != version; };
    const int viewWidth = width();
    followBar(viewWidth);
    const int across = columnWidth(viewWidth);
    measureAt(cardsWidth(viewWidth), across, qMax(1, m_columns(across)));
    Geometry geometry = geometryFor(viewWidth);

    const int rows = geometry.rowCount();
    int firstRow = 0;
    int lastRow = -1;
    // Whether a row meets the part of the view on screen.
    const QRect screen = onScreen();
    const auto shownRow = [&geometry, &screen](int row) {
        return geometry.rowTop(row + 1) > screen.top() && geometry.rowTop(row) <= screen.bottom();
    };
    // Measuring the cards of the window changes the heights, and so the window: the passes go
    // on until every card built in it is measured (each measures one more, so they end), that
    // no card shows, nor a chat holds its end, at a guessed height.
    QVector<int> order;
    while (rows > 0) {
        const QRect area = window();
        // The rows that meet the window: the first that ends below its top (the last row at
        // most) to the last that starts above its bottom; those on screen among them.
        firstRow = firstRowWhere(0, rows - 1, [&](int row) { return geometry.rowTop(row + 1) >= area.top(); });
        lastRow = firstRowWhere(firstRow + 1, rows, [&](int row) { return geometry.rowTop(row) > area.bottom(); }) - 1;
        const int firstShown =
            firstRowWhere(firstRow, lastRow + 1, [&](int row) { return geometry.rowTop(row + 1) > screen.top(); });
        const int lastShown =
            firstRowWhere(firstShown, lastRow + 1, [&](int row) { return geometry.rowTop(row) > screen.bottom(); }) - 1;
        // The rows on screen, then those around it, nearest first.
        order.clear();
        for (int row = firstShown; row <= lastShown; ++row)
            order.append(row);
        for (int below = lastShown + 1, above = firstShown - 1; below <= lastRow || above >= firstRow;) {
            if (below <= lastRow)
                order.append(below++);
            if (above >= firstRow)
                order.append(above--);
        }
        // Cards off screen wait while one on screen does.
        m_screenWaiting = false;
        for (int i = geometry.rowStarts.at(firstShown); i < geometry.rowStarts.at(lastShown + 1) && !m_screenWaiting;
             ++i)
            m_screenWaiting = !m_cards.contains(m_keys.at(i));
        // With no card measured yet, the rows on screen are guessed from the first card's height
        // before any other is built.
        const bool guessing = m_widths[0].count == 0;
        bool measured = false;
        for (const int row : std::as_const(order)) {
            if (guessing && measured)
                break;
            const int first = geometry.rowStarts.at(row);
            const int last = geometry.rowStarts.at(row + 1);
            const bool shown = row >= firstShown && row <= lastShown;
            const bool build = mayBuildRow(first, last, shown);
            for (int i = first; i < last; ++i) {
                const Key key = m_keys.at(i);
                Card *card = cardInWindow(key, shown, build);
                if (keysChanged())
                    return false;
                if (!card || !card->widget)
                    continue;
                // Its content asked for another size since it was measured: its heights at
                // other widths say nothing of it any more.
                const bool resized = m_resized.contains(card->widget);
                if (card->heights[0] >= 0 && !resized)
                    continue;
                if (resized)
                    forget(*card);
                if (card->widget->isHidden()) {
                    const int column = i - first;
                    card->widget->setGeometry(column * (geometry.cellWidth + m_spacing), geometry.rowTop(row),
                                              spans(key) ? geometry.wholeWidth : geometry.cellWidth, geometry.estimate);
                    showFirst(key, card->widget);
                }
                measure(*card, spans(key));
                measured = true;
            }
        }
        if (!measured)
            break;
        geometry = geometryFor(viewWidth);
    }

    QVector<Key> shown;
    QVector<int> gapTops;
    for (int row = firstRow; row <= lastRow; ++row) {
        const int top = geometry.rowTop(row);
        const int next = geometry.rowTop(row + 1);
        if (row + 1 < rows)
            gapTops.append(next - m_spacing);
        const int height = next - top - (row + 1 < rows ? m_spacing : 0);
        const int first = geometry.rowStarts.at(row);
        for (int i = first; i < geometry.rowStarts.at(row + 1); ++i) {
            const Key key = m_keys.at(i);
            Card *card = cardInWindow(key, shownRow(row), false);
            if (keysChanged()) {
                // The next pass hides what this one showed.
                m_shown += shown;
                return false;
            }
            if (!card || !card->widget)
                continue;
            const int column = i - first;
            const int cardWidth = spans(key) ? geometry.wholeWidth : geometry.cellWidth;
            card->widget->setGeometry(column * (geometry.cellWidth + m_spacing), top, cardWidth, height);
            card->lastShown = ++m_tick;
            if (card->widget->isHidden())
                card->widget->show();
            shown.append(key);
        }
    }
    const QSet<Key> nowShown(shown.cbegin(), shown.cend());
    for (const Key key : std::as_const(m_shown)) {
        if (nowShown.contains(key))
            continue;
        const auto it = m_cards.find(key);
        if (it == m_cards.end() || !it->widget)
            continue;
        // A card holding the keyboard focus stays until the focus leaves it: hidden, it would
        // hand the focus to the page while a pass lays out a window not yet built around it.
        if (focusWithin(it->widget)) {
            shown.append(key);
            continue;
        }
        it->widget->hide();
    }
    m_shown = std::move(shown);
    if (m_dividers && gapTops != m_gapTops)
        update();
    m_gapTops = std::move(gapTops);
    m_contentHeight = geometry.rowTop(rows);
    m_replacing.clear();
    dropUnseen();
    return true;
}

void CardView::dropUnseen()
{
    const int bound = qMax(kKeptCards, kKeptScreens * int(m_shown.size()));
    if (m_cards.size() <= bound)
        return;
    const QSet<Key> shown(m_shown.cbegin(), m_shown.cend());
    QVector<std::pair<quint64, Key>> unseen;
    for (auto it = m_cards.cbegin(); it != m_cards.cend(); ++it)
        if (!shown.contains(it.key()))
            unseen.append({it->lastShown, it.key()});
    std::sort(unseen.begin(), unseen.end());
    const qsizetype excess = m_cards.size() - bound;
    for (qsizetype i = 0; i < excess && i < unseen.size(); ++i) {
        Card card = m_cards.take(unseen.at(i).second);
        ++m_shapeVersion;
        forget(card);
        m_resized.remove(card.widget);
        delete card.widget;
    }
}

} // namespace kelza::ui
