#pragma once

#include "platform/ui/drop_down.h"
#include "platform/ui/filter_bar.h"

#include <QList>
#include <QSignalBlocker>
#include <QString>

#include <algorithm>
#include <functional>
#include <optional>
#include <utility>

// A drop-down of an administration filter strip, `width` pixels wide (or as wide as its longest
// entry needs to show whole, when that is wider), labelled
// `label`, over entries of the kit's FilterChoice: a text and a value (none: the entry that
// stands for every value), a heading that neither the mouse nor the keyboard can choose, an
// optional glyph. It shows the entry holding `value`; choosing an entry calls `onChanged`
// with its value. setValue shows another value without reporting it.
//
//   auto *status = new admin::FilterDropdown<int>(
//       u"Statut"_s,
//       {{u"Tous"_s, std::nullopt}, {u"Actifs"_s, 1, false, u"check_circle"_s}, {u"Suspendus"_s, 0}},
//       filter.statut, [this](std::optional<int> statut) { setStatus(statut); }, 180);
namespace kelza::admin {

template<typename T>
class FilterDropdown : public ui::DropDown
{
public:
    using Entry = ui::FilterChoice<T>;

    FilterDropdown(const QString &label, QList<Entry> items, const std::optional<T> &value,
                   std::function<void(std::optional<T>)> onChanged, int width, QWidget *parent = nullptr)
        : ui::DropDown(label, parent)
        , m_items(std::move(items))
    {
        setDense(true);
        for (int index = 0; index < m_items.size(); ++index) {
            const Entry &entry = m_items.at(index);
            if (entry.heading)
                addHeading(entry.text);
            else
                addItem(entry.text, index, entry.icon);
        }
        setFixedWidth(std::max(width, sizeHint().width()));
        setValue(value);
        QObject::connect(this, &ui::DropDown::currentIndexChanged, this,
                         [this, onChanged = std::move(onChanged)](int index) {
                             if (index < 0 || index >= m_items.size() || m_items.at(index).heading || !onChanged)
                                 return;
                             // Copied: the receiver may rebuild the strip.
                             const std::optional<T> chosen = m_items.at(index).value;
                             onChanged(chosen);
                         });
    }

    // Shows the entry holding `value` (none chosen when no entry holds it), reporting nothing.
    void setValue(const std::optional<T> &value)
    {
        const QSignalBlocker quiet(this);
        for (int index = 0; index < m_items.size(); ++index)
            if (!m_items.at(index).heading && m_items.at(index).value == value)
                return setCurrentIndex(index);
        setCurrentIndex(-1);
    }

    // The value of the entry shown; none also when no entry is shown.
    std::optional<T> value() const
    {
        const int index = currentIndex();
        return index >= 0 && index < m_items.size() ? m_items.at(index).value : std::nullopt;
    }

    const QList<Entry> &items() const { return m_items; }

private:
    QList<Entry> m_items;
};

} // namespace kelza::admin
