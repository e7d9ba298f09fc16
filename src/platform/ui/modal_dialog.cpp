/*
 * Builds a dialog as one column of title, message, content and action row, and turns its closing
 * into a value a coroutine can await. A button from addAction calls done() with its result, which
 * makes the dialog emit finished. In openAndWait, a DialogOutcome passes that signal on as
 * settled, and the suspended coroutine resumes with the number.
 */
#include "platform/ui/modal_dialog.h"

#include "platform/ui/label.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <QCoro/QCoroSignal>

namespace kelza::ui {

namespace {

// Reports how a dialog ended: its result, or Rejected when it was destroyed first (its
// parent went away), so that a coroutine awaiting it always resumes.
class DialogOutcome : public QObject
{
    Q_OBJECT

public:
    explicit DialogOutcome(QDialog *dialog)
    {
        connect(dialog, &QDialog::finished, this, &DialogOutcome::settle);
        // destroyed comes from the QObject destructor, when the QDialog part is already gone, so
        // the lambda must not touch the dialog.
        connect(dialog, &QObject::destroyed, this, [this] { settle(QDialog::Rejected); });
    }

Q_SIGNALS:
    void settled(int result);

private:
    void settle(int result)
    {
        // A dialog can finish and then be deleted while this object lives; the first report wins,
        // so the real result is not followed by Rejected.
        if (m_settled)
            return;
        m_settled = true;
        Q_EMIT settled(result);
    }

    bool m_settled = false;
};

} // namespace

ModalDialog::ModalDialog(QWidget *parent, const QString &title)
    : QDialog(parent)
    , m_title(new Label({}, [](const ThemeData &t) { return t.textTheme.headlineSmall; }))
    , m_message(new Label({}, [](const ThemeData &t) { return t.textTheme.bodyMedium; }))
    , m_body(new QVBoxLayout)
    , m_actions(new QHBoxLayout)
{
    // On the theme's surface, as its cards.
    setBackgroundRole(QPalette::Base);
    setModal(true);
    setMinimumWidth(320);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 24, 24, 20);
    layout->setSpacing(16);
    m_title->setWordWrap(true);
    m_message->setWordWrap(true);
    m_message->hide();
    layout->addWidget(m_title);
    layout->addWidget(m_message);
    m_body->setSpacing(12);
    // The stretch factor gives spare height to the content, not to the labels or buttons.
    layout->addLayout(m_body, 1);
    m_actions->setSpacing(8);
    m_actions->addStretch(1);
    layout->addLayout(m_actions);
    // Comes after the labels have joined the layout and so have a parent: setTitle may show the
    // title label, and a parentless widget would open as its own window.
    setTitle(title);
}

void ModalDialog::setTitle(const QString &title)
{
    m_title->setText(title);
    m_title->setVisible(!title.isEmpty());
    setWindowTitle(title);
}

void ModalDialog::setMessage(const QString &message)
{
    m_message->setText(message);
    m_message->setVisible(!message.isEmpty());
}

void ModalDialog::setContent(QWidget *content)
{
    // Adds to earlier content rather than replacing it.
    m_body->addWidget(content);
}

Button *ModalDialog::addCustomAction(const QString &text, Button::Kind kind)
{
    auto *button = new Button(kind, text);
    // Push buttons in a QDialog are auto-default otherwise, so Enter in an input field could press
    // one of the actions.
    button->setAutoDefault(false);
    m_actions->addWidget(button);
    return button;
}

Button *ModalDialog::addAction(const QString &text, Button::Kind kind, int result)
{
    Button *button = addCustomAction(text, kind);
    connect(button, &QPushButton::clicked, this, [this, result] { done(result); });
    return button;
}

QCoro::Task<int> openAndWait(QDialog *dialog)
{
    // Lives in the coroutine frame, so it outlasts the suspension; the dialog itself is not
    // deleted here.
    DialogOutcome outcome(dialog);
    dialog->open();
    co_return co_await qCoro(&outcome, &DialogOutcome::settled);
}

} // namespace kelza::ui

#include "modal_dialog.moc"
