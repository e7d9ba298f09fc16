#pragma once

#include "platform/ui/chip.h"
#include "platform/ui/sideways_scroll.h"

#include <QList>
#include <QStringList>

#include <functional>

namespace kelza {

// How a bar of chips looks: the chips not selected are white (the card's colour in the dark
// theme) with a grey edge and navy text; the selected chip of a filter is filled green, the
// selected tab of a page's tab row is filled navy (white in the dark theme), without check mark.
enum class ChipLook { filter, tabs };

// The colours of a chip of that look.
ui::ChipColors chipColors(ChipLook look);

// A bar of single-choice chips that scrolls sideways when they need more room. It does not
// change its selection on a tap: it reports the tap, the selected chip's included, and shows
// what its owner selects.
class FilterChipBar : public ui::SidewaysScroll
{
    Q_OBJECT

public:
    // `selected`: the index of the selected chip, or -1 for none.
    FilterChipBar(const QStringList &labels, int selected, ChipLook look = ChipLook::filter, QWidget *parent = nullptr);

    QList<ui::Chip *> chips() const { return m_chips; }
    int selectedIndex() const { return m_selected; }
    void setSelectedIndex(int index);

Q_SIGNALS:
    void chipTapped(int index);

private:
    void showSelection();

    QList<ui::Chip *> m_chips;
    int m_selected;
};

// One chip of FilterChips: its label and the value it stands for (which may be "none" when T
// is an optional, as the match list's "Tous").
template<typename T>
struct ChipItem
{
    QString label;
    T value;
};

// The chips of `items` in order; the chip whose value equals `selected` is selected. A tap on
// any chip, the selected one too, calls `onSelected` with its value.
template<typename T>
class FilterChips : public FilterChipBar
{
public:
    FilterChips(QList<ChipItem<T>> items, const T &selected, std::function<void(const T &)> onSelected,
                QWidget *parent = nullptr)
        : FilterChipBar(labelsOf(items), indexOf(items, selected), ChipLook::filter, parent)
        , m_items(std::move(items))
    {
        connect(this, &FilterChipBar::chipTapped, this,
                [this, onSelected = std::move(onSelected)](int index) { onSelected(m_items.at(index).value); });
    }

    void setSelected(const T &value) { setSelectedIndex(indexOf(m_items, value)); }

private:
    static QStringList labelsOf(const QList<ChipItem<T>> &items)
    {
        QStringList labels;
        for (const ChipItem<T> &item : items)
            labels.append(item.label);
        return labels;
    }

    static int indexOf(const QList<ChipItem<T>> &items, const T &value)
    {
        for (qsizetype index = 0; index < items.size(); ++index) {
            if (items.at(index).value == value)
                return int(index);
        }
        return -1;
    }

    QList<ChipItem<T>> m_items;
};

} // namespace kelza
