#pragma once

#include <QVariant>
#include <QWidget>

class QButtonGroup;
class QHBoxLayout;
class QPushButton;

namespace kelza::ui {

// A row of joined segments of which exactly one is selected.
class SegmentedChoice : public QWidget
{
    Q_OBJECT

public:
    explicit SegmentedChoice(QWidget *parent = nullptr);

    // Adds a segment; the first one added is selected.
    void addSegment(const QString &label, const QVariant &value, const QString &iconName = {});
    int count() const;
    int selectedIndex() const;
    QVariant selectedValue() const;
    void setSelectedIndex(int index);
    // Selects the segment holding `value`, if any.
    void setSelectedValue(const QVariant &value);
    QPushButton *segment(int index) const;

Q_SIGNALS:
    void selectionChanged(int index);

private:
    void updatePositions();

    QHBoxLayout *m_layout;
    QButtonGroup *m_group;
    QList<QVariant> m_values;
};

} // namespace kelza::ui
