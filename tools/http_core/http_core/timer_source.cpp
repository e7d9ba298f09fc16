#include "http_core/timer_source.h"

#include <QHash>
#include <QTimer>

#include <algorithm>
#include <optional>

namespace kelza::httpcore {

namespace {

class QtRestartableTimer final : public RestartableTimer
{
public:
    explicit QtRestartableTimer(std::function<void()> fire)
    {
        m_timer.setSingleShot(true);
        QObject::connect(&m_timer, &QTimer::timeout, std::move(fire));
    }

    void start(std::chrono::milliseconds wait) override { m_timer.start(wait); }
    void stop() override { m_timer.stop(); }

private:
    QTimer m_timer;
};

} // namespace

std::unique_ptr<RestartableTimer> QtTimerSource::create(std::function<void()> fire)
{
    return std::make_unique<QtRestartableTimer>(std::move(fire));
}

struct ManualTimerSource::State
{
    struct Entry
    {
        std::function<void()> fire;
        // When it falls due; none while stopped.
        std::optional<std::chrono::milliseconds> due;
        // The order of the starts, to fire timers due at the same time in that order.
        quint64 startedAs = 0;
    };

    std::chrono::milliseconds now{0};
    quint64 nextId = 0;
    quint64 starts = 0;
    QHash<quint64, Entry> entries;
    QList<std::chrono::milliseconds> requested;
};

class ManualTimerSource::Timer final : public RestartableTimer
{
public:
    Timer(std::weak_ptr<State> state, quint64 id)
        : m_state(std::move(state))
        , m_id(id)
    { }
    ~Timer() override
    {
        if (const std::shared_ptr<State> state = m_state.lock())
            state->entries.remove(m_id);
    }

    void start(std::chrono::milliseconds wait) override
    {
        if (const std::shared_ptr<State> state = m_state.lock()) {
            state->requested.append(wait);
            State::Entry &entry = state->entries[m_id];
            entry.due = state->now + wait;
            entry.startedAs = state->starts++;
        }
    }

    void stop() override
    {
        if (const std::shared_ptr<State> state = m_state.lock())
            state->entries[m_id].due.reset();
    }

private:
    std::weak_ptr<State> m_state;
    quint64 m_id;
};

ManualTimerSource::ManualTimerSource()
    : m_state(std::make_shared<State>())
{ }

ManualTimerSource::~ManualTimerSource() = default;

std::unique_ptr<RestartableTimer> ManualTimerSource::create(std::function<void()> fire)
{
    const quint64 id = m_state->nextId++;
    m_state->entries.insert(id, State::Entry{std::move(fire), std::nullopt, 0});
    return std::make_unique<Timer>(m_state, id);
}

void ManualTimerSource::advance(std::chrono::milliseconds step)
{
    const std::chrono::milliseconds end = m_state->now + step;
    for (;;) {
        // The earliest due timer, the first started among equals; a callback may start,
        // stop or destroy others, so the timers are searched again each time.
        std::optional<quint64> next;
        const State::Entry *best = nullptr;
        for (auto it = m_state->entries.cbegin(); it != m_state->entries.cend(); ++it) {
            if (!it->due || *it->due > end)
                continue;
            if (best && (*it->due > *best->due || (*it->due == *best->due && it->startedAs > best->startedAs)))
                continue;
            next = it.key();
            best = &it.value();
        }
        if (!next)
            break;
        State::Entry &entry = *m_state->entries.find(*next);
        m_state->now = *entry.due;
        entry.due.reset();
        // A copy: the callback may destroy its own timer.
        const std::function<void()> fire = entry.fire;
        fire();
    }
    m_state->now = end;
}

int ManualTimerSource::pendingCount() const
{
    return int(std::count_if(m_state->entries.cbegin(), m_state->entries.cend(),
                             [](const State::Entry &entry) { return entry.due.has_value(); }));
}

QList<std::chrono::milliseconds> ManualTimerSource::requestedWaits() const
{
    return m_state->requested;
}

int ManualTimerSource::timerCount() const
{
    return int(m_state->entries.size());
}

} // namespace kelza::httpcore
