#pragma once

#include "platform/ui/drop_down.h"

#include <QList>
#include <QString>

#include <functional>
#include <optional>
#include <utility>

namespace kelza {

// A compact filter selector of the match list. Its first entry has no value and shows the
// label (also the hint); the other entries follow the items' order. Choosing an entry calls
// `onChanged` with its value, or with none for the first entry; showing other items never
// does.
template<typename T>
class FilterDropdown : public ui::DropDown
{
public:
    using Items = QList<std::pair<T, QString>>;

    FilterDropdown(const QString &label, std::function<void(std::optional<T>)> onChanged, QWidget *parent = nullptr)
        : ui::DropDown({}, parent)
        , m_label(label)
    {
        setAccessibleName(label);
        setHint(label);
        setDense(true);
        addItem(label);
        connect(this, &ui::DropDown::currentIndexChanged, this, [this, onChanged = std::move(onChanged)](int index) {
            if (!m_showing)
                onChanged(index > 0 ? std::optional<T>(m_items.at(index - 1).first) : std::nullopt);
        });
    }

    // Offers `items` and shows `value` when one of them holds it, the label otherwise.
    void show(const Items &items, const std::optional<T> &value)
    {
        m_showing = true;
        if (items != m_items) {
            m_items = items;
            QStringList texts{m_label};
            texts.reserve(m_items.size() + 1);
            for (const auto &[itemValue, text] : m_items)
                texts.append(text);
            clear();
            addItems(texts);
        }
        setCurrentIndex(indexOf(value));
        m_showing = false;
    }

private:
    int indexOf(const std::optional<T> &value) const
    {
        if (value) {
            for (qsizetype index = 0; index < m_items.size(); ++index)
                if (m_items.at(index).first == *value)
                    return int(index) + 1;
        }
        return 0;
    }

    QString m_label;
    Items m_items;
    bool m_showing = false;
};

} // namespace kelza
