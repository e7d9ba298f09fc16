#include "platform/storage/ordered_credential_store.h"

#include <algorithm>
#include <coroutine>
#include <deque>
#include <utility>

namespace kelza {

struct OrderedCredentialStore::Line
{
    // Whether an operation has its turn.
    bool busy = false;
    // The operations waiting for theirs, first asked first.
    std::deque<std::coroutine_handle<>> waiting;
};

namespace {

using Line = OrderedCredentialStore::Line;

// An operation's place in the line, from its asking to its end. At its end it hands the turn
// to the next operation waiting; an operation whose coroutine goes before it had its turn
// only leaves the line.
class Turn
{
public:
    explicit Turn(std::shared_ptr<Line> line)
        : m_line(std::move(line))
    { }
    Turn(const Turn &) = delete;
    Turn &operator=(const Turn &) = delete;
    ~Turn()
    {
        if (m_waiting) {
            std::erase(m_line->waiting, m_waiting);
            return;
        }
        if (m_line->waiting.empty()) {
            m_line->busy = false;
            return;
        }
        const std::coroutine_handle<> next = m_line->waiting.front();
        m_line->waiting.pop_front();
        next.resume();
    }

    // Takes the turn when nobody has it; true when the operation must wait for it.
    bool mustWait()
    {
        if (!m_line->busy) {
            m_line->busy = true;
            return false;
        }
        return true;
    }

    void waitIn(std::coroutine_handle<> waiting)
    {
        m_waiting = waiting;
        m_line->waiting.push_back(waiting);
    }
    // Resumed by the operation before, which handed its turn over.
    void given() { m_waiting = {}; }

private:
    std::shared_ptr<Line> m_line;
    std::coroutine_handle<> m_waiting;
};

// Waits until the turn is handed over. It holds nothing a destructor must free: GCC 12
// destroys an awaiter of a co_await expression twice, so it is a named local of its coroutine.
class TurnWait
{
public:
    explicit TurnWait(Turn &turn)
        : m_turn(turn)
    { }

    bool await_ready() const noexcept { return false; }
    void await_suspend(std::coroutine_handle<> waiting) const { m_turn.waitIn(waiting); }
    void await_resume() const noexcept { m_turn.given(); }

private:
    Turn &m_turn;
};

QCoro::Task<std::optional<QString>> readInTurn(CredentialStore *store, std::shared_ptr<Line> line, QString key)
{
    Turn turn(std::move(line));
    if (turn.mustWait()) {
        const TurnWait wait(turn);
        co_await wait;
    }
    co_return co_await store->read(std::move(key));
}

QCoro::Task<> writeInTurn(CredentialStore *store, std::shared_ptr<Line> line, QString key, QString value)
{
    Turn turn(std::move(line));
    if (turn.mustWait()) {
        const TurnWait wait(turn);
        co_await wait;
    }
    co_await store->write(std::move(key), std::move(value));
}

QCoro::Task<> removeInTurn(CredentialStore *store, std::shared_ptr<Line> line, QString key)
{
    Turn turn(std::move(line));
    if (turn.mustWait()) {
        const TurnWait wait(turn);
        co_await wait;
    }
    co_await store->remove(std::move(key));
}

} // namespace

OrderedCredentialStore::OrderedCredentialStore(CredentialStore &store)
    : m_store(store)
    , m_line(std::make_shared<Line>())
{ }

OrderedCredentialStore::~OrderedCredentialStore() = default;

QCoro::Task<std::optional<QString>> OrderedCredentialStore::read(QString key)
{
    return readInTurn(&m_store, m_line, std::move(key));
}

QCoro::Task<> OrderedCredentialStore::write(QString key, QString value)
{
    return writeInTurn(&m_store, m_line, std::move(key), std::move(value));
}

QCoro::Task<> OrderedCredentialStore::remove(QString key)
{
    return removeInTurn(&m_store, m_line, std::move(key));
}

} // namespace kelza
