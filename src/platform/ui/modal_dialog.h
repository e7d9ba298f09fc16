#pragma once

#include "platform/ui/button.h"

#include <QDialog>

#include <QCoro/QCoroTask>

class QBoxLayout;

namespace kelza::ui {

class Label;

// A modal dialog: a title, a message or any content, and a row of actions at the
// end. Each action closes the dialog with its result unless it is told not to.
// Open it with open() and read the result from finished(int).
class ModalDialog : public QDialog
{
    Q_OBJECT

public:
    explicit ModalDialog(QWidget *parent, const QString &title = {});

    void setTitle(const QString &title);
    // A plain-text message under the title.
    void setMessage(const QString &message);
    // Content under the title (and message); the dialog takes ownership.
    void setContent(QWidget *content);
    // Adds an action button at the end of the action row; `result` is given to done().
    Button *addAction(const QString &text, Button::Kind kind, int result);
    // Adds an action that does not close the dialog by itself.
    Button *addCustomAction(const QString &text, Button::Kind kind);

private:
    Label *m_title;
    Label *m_message;
    QBoxLayout *m_body;
    QBoxLayout *m_actions;
};

// Opens `dialog` (window-modal) and gives how it ended: its result, or QDialog::Rejected when
// it was destroyed first (its parent went away), so that the caller always resumes.
QCoro::Task<int> openAndWait(QDialog *dialog);

} // namespace kelza::ui
