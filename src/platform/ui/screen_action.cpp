#include "platform/ui/screen_action.h"

#include "platform/async/exception_description.h"
#include "platform/providers/error_message.h"

#include <QLoggingCategory>
#include <QObject>

namespace kelza::ui {

namespace {

Q_LOGGING_CATEGORY(lcAction, "kelza.ui.action")

const QString &genericErrorText()
{
    static const QString text = QStringLiteral("Une erreur est survenue.");
    return text;
}

QString describe(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (...) {
        return describeCurrentException();
    }
}

void report(ScreenAction::State &state, const std::exception_ptr &error)
{
    if (const std::optional<QString> message = expectedFailureMessage(error)) {
        if (state.view.showError)
            state.view.showError(*message);
        return;
    }
    qCWarning(lcAction).noquote() << "screen action ended with" << describe(error);
    if (state.view.onUnexpected)
        state.view.onUnexpected(error);
    else if (state.view.showUnexpected && state.view.showError)
        state.view.showError(genericErrorText());
}

QCoro::Task<> guard(std::shared_ptr<ScreenAction::State> state, QCoro::Task<> action, std::function<void()> onSuccess)
{
    std::exception_ptr error;
    try {
        co_await std::move(action);
    } catch (...) {
        error = std::current_exception();
    }
    state->running = false;
    if (!state->screen) {
        if (error && !expectedFailureMessage(error))
            qCWarning(lcAction).noquote() << "screen action of a closed screen ended with" << describe(error);
        co_return;
    }
    try {
        if (state->view.setBusy)
            state->view.setBusy(false);
        if (error)
            report(*state, error);
        else if (onSuccess)
            onSuccess();
    } catch (...) {
        qCWarning(lcAction).noquote() << "a screen action's handler threw" << describeCurrentException();
    }
}

} // namespace

ScreenAction::ScreenAction(QObject *screen, ScreenActionView view)
    : m_state(std::make_shared<State>(State{screen, std::move(view)}))
{ }

void ScreenAction::run(QCoro::Task<> action, std::function<void()> onSuccess)
{
    m_state->running = true;
    if (m_state->view.showError)
        m_state->view.showError({});
    if (m_state->view.setBusy)
        m_state->view.setBusy(true);
    // Detached: the frame frees itself when the action ends.
    guard(m_state, std::move(action), std::move(onSuccess));
}

std::optional<QString> expectedFailureMessage(const std::exception_ptr &error)
{
    try {
        std::rethrow_exception(error);
    } catch (const std::exception &) {
        // Library and programming errors: their texts are not for the user.
        return std::nullopt;
    } catch (...) {
        // A value type thrown by value: expected when its message is registered.
        const QString message = errorMessageOf(error);
        if (message == genericErrorText())
            return std::nullopt;
        return message;
    }
}

} // namespace kelza::ui
