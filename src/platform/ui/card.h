#pragma once

#include <QFrame>

namespace kelza::ui {

// The theme's card: its colour, corner radius and border, with 16 of inner margin.
// A clickable card shows a hover tint and emits clicked().
class Card : public QFrame
{
    Q_OBJECT

public:
    explicit Card(QWidget *parent = nullptr);
    void setClickable(bool clickable);
    bool isClickable() const { return m_clickable; }

Q_SIGNALS:
    void clicked();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;

private:
    bool m_clickable = false;
};

} // namespace kelza::ui
