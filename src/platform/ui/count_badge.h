#pragma once

#include <QWidget>

class QPainter;

namespace kelza::ui {

// The text of a count badge: the number, or "999+" above 999.
QString countBadgeText(int count);

// Paints a count badge whose top-right corner is at `topRight`; nothing for a count below 1.
void paintCountBadge(QPainter &painter, const QPointF &topRight, int count);

// The size a badge of `count` takes.
QSize countBadgeSize(int count);

// A small red pill with a count, hidden while the count is 0.
class CountBadge : public QWidget
{
    Q_OBJECT

public:
    explicit CountBadge(QWidget *parent = nullptr);

    void setCount(int count);
    int count() const { return m_count; }
    QString text() const { return countBadgeText(m_count); }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    int m_count = 0;
};

} // namespace kelza::ui
