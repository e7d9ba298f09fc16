#pragma once

#include <QCoro/QCoroFuture>
#include <QCoro/QCoroTask>
#include <QThreadPool>
#include <QtConcurrentRun>

#include <exception>
#include <optional>
#include <type_traits>
#include <utility>

namespace kelza {

// Runs `work` on a thread of the global pool and hands its result back on the awaiting
// thread, moved, never copied; an exception it throws is thrown there. For the work that
// outgrows a frame when the data does, such as turning a page of records into models.
// `work` holds what it needs (captured by value or moved in): the caller may be gone by then.
template<typename Work>
QCoro::Task<std::invoke_result_t<Work &>> onWorker(Work work)
{
    using Result = std::invoke_result_t<Work &>;
    struct Outcome
    {
        std::optional<Result> value;
        std::exception_ptr failure;
    };
    QFuture<Outcome> running = QtConcurrent::run([work = std::move(work)]() mutable {
        Outcome outcome;
        try {
            outcome.value.emplace(work());
        } catch (...) {
            outcome.failure = std::current_exception();
        }
        return outcome;
    });
    const QFuture<void> done(running);
    co_await done;
    Outcome outcome = running.takeResult();
    if (outcome.failure)
        std::rethrow_exception(outcome.failure);
    co_return std::move(*outcome.value);
}

// Lets `value` go on a thread of the global pool: a list of thousands of records takes
// milliseconds to free. What still shares it keeps it.
template<typename Value>
void releaseOnWorker(Value value)
{
    QThreadPool::globalInstance()->start([value = std::move(value)] {});
}

} // namespace kelza
