#pragma once

#include <QCoro/QCoroTask>

#include <functional>

namespace kelza {

// Runs an action of the activity's page: once it is done the page reads the server again; a
// refusal shows its message instead and nothing is read again.
using ActivityRun = std::function<void(QCoro::Task<> action)>;

// `task` with its answer left unread (the page reads the server again instead).
template<typename T>
QCoro::Task<> withoutAnswer(QCoro::Task<T> task)
{
    co_await std::move(task);
}

} // namespace kelza
