#include "platform/ui/screen_action.h"

#include "platform/async/exception_description.h"
#include "platform/providers/error_message.h"
#include "platform/providers/provider_container.h"
#include "platform/providers/server_unreachable.h"
#include "platform/screen/page.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/server_returns.h"

#include <QLoggingCategory>
#include <QObject>
#include <QWidget>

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
        if (state.view.showFieldErrors) {
            if (const FieldErrors fields = fieldErrorsOf(error); !fields.isEmpty()) {
                state.view.showFieldErrors(*message, fields);
                return;
            }
        }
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

// The container of the page the screen is shown in; null outside a page.
ProviderContainer *pageContainerOf(QObject *screen)
{
    for (QWidget *widget = qobject_cast<QWidget *>(screen); widget; widget = widget->parentWidget()) {
        if (auto *page = qobject_cast<Page *>(widget))
            return &page->container();
    }
    return nullptr;
}

// The error of a run that could not reach the server goes when the server answers again,
// unless another run is under way.
void clearWhenTheServerReturns(const std::shared_ptr<ScreenAction::State> &state)
{
    ProviderContainer *container = pageContainerOf(state->screen);
    if (!container || !state->view.showError)
        return;
    const std::weak_ptr<ScreenAction::State> weak = state;
    state->serverReturn = std::make_shared<ProviderSubscription<int>>(
        container->listen(state->screen, serverReturnsProvider, [weak](int) {
            const std::shared_ptr<ScreenAction::State> held = weak.lock();
            if (held && held->screen && !held->running)
                held->view.showError({});
        }));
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
        state->focus.giveBack();
        if (error) {
            report(*state, error);
            if (isServerUnreachable(error))
                clearWhenTheServerReturns(state);
        } else if (onSuccess)
            onSuccess();
    } catch (...) {
        qCWarning(lcAction).noquote() << "a screen action's handler threw" << describeCurrentException();
    }
}

QCoro::Task<> rethrown(std::exception_ptr error)
{
    std::rethrow_exception(error);
    co_return;
}

void begin(ScreenAction::State &state)
{
    state.running = true;
    state.serverReturn.reset();
    if (state.view.showError)
        state.view.showError({});
    state.focus.noteBefore(qobject_cast<QWidget *>(state.screen.data()));
    if (state.view.setBusy)
        state.view.setBusy(true);
    state.focus.noteAfter();
}

QCoro::Task<bool> confirm(QWidget *parent, Confirmation confirmation)
{
    if (!parent)
        co_return false;
    QPointer<ModalDialog> dialog = new ModalDialog(parent, confirmation.title);
    dialog->setObjectName(QStringLiteral("confirmationDialog"));
    dialog->setMessage(confirmation.message);
    dialog->addAction(confirmation.cancelText, Button::Kind::Text, QDialog::Rejected);
    Button *confirm = dialog->addAction(confirmation.confirmText, Button::Kind::Filled, QDialog::Accepted);
    confirm->setDanger(confirmation.danger);
    const int result = co_await openAndWait(dialog);
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}

QCoro::Task<> askThenRun(std::shared_ptr<ScreenAction::State> state, Confirmation confirmation,
                         std::function<QCoro::Task<>()> makeAction, std::function<void()> onSuccess)
{
    bool confirmed = false;
    try {
        confirmed = co_await confirm(qobject_cast<QWidget *>(state->screen.data()), std::move(confirmation));
    } catch (...) {
        qCWarning(lcAction).noquote() << "a confirmation ended with" << describeCurrentException();
    }
    if (!confirmed || !state->screen) {
        state->running = false;
        co_return;
    }
    begin(*state);
    std::optional<QCoro::Task<>> action;
    try {
        action.emplace(makeAction());
    } catch (...) {
        action.emplace(rethrown(std::current_exception()));
    }
    co_await guard(state, std::move(*action), std::move(onSuccess));
}

QCoro::Task<> runDetached(QPointer<QObject> screen, QCoro::Task<> task, std::function<void(const QString &)> showError)
{
    std::exception_ptr error;
    try {
        co_await std::move(task);
    } catch (...) {
        error = std::current_exception();
    }
    if (!error)
        co_return;
    const std::optional<QString> message = expectedFailureMessage(error);
    if (!message)
        qCWarning(lcAction).noquote() << "a detached screen action ended with" << describe(error);
    if (!screen || !showError)
        co_return;
    try {
        showError(message.value_or(genericErrorText()));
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
    begin(*m_state);
    // Detached: the frame frees itself when the action ends.
    guard(m_state, std::move(action), std::move(onSuccess));
}

void ScreenAction::confirmThenRun(Confirmation confirmation, std::function<QCoro::Task<>()> makeAction,
                                  std::function<void()> onSuccess)
{
    if (m_state->running)
        return;
    m_state->running = true;
    askThenRun(m_state, std::move(confirmation), std::move(makeAction), std::move(onSuccess));
}

QCoro::Task<> thenRegardless(QCoro::Task<> action, std::function<void(bool done)> then)
{
    std::exception_ptr thrown;
    try {
        co_await std::move(action);
    } catch (...) {
        thrown = std::current_exception();
    }
    then(!thrown);
    if (thrown)
        std::rethrow_exception(thrown);
}

void ScreenAction::detached(QObject *screen, QCoro::Task<> task, std::function<void(const QString &)> showError)
{
    runDetached(QPointer<QObject>(screen), std::move(task), std::move(showError));
}

std::optional<QString> expectedFailureMessage(const std::exception_ptr &error)
{
    // Library and programming errors are not registered: their texts are not for the user.
    return registeredErrorMessage(error);
}

} // namespace kelza::ui
