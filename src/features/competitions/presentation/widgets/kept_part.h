#pragma once

#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>
#include <utility>

class QVBoxLayout;

namespace kelza {

// The place of a part of a page that is made again in place (see KeptPart). The keyboard
// focus inside the former part goes to the control of the same name in the new one, else to
// its first control; the former part is hidden at once and deleted from the event loop (a
// press in it may have led here).
class PartHolder : public QWidget
{
    Q_OBJECT

public:
    explicit PartHolder(QWidget *parent = nullptr);

    // The part shown, or null before the first.
    QWidget *content() const { return m_content; }

protected:
    void replaceContent(QWidget *next);

private:
    QVBoxLayout *m_layout;
    QPointer<QWidget> m_content;
};

// A part of a page drawn from the value it shows: given an equal value again it keeps its
// widgets, and with them the scroll and the keyboard focus inside; given another value it is
// made again in the same place. The holder takes the size policy of the part it holds.
template<typename Shown>
class KeptPart : public PartHolder
{
public:
    using Make = std::function<QWidget *(const Shown &)>;

    explicit KeptPart(Make make, QWidget *parent = nullptr)
        : PartHolder(parent)
        , m_make(std::move(make))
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
