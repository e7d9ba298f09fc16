#pragma once

#include "platform/ui/table_model.h"

#include <QHash>
#include <QPointer>
#include <QSet>
#include <QWidget>

#include <optional>
#include <utility>

class QScrollBar;
class QTableView;

namespace kelza::media {
class NetworkImageLoader;
}

namespace kelza::ui {

// The label colour of a pale badge of `color` in a table of `theme`: the colour itself, or
// the nearest mix of it towards the theme's text colour that reads (4.5:1) on its pill, so
// that dark statuses (navy, slate) stay readable on a dark table.
QColor paleBadgeLabel(const QColor &color, const ThemeData &theme);

// A table over a TableModel, painted from the theme when it paints: a panel with rounded
// corners, a header strip whose sortable columns show their order, rows with a divider between
// them and a hover tint, and the cells of their kinds (text on one or more lines, avatar with
// name, badge, number, date, a cell the column paints itself, and the interactive cells: the
// row's buttons or a component of the column). Only the rows near the screen are painted and
// have their components. The columns share the width by their stretch after the fixed ones.
//
// Keyboard: the arrows, Home, End, Page Up and Page Down move the current cell; Enter
// activates the current row, or, on an interactive cell, presses its first button (else gives
// it the focus); Tab reaches the interactive cells. A click on a row activates it, except on
// an interactive cell, which acts on its own; a click on a sortable header asks for that order
// (sortRequested): the owner sorts, then shows the indicator with setSortIndicator.
//
// With selection: a click selects the row (with Multiple, Ctrl adds and Shift extends, as do
// Shift and the arrows), Space selects the current row, and a double click or Enter activates.
class DataTable : public QWidget
{
    Q_OBJECT

public:
    enum class Selection { None, Single, Multiple };

    explicit DataTable(TableModel *model, QWidget *parent = nullptr);

    TableModel *model() const { return m_model; }
    QTableView *view() const { return m_view; }

    // The width a Badge column needs to show each of `labels` whole, its pill with a glyph
    // when `withIcon`, in the theme of the moment.
    static int badgeColumnWidth(const QStringList &labels, bool withIcon);
    // The width a Text column needs to write each of `texts` on one line whole, in bold when
    // `bold`, in the theme of the moment.
    static int textColumnWidth(const QStringList &texts, bool bold);

    void setRowHeight(int height);
    // Whether the table draws its own panel (rounded, bordered), or sits in a card that is one.
    void setFramed(bool framed);
    // Whether the table is as tall as its rows (inside a scrolling page), or scrolls them itself.
    void setFitsRows(bool fits);
    // Whether a sortable header's arrow sits 4 pixels after its label, or at the column's right
    // end (the default).
    void setSortGlyphAfterLabel(bool after);
    bool sortGlyphAfterLabel() const { return m_sortGlyphAfterLabel; }
    // Where the avatars' pictures load from (none: initials only).
    void setImageLoader(media::NetworkImageLoader *loader);
    // The column sorted now and its order (column -1: none).
    void setSortIndicator(int column, Qt::SortOrder order);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // Whether rows can be selected, one or several (none at first).
    void setSelection(Selection selection);
    // The selected rows, in order.
    QList<int> selectedRows() const;
    void clearSelection();

    // The buttons of a cell of the Actions kind, while its row is near the screen.
    QList<Button *> actionButtons(int row, int column) const;
    // The cell of an interactive column (the column's component inside it), while its row is
    // near the screen; null otherwise.
    QWidget *cellWidget(int row, int column) const;
    // Whether a column's heading shows whole at the column's width, not cut with an ellipsis.
    bool headingFits(int column) const;
    // The text a cell shows ("—" for an empty text cell).
    QString shownText(int row, int column) const;

Q_SIGNALS:
    void rowActivated(int row);
    // The order a click on a sortable header asks for: the other order of the sorted column,
    // else ascending.
    void sortRequested(int column, Qt::SortOrder order);
    void selectionChanged();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // A framed table's rows and header are cut to the panel's rounded corners.
    void clipToPanel();
    void fitColumns();
    void fitHeight();
    // The rows on screen and a screen's worth on each side, first and last (last < first:
    // none); nothing while the part of the table on screen is not known.
    std::optional<std::pair<int, int>> rowsNearScreen() const;
    // Makes the interactive cells of the rows near the screen and drops the others'.
    void placeCellWidgets();
    void placeOnce();
    void schedulePlacement();
    QWidget *makeCell(int row, int column);
    // The action cell the view let go of at the last reset at `row` and `column`, when the row
    // shows the same buttons now; null otherwise.
    QWidget *keptCell(int row, int column);
    // Before a reset: the action cells placed are kept through it for their rows.
    void keepActionCells();
    void dropKeptCells();
    bool enterCell(const QModelIndex &index);
    void headerClicked(int section);

    TableModel *m_model;
    QTableView *m_view;
    bool m_fitsRows = true;
    bool m_sortGlyphAfterLabel = false;
    bool m_framed = true;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
    Selection m_selection = Selection::None;
    int m_placedFirst = 0;
    int m_placedLast = -1;
    bool m_placementPending = false;
    bool m_placing = false;
    // The model was reset while a placement was under way.
    bool m_placeAgain = false;
    QList<QPointer<QScrollBar>> m_watchedBars;
    // An action cell placed, and the buttons it shows.
    struct ActionCell
    {
        QPointer<QWidget> widget;
        QList<RowActionView> actions;
    };
    // The action cells placed, by row and column.
    QHash<std::pair<int, int>, ActionCell> m_actionCells;
    // Those the view let go of at the last reset, until the placement that follows puts them
    // back or drops them.
    QHash<std::pair<int, int>, ActionCell> m_keptCells;
    QSet<const QWidget *> m_kept;
};

} // namespace kelza::ui
