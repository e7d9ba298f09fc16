#pragma once

#include <QCoro/QCoroTask>
#include <QPointer>
#include <QString>

#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <type_traits>

class QObject;

namespace kelza::ui {

// How a screen shows one of its actions.
struct ScreenActionView
{
    // Called with true when a run starts and with false when it ends, however it ends.
    std::function<void(bool busy)> setBusy;
    // Shows an error text: the message of an expected failure (an error type registered with
    // registerErrorMessage, such as Failure), or the generic text for any other exception when
    // `showUnexpected` holds. Called with an empty text when a run starts.
    std::function<void(const QString &message)> showError;
    // Whether an unexpected exception shows "Une erreur est survenue." (it is always logged,
    // by class, never with its text).
    bool showUnexpected = true;
    // Takes unexpected exceptions in place of showError (after the log) when set.
    std::function<void(std::exception_ptr)> onUnexpected;
};

// Runs the actions of a screen (sign in, send, follow): sets the busy state while a run is
// under way, turns what the run throws into its message, and touches nothing of the screen
// once `screen` is destroyed: a run that ends after that only ends.
//
//   m_signIn.run(notifier->login(identifier, password));      // check isRunning() first
//   m_save.run(repository->save(form), [this](Team team) { ... });
//
// The task starts when it is made, so check isRunning() before making it; the task must be a
// member coroutine or a free coroutine taking its data by value (lambda captures dangle), and
// one that touches the screen itself checks a QPointer after every co_await.
class ScreenAction
{
public:
    ScreenAction(QObject *screen, ScreenActionView view);

    bool isRunning() const { return m_state->running; }

    // `onSuccess` runs, after the busy state is cleared, only when the action succeeded and the
    // screen still exists.
    void run(QCoro::Task<> action, std::function<void()> onSuccess = {});

    template<typename T>
    void run(QCoro::Task<T> action, std::type_identity_t<std::function<void(T)>> onSuccess)
    {
        auto result = std::make_shared<std::optional<T>>();
        run(keepResult(std::move(action), result), [result, onSuccess = std::move(onSuccess)] {
            if (onSuccess)
                onSuccess(std::move(**result));
        });
    }

    struct State
    {
        QPointer<QObject> screen;
        ScreenActionView view;
        bool running = false;
    };

private:
    template<typename T>
    static QCoro::Task<> keepResult(QCoro::Task<T> action, std::shared_ptr<std::optional<T>> result)
    {
        *result = co_await std::move(action);
    }

    std::shared_ptr<State> m_state;
};

// The text a screen shows for `error`: the message of an expected failure, else none.
std::optional<QString> expectedFailureMessage(const std::exception_ptr &error);

} // namespace kelza::ui
