#pragma once

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QString>
#include <QVector>
#include <QWidget>

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <utility>

class QAbstractAnimation;
class QAbstractScrollArea;
class QTimer;
class QVariantAnimation;

namespace kelza::ui {

// How many cards sit side by side in a view of a given width.
using ColumnRule = std::function<int(int width)>;

// One card under another.
ColumnRule singleColumn();
// The card grid of the pages: 3 columns from 1000 pixels, 2 from 640, else 1 (the view's width
// without the page's scroll bar).
ColumnRule cardGridColumns();
// Two columns from AppBreakpoints::twoPanes (where two panes sit side by side), else 1.
ColumnRule twoPaneColumns();

// The cards of a list, one per record, in rows of equal-width cells; a row takes the height of
// its tallest card, and a short last row keeps the column width. A spanning card (a section
// heading) takes a whole row, and the cards after it start a new one. The view lives in a page's
// scrolling column: it builds and shows only the cards of the rows near the visible part of the
// page (cards of other rows count with the height of the cards measured so far). New cards come
// in batches, one each turn of the event loop: rows are built while the turn's budget lasts (a
// row at least), those on screen first, then those around it, nearest first, so that a page of
// new records never holds the loop for long and the window paints once a batch, not once a row.
// A card on screen built again (discarded) takes its old one's place in the same turn.
//
// A card is measured at the width it is laid out at (its height for that width), once: again
// only when its content asks for a new size (its layout is asked again, or, for a card without a
// layout, it calls updateGeometry). While the page's scroll area chooses its bar it asks the
// view's height at every width between "with the bar" and "without it": the view answers the
// height of its cards as they are laid out now, so that the choice settles at once, whatever
// the cards' shape. Cards taller when wider may need the bar only while it does not show: once
// the bar came and went again for nothing but that, the cards keep, without the bar, the width
// they had with it (its room stays empty), until the bar shows again or the page's width changes.
//
// A card is built once for its record key and kept while its record stays in the list: a new
// order, a filter or a theme change moves, hides and shows cards but builds none. A record
// whose data changed is discarded (discard) and built again when it is shown. Cards off
// screen are kept up to a bound, the longest unseen dropped first.
class CardView : public QWidget
{
    Q_OBJECT

public:
    using Key = qint64;
    // Builds the card of a record; the view owns it.
    using Builder = std::function<QWidget *(Key key)>;

    explicit CardView(QWidget *parent = nullptr);
    ~CardView() override;

    void setBuilder(Builder build);
    void setColumns(ColumnRule rule);
    // The gap between cards, across and down.
    void setSpacing(int spacing);
    // The keys whose card takes a whole row of its own (a section heading in a grid).
    void setSpanning(std::function<bool(Key key)> spans);
    // The height counted for a card not measured yet, until one is.
    void setEstimatedHeight(int height);
    // The time on `clock` each event-loop turn may spend building new cards (6 ms on the steady
    // clock by default); a turn builds a row at least.
    using Clock = std::function<std::chrono::nanoseconds()>;
    void setBuildBudget(std::chrono::nanoseconds budget, Clock clock = {});
    // A hairline in the theme's divider colour across the middle of each gap between two rows
    // (the rows of one panel); off by default.
    void setDividers(bool dividers);

    // Anchored at the bottom (a chat): the page it is in starts at its end and holds its end
    // while the cards change and the window is resized. A page that shows its end is at its end,
    // whatever brought it there: the user, the move to the end, or its range changing under it
    // (the window grown until the newest card shows at the bottom). Scrolled up by the user, it
    // keeps the cards on screen in place when cards are added above them.
    void setAnchoredAtBottom(bool anchored);
    bool isAnchoredAtBottom() const { return m_anchoredAtBottom; }

    // Moves the page it is in to the view's end in `duration`, eased out, once the cards are
    // laid out (the end followed as it moves), and holds the end after it when anchored at the
    // bottom. The user scrolling stops the move where it is.
    void scrollToEnd(std::chrono::milliseconds duration);
    // The move to the end under way, or null.
    QAbstractAnimation *scrollAnimation() const;

    // The records shown, in order (keys are unique).
    void setKeys(QVector<Key> keys);
    const QVector<Key> &keys() const { return m_keys; }
    // Drops the cards of records whose data changed; they are built again when shown. A card
    // dropped is hidden at once and deleted from the event loop (it may be dropping itself).
    // A dropped card that held the keyboard focus and is built again at once gives it to its
    // new card: to the control of the same name, else to the card itself (never to another
    // control, which a key meant for the former one would press).
    void discard(const QVector<Key> &keys);
    void discardAll();

