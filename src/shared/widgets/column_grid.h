#pragma once

#include "platform/ui/card_view.h"

#include <QList>
#include <QWidget>

namespace kelza {

class ColumnsLayout;

// Tiles laid out by the width the grid is given (not the window's): in as many equal columns
// as `columns` gives for that width (by default two from AppBreakpoints::twoPanes, one
// below), `spacing` apart, flowing on as many rows as they need, `spacing` apart, each row
// followed by `spacing`. Takes ownership of the children. Two panes side by side are a
// ui::TwoPanes.
class ColumnGrid : public QWidget
{
    Q_OBJECT

public:
    ColumnGrid(const QList<QWidget *> &children, int spacing, ui::ColumnRule columns = ui::twoPaneColumns(),
               QWidget *parent = nullptr);

    // The number of columns at the current width.
    int columnCount() const;

private:
    ColumnsLayout *m_layout;
};

} // namespace kelza
