#pragma once

#include <QCoro/QCoroTask>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <exception>
#include <memory>
#include <optional>
#include <stdexcept>
#include <type_traits>
#include <variant>

// Runs a task to completion inside a test and brings out its value or its
// exception (QCoro::waitFor never returns when the task throws). A task that
// does not finish within the safety limit is reported as timed out; the limit
// guards against hangs and is never a specified delay.
namespace kelza::test {

template<typename T>
struct TaskOutcome
{
    using Stored = std::conditional_t<std::is_void_v<T>, std::monostate, T>;

    std::optional<Stored> value; // set when the task returned
    std::exception_ptr error; // set when it threw
    bool timedOut = false;

    bool succeeded() const { return value.has_value(); }

    template<typename E>
    bool threw() const
    {
        return errorAs<E>().has_value();
    }

    // A copy of the exception when it is of type E.
    template<typename E>
    std::optional<E> errorAs() const
    {
        if (!error)
            return std::nullopt;
        try {
            std::rethrow_exception(error);
        } catch (const E &e) {
            return e;
        } catch (...) {
            return std::nullopt;
        }
    }

    // The value; rethrows the task's exception; throws std::runtime_error on a time-out.
    Stored get() const
    {
        if (error)
            std::rethrow_exception(error);
        if (!value)
            throw std::runtime_error("the task did not finish");
        return *value;
    }
};

namespace detail {

template<typename T>
struct TaskBox
{
    TaskOutcome<T> outcome;
    bool done = false;
    QEventLoop *loop = nullptr;
};

template<typename T>
QCoro::Task<> captureOutcome(QCoro::Task<T> task, std::shared_ptr<TaskBox<T>> box)
{
    try {
        if constexpr (std::is_void_v<T>) {
            co_await std::move(task);
            box->outcome.value.emplace();
        } else {
            box->outcome.value.emplace(co_await std::move(task));
        }
    } catch (...) {
        box->outcome.error = std::current_exception();
    }
    box->done = true;
    if (box->loop)
        box->loop->quit();
}

} // namespace detail

template<typename T>
TaskOutcome<T> runTask(QCoro::Task<T> task, std::chrono::milliseconds safetyLimit = std::chrono::seconds(30))
{
    auto box = std::make_shared<detail::TaskBox<T>>();
    detail::captureOutcome(std::move(task), box);
    if (!box->done) {
        QEventLoop loop;
        box->loop = &loop;
        QTimer::singleShot(safetyLimit, &loop, &QEventLoop::quit);
        loop.exec();
        box->loop = nullptr;
    }
    TaskOutcome<T> outcome = std::move(box->outcome);
    outcome.timedOut = !box->done;
    return outcome;
}

// The task's value; its exception is rethrown here.
template<typename T>
auto awaitTask(QCoro::Task<T> task)
{
    if constexpr (std::is_void_v<T>)
        runTask(std::move(task)).get();
    else
        return runTask(std::move(task)).get();
}

} // namespace kelza::test
