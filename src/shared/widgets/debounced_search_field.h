#pragma once

#include "platform/async/debouncer.h"
#include "platform/ui/text_field.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>

namespace kelza {

class Sleeper;

namespace ui {
class Button;
}

// The search field of the administration lists and of the calendar: a dense one-line
// field with the search glyph before the text, the hint as placeholder and, exactly while
// there is text, a clear button after it.
//
// It reports the text, trimmed, once typing has paused for `debounce` (each edit replaces
// the pending report); at once on Enter; and "" at once from the clear button, each of
// these dropping the pending report. Reports are not compared with earlier ones: the same
// text may go out twice. `initial` is shown once, at creation; the text then belongs to
// the field. Deleting the field drops a pending report.
class DebouncedSearchField : public ui::TextField
{
    Q_OBJECT

public:
    // The delay of every field of the application.
    static constexpr std::chrono::milliseconds kDebounce{400};

    // `sleeper` times the pause in typing.
    DebouncedSearchField(const QString &initial, const QString &hint, std::function<void(const QString &)> onChanged,
                         std::chrono::milliseconds debounce, std::shared_ptr<Sleeper> sleeper,
                         QWidget *parent = nullptr);

    ui::Button *clearButton() const { return m_clear; }

private:
    void edited(const QString &text);
    void submit();
    void clear();
    void report(const QString &text);

    std::function<void(const QString &)> m_onChanged;
    ui::Button *m_clear;
    Debouncer m_pending;
};

} // namespace kelza