    int columnCount() const;
    // The built card of a record, shown or kept off screen; null when there is none.
    QWidget *cardOf(Key key) const;
    // How many cards were built since the view was made.
    int buildCount() const { return m_buildCount; }
    // The number of cards that exist now, shown or kept.
    int keptCount() const { return int(m_cards.size()); }

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

Q_SIGNALS:
    // The page it is in was scrolled to the view's end, or to its start.
    void reachedEnd();
    void reachedStart();

protected:
    bool event(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    // The widths the cards were measured at: the one they are laid out at now, then the one
    // before it (the bar coming and going, a window resized back), whose heights are kept so
    // that going back measures nothing again. A new card is measured at the first only.
    static constexpr int kMeasuredWidths = 2;
    struct MeasuredWidth
    {
        int cell = -1; // the cells' width
        int whole = -1; // a spanning card's
        int across = -1; // the view's without the page's bar, that the columns are chosen from
        int columns = 0;
        qint64 sum = 0; // the heights measured at it, and how many
        int count = 0;
    };
    struct Card
    {
        QWidget *widget = nullptr;
        // Its height at each of m_widths; -1 where not measured.
        std::array<int, kMeasuredWidths> heights{-1, -1};
        quint64 lastShown = 0;
    };
    // Where the rows are, in work that grows with the cards measured, not with the keys: a
    // row without a measured card is as tall as the estimate, and only the other rows are
    // listed.
    struct Geometry
    {
        int columns = 1;
        int cellWidth = 0;
        int wholeWidth = 0; // a spanning card's width
        int spacing = 0;
        int estimate = 0;
        QVector<int> rowStarts; // the index of each row's first key, then the key count
        QVector<int> tallRows; // the rows of measured cards, in order
        QVector<int> extraBefore; // before each of them, and after the last, what they add to the estimates

        int rowCount() const { return int(rowStarts.size()) - 1; }
        // The top of a row; of the row past the last: the total height.
        int rowTop(int row) const;
        // The row of the key at this place in the keys.
        int rowOf(int index) const;
    };
    // The widths the view has in the page it is in without the page's bar, and with it.
    struct Band
    {
        int wide = -1;
        int narrow = -1;
        bool holds(int width) const { return width >= narrow && width <= wide; }
    };

    Geometry geometryFor(int width) const;
    // The rows with the cards `cardsWidth` wide, the columns chosen from `across`, each card as
    // tall as measured at m_widths[at], else at m_widths[fallback], else the estimate there.
    Geometry geometryOf(int cardsWidth, int across, int at, int fallback) const;
    // Where each row starts in the keys with `columns` cards to a full row, then the key count;
    // made again only when the keys, the spanning cards or the columns change.
    const QVector<int> &rowStartsFor(int columns) const;
    bool spans(Key key) const { return m_spans && m_spans(key); }
    // The view's widths with and without the bar of the page it is in; none outside a page.
    std::optional<Band> band() const;
    // The width the columns are chosen from: the view's as it would be without the scroll bar
    // of the page it is in, so that the bar coming and going with the content moves no card.
    int columnWidth(int width) const;
    // The width the cards take when the view is `width` wide: the view's, but where they keep
    // without the page's bar the width they have with it.
    int cardsWidth(int width) const;
    int cellWidthFor(int width, int columns) const;
    // The measured width of these widths, -1 when none is.
    int measuredWidth(int cellWidth, int wholeWidth, int across) const;
    // The measured width whose heights count at the widths of `columns`: the one laid out now,
    // else the one before; -1 when neither is in as many columns.
    int heightsFor(int columns) const;
    // Makes the cards' width, in `columns`, the first of m_widths, the one before it the
    // second; the heights at both are kept.
    void measureAt(int cardsWidth, int across, int columns);
    // Follows the page's bar as the view is laid out at `width`: the cards keep without the bar
    // the width they had with it once it came and went again for nothing but their heights.
    void followBar(int width);
    // The height counted for a card not measured at m_widths[measured] (-1: at none).
    int estimate(int measured) const;
    // The part of the view on screen, grown by a screen's height on each side; all of it
    // when the view is in no scrolling area.
    QRect window() const;
    void watchScrollArea();
    void scheduleLayout();
    // The part of the view on screen; all of it when the view is in no scrolling area.
    QRect onScreen() const;
    // Whether the row from `first` to before `last` of the keys may have its missing cards built
    // now: a row on screen, or around it on a turn asked for them while none on screen waits,
    // while the turn's budget lasts. Asks for a later turn when it may not.
    bool mayBuildRow(int first, int last, bool shown);
    // The card of a key in the window, built now when `build` (or when it takes the place of a
    // card on screen discarded); null when it waits for a later turn.
    Card *cardInWindow(Key key, bool shown, bool build);
    // Remembers `card` of `key`, being dropped, when it holds the keyboard focus (the first
    // such card of a drop).
    void noteFocus(Key key, const QWidget *card);
    // Gives the focus remembered to the new card of its key, when it was built.
    void giveBackFocus();
    void scheduleFill();
    // The turn asked to build the cards still missing around the screen.
    void fill();
    void layOut();
    // One pass over the keys; false when a builder changed the keys before it ended.
    bool layOutKeys();
    Card &built(Key key);
    // Shows a card in the window before it is measured (the next pass places it, or hides it).
    void showFirst(Key key, QWidget *card);
    void measure(Card &card, bool spanning);
    // Drops the card's heights: its content changed.
    void forget(Card &card);
    void dropUnseen();
    void release(QWidget *card);
    // Where the page should stay after the keys change: on the end, or on the card at the top
    // of the screen at its place.
    void holdPlace();
    void keepPlace();
    void scrolled(int value);
    // The page's range changed: the place is kept, and the move of the page that follows at
    // once, if any, is not the user's.
    void rangeChanged(int minimum, int maximum);
    // Tells whether the page shows the view's start, and its end.
    void tellReached();
    void startScrollToEnd(std::chrono::milliseconds duration);
    // The top of a key's row in the view (with the heights known now); -1 when not shown.
    int topOf(Key key) const;

    Builder m_build;
    ColumnRule m_columns;
    std::function<bool(Key)> m_spans;
    int m_spacing = 12;
    int m_estimatedHeight = 120;
    QVector<Key> m_keys;
    // The place of each key in m_keys (the first, were a key given twice).
    QHash<Key, int> m_keyPlaces;
    QHash<Key, Card> m_cards;
    QVector<Key> m_shown;
    std::array<MeasuredWidth, kMeasuredWidths> m_widths;
    // The cards whose content asked for a new size since they were measured.
    QSet<const QObject *> m_resized;
    // Changes with anything the geometry is made of (keys, heights, columns, spacing).
    quint64 m_shapeVersion = 0;
    // Changes with what the cards show (keys, cards dropped or resized), not with cards measured.
    quint64 m_contentVersion = 0;
    struct LastGeometry
    {
        quint64 version = quint64(-1);
        int columns = 0;
        int at = -1;
        Geometry geometry;
    };
    // One for each number of columns the layouts ask about in turn.
    mutable std::array<LastGeometry, 3> m_lastGeometries;
    mutable int m_nextGeometry = 0;
    struct LastRowStarts
    {
        quint64 keysVersion = quint64(-1);
        quint64 spansVersion = quint64(-1);
        int columns = -1;
        QVector<int> starts;
    };
    mutable LastRowStarts m_lastRowStarts;
    quint64 m_spansVersion = 0;
    int m_buildCount = 0;
    quint64 m_tick = 0;
    quint64 m_keysVersion = 0;
    bool m_anchoredAtBottom = false;
    bool m_dividers = false;
    // The tops of the gaps below the rows shown, but the last row's.
    QVector<int> m_gapTops;
    enum class Hold { None, End, Card };
    Hold m_hold = Hold::None;
    Key m_heldKey = 0;
    int m_heldOffset = 0; // the held card's top from the top of the screen
    bool m_scrolling = false; // the view moves the page itself
    bool m_rangeMoving = false; // the page is being brought back into its new range
    QMetaObject::Connection m_rangeChanged;
    QPointer<QVariantAnimation> m_scrollAnimation;
    // The height of the cards as the last full pass placed them.
    int m_contentHeight = 0;
    // The view's height when it last asked its layout for it.
    int m_askedHeight = -1;
    bool m_layingOut = false;
    bool m_layoutPending = false;
    // The view's width at the last pass, the content when the page's bar last came, and the
    // band (its width without the bar) where the cards keep the width they have with it.
    int m_laidOutWidth = -1;
    std::optional<quint64> m_barCameWith;
    Band m_narrowed;
    // The turn's budget for building cards, its clock, when the turn's first row was built and
    // how many rows it built.
    std::chrono::nanoseconds m_budget;
    Clock m_clock;
    std::chrono::nanoseconds m_turnStart{0};
    int m_rowsThisTurn = 0;
    // The cards shown when discarded, to be built again in their place.
    QSet<Key> m_replacing;
    // The card that held the keyboard focus when dropped, the name of its control that did, and
    // whether the focus had come from the keyboard.
    struct FocusHeld
    {
        Key key;
        QString name;
        bool fromKeyboard = false;
    };
    std::optional<FocusHeld> m_focus;
    bool m_fillTurn = false;
    bool m_screenWaiting = false;
    QTimer *m_fill;
    // The viewport of the scrolling area the view is in, and its scroll bar's connection.
    QPointer<QWidget> m_viewport;
    QPointer<QAbstractScrollArea> m_area;
    QMetaObject::Connection m_scrolled;
};

} // namespace kelza::ui
