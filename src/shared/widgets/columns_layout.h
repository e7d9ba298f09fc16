#pragma once

#include <QLayout>
#include <QList>

#include <functional>

namespace kelza {

// Lays its items out in rows of as many columns as `columnsFor(width)` gives: the cells of a
// row share the width equally, `spacing` apart, and all take the height of the row's
// tallest item; a short last row leaves its remaining cells empty, so every item keeps the
// column width. Rows are `spacing` apart, and `rowGap` below the last row.
class ColumnsLayout : public QLayout
{
public:
    ColumnsLayout(std::function<int(int width)> columnsFor, int spacing, int rowGap, QWidget *parent = nullptr);
    ~ColumnsLayout() override;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    Qt::Orientations expandingDirections() const override;
    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

    int columnsFor(int width) const { return qMax(1, m_columnsFor(width)); }

private:
    // Places the items within `rect` (only measures when `apply` is false); returns the height used.
    int arrange(const QRect &rect, bool apply) const;

    std::function<int(int)> m_columnsFor;
    int m_spacing;
    int m_rowGap;
    QList<QLayoutItem *> m_items;
};

} // namespace kelza
