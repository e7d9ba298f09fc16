#pragma once

#include "platform/providers/field_errors.h"
#include "platform/ui/keyboard_focus.h"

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
    // `showUnexpected` holds. Called with an empty text when a run starts, and when the server
    // answers again after a run failed for want of it (isServerUnreachable), so that no error
    // says the server is gone once it is back; the screen's page tells that return.
    std::function<void(const QString &message)> showError;
    // Shows, in place of showError, an expected failure that refuses fields one by one (a form
    // the server refused): its message and each field's own (see fieldErrorsOf).
    std::function<void(const QString &message, const FieldErrors &errors)> showFieldErrors;
    // Whether an unexpected exception shows "Une erreur est survenue." (it is always logged,
    // by class, never with its text).
    bool showUnexpected = true;
    // Takes unexpected exceptions in place of showError (after the log) when set.
    std::function<void(std::exception_ptr)> onUnexpected;
};

// A question the user answers before an action runs.
struct Confirmation
{
    QString title;
    QString message;
    QString confirmText;
    // The confirming button in the theme's error colour (a removal, a deletion).
    bool danger = false;
    QString cancelText = QStringLiteral("Annuler");
};

// Runs the actions of a screen (sign in, send, follow): sets the busy state while a run is
// under way, turns what the run throws into its message, and touches nothing of the screen
// once `screen` is destroyed: a run that ends after that only ends. The keyboard focus stays
// where the user was: a button or switch the busy state disables keeps it, another control
// lets it wait on the screen until the run ends, before what follows it (see FocusReturn).
//
//   m_signIn.run(notifier->login(identifier, password));      // check isRunning() first
//   m_save.run(repository->save(form), [this](Team team) { ... });
//   m_removal.confirmThenRun({u"Retirer ce membre ?"_s, text, u"Retirer"_s, true},
//                            [this, id] { return repository->removeMember(teamId, id); }, [this] { ... });
//   ui::ScreenAction::detached(this, signOut(notifier), showSnack);       // nothing waits for it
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

    // Asks `confirmation` in a dialog over the screen; when the user confirms, runs the task that
    // `makeAction` makes then (not before), as run() does. Nothing happens while a run or a
    // question is under way.
    void confirmThenRun(Confirmation confirmation, std::function<QCoro::Task<>()> makeAction,
                        std::function<void()> onSuccess = {});

    // Runs `task` for `screen` without a busy state and without waiting for it (several may run
    // at once, none is refused): the message of an expected failure, or the generic text for
    // any other exception, goes to `showError` while the screen lives (or is only logged when
    // there is no showError); nothing of the screen is called once it is gone.
    static void detached(QObject *screen, QCoro::Task<> task, std::function<void(const QString &)> showError = {});

    struct State
    {
        QPointer<QObject> screen;
        ScreenActionView view;
        bool running = false;
        FocusReturn focus;
        // Listens for the server's return after a run failed for want of it.
        std::shared_ptr<void> serverReturn;
    };

private:
    template<typename T>
    static QCoro::Task<> keepResult(QCoro::Task<T> action, std::shared_ptr<std::optional<T>> result)
    {
        *result = co_await std::move(action);
    }

    std::shared_ptr<State> m_state;
};

// `action`, then `then` however it ended, told whether it was done (true) or threw (false),
// before the result or what was thrown goes on: what a screen does after an action whatever
// the answer (put a control back, read a provider again), also once the screen is gone, so
// `then` touches only what outlives the screen or what it guards itself.
QCoro::Task<> thenRegardless(QCoro::Task<> action, std::function<void(bool done)> then);

template<typename T>
QCoro::Task<T> thenRegardless(QCoro::Task<T> action, std::function<void(bool done)> then)
{
    std::optional<T> result;
    auto keep = [](QCoro::Task<T> task, std::optional<T> &into) -> QCoro::Task<> { into = co_await std::move(task); };
    co_await thenRegardless(keep(std::move(action), result), std::move(then));
    co_return std::move(*result);
}

// The text a screen shows for `error`: the message of an expected failure, else none.
std::optional<QString> expectedFailureMessage(const std::exception_ptr &error);

} // namespace kelza::ui
