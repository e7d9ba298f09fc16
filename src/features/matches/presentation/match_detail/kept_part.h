#pragma once

#include <QBoxLayout>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <optional>

// The parts of the match page that are built again only when what they show changes.
namespace kelza::match_detail {

// The widget with the keyboard focus in `widget`'s window when it is `widget` or inside it, else
// null.
QWidget *focusWithin(const QWidget *widget);
// The control of `root` named `name` that takes the focus from the keyboard, else the first one
// that does; null when there is none.
QWidget *firstFocusable(QWidget *root, const QString &name = {});
// Puts `fresh` in the place of `former` in `layout`. The former widget is hidden at once and
// deleted from the event loop (a press inside it may have led here); the keyboard focus it held
// goes to the control of the same name in `fresh`, else to its first control.
void swapWidget(QLayout *layout, QWidget *former, QWidget *fresh);

// A widget of a layout that shows one value: kept while the value stays the same, built again in
// its place when the value changes.
template<typename Value>
class KeptPart
{
public:
    // Shows `value`: at `index` of `layout` the first time (with `stretch` and `alignment`, which
    // a later widget keeps), then in the place of the widget shown. True when `build()` made a
    // widget, false when the one shown already showed the value.
    template<typename Build>
    bool show(QBoxLayout *layout, int index, const Value &value, Build &&build, int stretch = 0,
              Qt::Alignment alignment = {})
    {
        if (m_widget && m_value == value)
            return false;
        QWidget *fresh = build();
        if (m_widget)
            swapWidget(layout, m_widget, fresh);
        else
            layout->insertWidget(index, fresh, stretch, alignment);
        m_widget = fresh;
        m_value = value;
        return true;
    }

    QWidget *widget() const { return m_widget; }

private:
    std::optional<Value> m_value;
    QPointer<QWidget> m_widget;
};

} // namespace kelza::match_detail
