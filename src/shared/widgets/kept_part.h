#pragma once

#include <QBoxLayout>
#include <QPointer>
#include <QString>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace kelza {

// Shows `part`, just put in a layout, at once; the layouts above measure it when they next lay out.
void showPlaced(QWidget *part);
// Puts `fresh` in the place of `former` in `layout`, shown at once. The former widget is hidden
// at once and deleted from the event loop (a press inside it may have led here); the keyboard
// focus it held goes to the control of the same name in `fresh`, else to `fresh` itself.
void swapPart(QLayout *layout, QWidget *former, QWidget *fresh);

// A place in a box layout whose widget is made again in place (see KeptPart): the widget sits
// in the layout itself, as any other, so that nothing around it moves nor is cut (a shadow
// drawn below it).
class PartPlace
{
public:
    // Takes the place at the end of `layout`; it holds nothing until the first part.
    void placeAtEndOf(QBoxLayout *layout);
    // Takes the place at `index` of `layout`, with `stretch` and `alignment`, which every part
    // keeps; it holds nothing until the first part.
    void placeAt(QBoxLayout *layout, int index, int stretch = 0, Qt::Alignment alignment = {});
    bool isPlaced() const { return m_layout; }
    // The part shown, or null before the first.
    QWidget *content() const { return m_shown ? m_content.data() : nullptr; }

protected:
    void replaceContent(QWidget *next);

private:
    QPointer<QBoxLayout> m_layout;
    // An empty hidden widget until the first part.
    QPointer<QWidget> m_content;
    bool m_shown = false;
};

// A part of a page drawn from the value it shows: given an equal value again it keeps its
// widgets, and with them the scroll and the keyboard focus inside; given another value it is
// made again in the same place.
template<typename Value>
class KeptPart : public PartPlace
{
public:
    using Make = std::function<QWidget *(const Value &)>;

    KeptPart() = default;
    explicit KeptPart(Make make)
        : m_make(std::move(make))
    { }

    // Shows `value` with the maker given at construction; true when the part was made again.
    bool setShown(const Value &value)
    {
        return show(value, [this, &value] { return m_make(value); });
    }

    // Shows `value`, made by `build()` when it differs from the value shown; true when the part
    // was made again.
    template<typename Build>
    bool show(const Value &value, Build &&build)
    {
        if (m_value && *m_value == value)
            return false;
        m_value = value;
        replaceContent(build());
        return true;
    }

    // The same, taking the place at `index` of `layout` (with `stretch` and `alignment`) the
    // first time.
    template<typename Build>
    bool show(QBoxLayout *layout, int index, const Value &value, Build &&build, int stretch = 0,
              Qt::Alignment alignment = {})
    {
        if (!isPlaced())
            placeAt(layout, index, stretch, alignment);
        return show(value, std::forward<Build>(build));
    }

private:
    Make m_make;
    std::optional<Value> m_value;
};

} // namespace kelza
