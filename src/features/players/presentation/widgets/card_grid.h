#pragma once

#include <QList>
#include <QWidget>

namespace kelza {

// Cards in responsive columns: 3 from 1000 pixels, 2 from 640, else 1. The cards of a row
// share its width and take the height of its tallest card, 12 pixels apart; a short last
// row keeps the column width. Takes ownership of the cards.
class CardGrid : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kSpacing = 12;

    explicit CardGrid(const QList<QWidget *> &children, QWidget *parent = nullptr);

    static int columnsFor(int width);
    int columnCount() const { return columnsFor(width()); }
};

} // namespace kelza
