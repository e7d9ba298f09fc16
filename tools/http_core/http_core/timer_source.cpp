#include "http_core/timer_source.h"

#include <QTimer>

#include <algorithm>

namespace kelza::httpcore {

namespace {

// A single-shot Qt timer bound to a context object: destroying the context cancels it,
// even from inside its own callback.
class QtPendingTimer final : public PendingTimer
{
public:
    QtPendingTimer(std::chrono::milliseconds wait, std::function<void()> fire)
    {
        QTimer::singleShot(wait, &m_context, std::move(fire));
    }

private:
    QObject m_context;
};

} // namespace

std::unique_ptr<PendingTimer> QtTimerSource::start(std::chrono::milliseconds wait, std::function<void()> fire)
{
    return std::make_unique<QtPendingTimer>(wait, std::move(fire));
}

struct ManualTimerSource::Entry
{
    quint64 id;
    std::chrono::milliseconds due;
    std::function<void()> fire;
};

class ManualTimerSource::Handle final : public PendingTimer
{
public:
    Handle(std::weak_ptr<QList<Entry>> entries, quint64 id)
        : m_entries(std::move(entries))
        , m_id(id)
    { }
    ~Handle() override
    {
        if (const std::shared_ptr<QList<Entry>> entries = m_entries.lock())
            entries->removeIf([this](const Entry &entry) { return entry.id == m_id; });
    }

private:
    std::weak_ptr<QList<Entry>> m_entries;
    quint64 m_id;
};

ManualTimerSource::ManualTimerSource()
    : m_entries(std::make_shared<QList<Entry>>())
{ }

ManualTimerSource::~ManualTimerSource() = default;

std::unique_ptr<PendingTimer> ManualTimerSource::start(std::chrono::milliseconds wait, std::function<void()> fire)
{
    m_requested.append(wait);
    const quint64 id = m_nextId++;
    m_entries->append(Entry{id, m_now + wait, std::move(fire)});
    return std::make_unique<Handle>(m_entries, id);
}

void ManualTimerSource::advance(std::chrono::milliseconds step)
{
    const std::chrono::milliseconds end = m_now + step;
    for (;;) {
        // The earliest due timer, the first started among equals; a callback may start or
        // cancel others, so the list is searched again each time.
        const auto next = std::min_element(m_entries->begin(), m_entries->end(), [](const Entry &a, const Entry &b) {
            return a.due != b.due ? a.due < b.due : a.id < b.id;
        });
        if (next == m_entries->end() || next->due > end)
            break;
        m_now = next->due;
        const std::function<void()> fire = std::move(next->fire);
        m_entries->erase(next);
        fire();
    }
    m_now = end;
}

int ManualTimerSource::pendingCount() const
{
    return int(m_entries->size());
}

} // namespace kelza::httpcore
