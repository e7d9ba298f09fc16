#pragma once

#include <QList>
#include <QWidget>

namespace kelza {

class ColumnsLayout;

// Lays `children` out by the width it is given (not the window's): from
// AppBreakpoints::twoPanes (900) in `columns` equal columns, `spacing` apart, flowing on
// as many rows as they need, `spacing` apart; below it stacked in one column, each child
// followed by `spacing`. Takes ownership of the children.
class ResponsiveColumns : public QWidget
{
    Q_OBJECT

public:
    ResponsiveColumns(const QList<QWidget *> &children, int spacing, int columns = 2, QWidget *parent = nullptr);

    // The rule: `columns` from AppBreakpoints::twoPanes of `width`, 1 below.
    static int columnsAt(int width, int columns = 2);

    // The number of columns at the current width.
    int columnCount() const;

private:
    ColumnsLayout *m_layout;
};

} // namespace kelza
