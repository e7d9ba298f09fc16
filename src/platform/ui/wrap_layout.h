#pragma once

#include <QLayout>
#include <QList>

namespace kelza::ui {

// Lays its items out left to right, `horizontalSpacing` apart, and carries on on a new
// line, `verticalSpacing` below, when the width runs out. Items sit at the top of their line,
// or in its middle when the lines are centred.
class WrapLayout : public QLayout
{
public:
    WrapLayout(int horizontalSpacing, int verticalSpacing, QWidget *parent = nullptr);
    ~WrapLayout() override;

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

    void setCentresLines(bool centres) { m_centresLines = centres; }

private:
    // Places the items within `rect` (only measures when `apply` is false); returns the height used.
    int arrange(const QRect &rect, bool apply) const;

    QList<QLayoutItem *> m_items;
    int m_horizontalSpacing;
    int m_verticalSpacing;
    bool m_centresLines = false;
};

} // namespace kelza::ui
