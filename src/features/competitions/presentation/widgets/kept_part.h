#pragma once

#include <QBoxLayout>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

namespace kelza {

// A place in a box layout whose widget is made again in place (see KeptPart): the widget sits
// in the layout itself, as any other, so that nothing around it moves nor is cut (a shadow
// drawn below it). The keyboard focus inside the former widget goes to the control of the
// same name in the new one, else to its first control; the former widget is hidden at once
// and deleted from the event loop (a press in it may have led here).
class PartPlace
{
public:
    // Takes the place at the end of `layout`; it holds nothing until the first part.
    void placeAtEndOf(QBoxLayout *layout);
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
template<typename Shown>
class KeptPart : public PartPlace
{
public:
    using Make = std::function<QWidget *(const Shown &)>;

    explicit KeptPart(Make make)
        : m_make(std::move(make))
    { }

    // Shows `shown`; true when the part was made again.
    bool setShown(const Shown &shown)
    {
        if (m_shown && *m_shown == shown)
            return false;
        m_shown = shown;
        replaceContent(m_make(shown));
        return true;
    }

private:
    Make m_make;
    std::optional<Shown> m_shown;
};

} // namespace kelza
