#pragma once

#include "platform/ui/table_model.h"

#include <QWidget>

class QTableView;

namespace kelza::media {
class NetworkImageLoader;
}

namespace kelza::ui {

// A table over a TableModel, painted from the theme when it paints: a panel with rounded
// corners, a header strip whose sortable columns show their order, rows with a divider between
// them and a hover tint, and the cells of their kinds (text, avatar with name, badge, number,
// date, the row's buttons). The columns share the width by their stretch after the fixed ones.
//
// Keyboard: the arrows, Home, End, Page Up and Page Down move the current cell; Enter
// activates the current row, or, on a cell of buttons, presses its first button; Tab reaches
// the row's buttons. A click on a row activates it; a click on a sortable header asks for that
// order (sortRequested): the owner sorts, then shows the indicator with setSortIndicator.
class DataTable : public QWidget
{
    Q_OBJECT

public:
    explicit DataTable(TableModel *model, QWidget *parent = nullptr);

    TableModel *model() const { return m_model; }
    QTableView *view() const { return m_view; }

    void setRowHeight(int height);
    // Whether the table is as tall as its rows (inside a scrolling page), or scrolls them itself.
    void setFitsRows(bool fits);
    // Where the avatars' pictures load from (none: initials only).
    void setImageLoader(media::NetworkImageLoader *loader);
    // The column sorted now and its order (column -1: none).
    void setSortIndicator(int column, Qt::SortOrder order);
    int sortColumn() const { return m_sortColumn; }
    Qt::SortOrder sortOrder() const { return m_sortOrder; }

    // The buttons of a cell of the Actions kind (tests, accessibility).
    QList<Button *> actionButtons(int row, int column) const;
    // The text a cell shows ("—" for an empty text cell).
    QString shownText(int row, int column) const;

Q_SIGNALS:
    void rowActivated(int row);
    // The order a click on a sortable header asks for: the other order of the sorted column,
    // else ascending.
    void sortRequested(int column, Qt::SortOrder order);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    void fitColumns();
    void fitHeight();
    void placeActions();
    void headerClicked(int section);

    TableModel *m_model;
    QTableView *m_view;
    bool m_fitsRows = true;
    int m_sortColumn = -1;
    Qt::SortOrder m_sortOrder = Qt::AscendingOrder;
};

} // namespace kelza::ui
