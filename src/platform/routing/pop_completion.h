#pragma once

#include <any>
#include <coroutine>
#include <memory>
#include <utility>

namespace kelza {

// The result of one pushed page: completed once, with the value given to pop, or with
// nothing when the page goes away otherwise. One coroutine may wait for it.
class PopCompletion
{
public:
    void complete(std::any value = {});
    bool isDone() const { return m_done; }

    // Holds a plain pointer: the awaiting coroutine keeps the completion alive.
    struct Awaiter
    {
        PopCompletion *completion;

        bool await_ready() const noexcept { return completion->m_done; }
        void await_suspend(std::coroutine_handle<> waiter) noexcept { completion->m_waiter = waiter; }
        std::any await_resume() const { return completion->m_value; }
    };

private:
    bool m_done = false;
    std::any m_value;
    std::coroutine_handle<> m_waiter;
};

} // namespace kelza
