#include "platform/ui/segmented_choice.h"

#include "platform/ui/material_icon.h"

#include <QButtonGroup>
#include <QHBoxLayout>
#include <QPushButton>

namespace kelza::ui {

SegmentedChoice::SegmentedChoice(QWidget *parent)
    : QWidget(parent)
    , m_layout(new QHBoxLayout(this))
    , m_group(new QButtonGroup(this))
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_group->setExclusive(true);
    connect(m_group, &QButtonGroup::idToggled, this, [this](int id, bool checked) {
        if (checked)
            Q_EMIT selectionChanged(id);
    });
}

void SegmentedChoice::addSegment(const QString &label, const QVariant &value, const QString &iconName)
{
    auto *button = new QPushButton(label);
    button->setProperty("kind", "segment");
    button->setCheckable(true);
    button->setCursor(Qt::PointingHandCursor);
    if (!iconName.isEmpty()) {
        button->setIconSize(QSize(18, 18));
        button->setIcon(materialIcon(iconName, [](const ThemeData &theme, QIcon::Mode, QIcon::State state) {
            return state == QIcon::On ? theme.chip.secondaryLabelStyle.color : theme.textTheme.labelLarge.color;
        }));
    }
    const int index = int(m_values.size());
    m_values.append(value);
    m_group->addButton(button, index);
    m_layout->addWidget(button);
    if (index == 0)
        button->setChecked(true);
    updatePositions();
}

void SegmentedChoice::updatePositions()
{
    const int n = count();
    for (int i = 0; i < n; ++i) {
        const char *position = n == 1 ? "only" : i == 0 ? "first" : i == n - 1 ? "last" : "middle";
        // The application style reads the position when it paints the segment.
        QPushButton *button = segment(i);
        button->setProperty("segment", position);
        button->update();
    }
}

int SegmentedChoice::count() const
{
    return int(m_values.size());
}

int SegmentedChoice::selectedIndex() const
{
    return m_group->checkedId();
}

QVariant SegmentedChoice::selectedValue() const
{
    return m_values.value(selectedIndex());
}

void SegmentedChoice::setSelectedIndex(int index)
{
    if (QPushButton *button = segment(index))
        button->setChecked(true);
}

void SegmentedChoice::setSelectedValue(const QVariant &value)
{
    setSelectedIndex(int(m_values.indexOf(value)));
}

QPushButton *SegmentedChoice::segment(int index) const
{
    return qobject_cast<QPushButton *>(m_group->button(index));
}

} // namespace kelza::ui
