#pragma once

#include "platform/async/debouncer.h"
#include "platform/ui/text_field.h"

#include <QString>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kelza {

class Sleeper;

namespace ui {

class Button;

// The search field of every list: a dense one-line field with, by choice, the search glyph
// before the text, a clear button and a forward arrow that applies the text. It reports the
// text, trimmed, as `searched`:
//
// - Live: at every keystroke (a list the client filters).
// - Debounced: once typing has paused for the delay (each edit replaces the pending report),
//   and at once on Enter. Deleting the field drops a pending report.
// - OnEnter: only on Enter or from the arrow; typing alone reports nothing.
//
// The clear button empties the field and reports "" at once (dropping a pending report); it
// shows while there is text, or in OnEnter while the search last applied is not empty.
// Reports are not compared with earlier ones: the same text may go out twice. `initial` is
// shown once, at creation, without a report.
class SearchField : public TextField
{
    Q_OBJECT

public:
    enum class Mode { Live, Debounced, OnEnter };

    struct Options
    {
        Mode mode = Mode::Live;
        QString hint;
        QString initial;
        bool searchIcon = true;
        bool clearButton = true;
        // A forward arrow at the end that applies the text as Enter does.
        bool applyButton = false;
        // Debounced: the pause in typing, waited through the sleeper.
        std::chrono::milliseconds delay{0};
        std::shared_ptr<Sleeper> sleeper;
    };

    explicit SearchField(Options options, QWidget *parent = nullptr);

    Mode mode() const { return m_mode; }
    // Shows `text` as the search, without a report (a filter put back by its owner); drops a
    // pending report.
    void setSearch(const QString &text);
    // Null when the field has none.
    Button *clearButton() const { return m_clear; }
    Button *applyButton() const { return m_apply; }

Q_SIGNALS:
    void searched(const QString &text);

private:
    void edited(const QString &text);
    void apply();
    void clear();
    void report(const QString &text);

    Mode m_mode;
    Button *m_clear = nullptr;
    Button *m_apply = nullptr;
    std::optional<Debouncer> m_pending;
};

// The search field of the administration lists and of the calendar: debounced, with the
// search glyph and the clear button, reporting to `onChanged`.
class DebouncedSearchField : public SearchField
{
    Q_OBJECT

public:
    // The delay of every field of the application.
    static constexpr std::chrono::milliseconds kDebounce{400};

    // `sleeper` times the pause in typing.
    DebouncedSearchField(const QString &initial, const QString &hint, std::function<void(const QString &)> onChanged,
                         std::chrono::milliseconds debounce, std::shared_ptr<Sleeper> sleeper,
                         QWidget *parent = nullptr);
};

} // namespace ui
} // namespace kelza
