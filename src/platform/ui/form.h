#pragma once

#include "platform/ui/change_tracker.h"
#include "platform/ui/screen_action.h"
#include "platform/ui/server_field_errors.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <functional>

class QLabel;
class QVBoxLayout;

namespace kelza::ui {

class Button;
class DropDown;
class InputDecorator;
class TextField;

// The scaffold of a form: rows of labelled fields with their checks, a form-wide error line,
// and a submit button. Each field keeps the space of its error text and the error line keeps
// its own, so that a message appearing moves nothing on the page. Enter in any field submits;
// the first input (a text field, a picker, a choice) takes the focus when the form is first
// shown; while busy the submit button shows its spinner and a second submit is refused. A
// refusal of the server puts each field's message under the field it names (the page scrolls
// to the first one, which takes the focus); the messages of fields the form does not show go
// to the error line.
//
//   auto *form = new ui::Form;
//   form->addField(m_email, [](const QString &t) { return t.isEmpty() ? "Champ requis" : ""; });
//   form->setSubmitButton(new ui::Button(ui::Button::Kind::Filled, "Envoyer"));
//   form->setServerField(u"email"_s, m_email);
//   connect(form, &ui::Form::submitted, this, &Screen::send);
//   ui::ScreenAction m_send{this, form->actionView()};
class Form : public QWidget
{
    Q_OBJECT

public:
    // The message to show for a text, or an empty text when it is valid.
    using Check = std::function<QString(const QString &text)>;
    // The message to show for the value chosen (an invalid QVariant when none is), or an empty
    // text when it is valid.
    using ChoiceCheck = std::function<QString(const QVariant &value)>;

    explicit Form(QWidget *parent = nullptr);

    // Adds `field` as the next row, checked by `check` on submit (never while typing).
    TextField *addField(TextField *field, Check check = {});
    // Adds fields side by side on one row.
    void addFieldRow(const QList<TextField *> &fields, const QList<Check> &checks = {});
    // Adds a choice as the next row, checked by `check` on submit; its message goes when
    // another item is chosen. The choice counts in isChanged().
    DropDown *addChoice(DropDown *choice, ChoiceCheck check = {});
    // Adds another input (a multi-line field) as the next row, checked on submit by `check`,
    // which reads the input itself and gives its message, or an empty text when it is valid.
    InputDecorator *addCheckedInput(InputDecorator *input, std::function<QString()> check);
    // Adds buttons side by side on one row, at equal widths.
    void addButtonRow(const QList<Button *> &buttons);
    // Adds any other row (a check box, a link, a title).
    void addRow(QWidget *widget, Qt::Alignment alignment = {});
    // The submit button, after the error line; clicking it submits.
    void setSubmitButton(Button *button);
    Button *submitButton() const { return m_submit; }

    // The form-wide error (a refusal from the server); an empty text clears it.
    void setError(const QString &error);
    QString error() const;

    // The field whose refusals the server gives under `name` (several names may share a field).
    void setServerField(const QString &name, InputDecorator *field);
    // Shows a refusal of the server: each error under the field it names, when the form shows
    // that field and the user may change it, the first such field brought into view and
    // focused; the others on the error line (`message` when no error found its field).
    void showServerErrors(const QString &message, const FieldErrors &errors);
    // How a ScreenAction shows a run of this form: the busy submit button, the error line and
    // the server's field errors.
    ScreenActionView actionView();

    void setBusy(bool busy);
    bool isBusy() const { return m_busy; }

    // A field the user may no longer change: kept, drawn in the disabled look.
    static void setLocked(TextField *field, bool locked);

    // Checks every field and shows each one's message (clearing those now valid); true when
    // all of them are valid. Any input of the form whose text is past its length limit is
    // refused with the excess, before its own check.
    bool validate();

    QList<TextField *> fields() const;
    // Focuses the first input shown that the user may change, whatever its kind.
    void focusFirstField();

    // Whether the user changed a field or a tracked value since markUnchanged(), or since the
    // form was first shown when markUnchanged() was never called (fill the form before).
    bool isChanged() const;
    void markUnchanged();
    // Counts `value` (a choice, a check box, a picked picture) in isChanged(), as the fields are.
    void trackValue(ChangeTracker::Value value);

public Q_SLOTS:
    // Validates and, when every field is valid and the form is not busy, emits submitted().
    void submit();

Q_SIGNALS:
    void submitted();

protected:
    void showEvent(QShowEvent *event) override;

private:
    struct Entry
    {
        TextField *field;
        Check check;
    };

    struct ChoiceEntry
    {
        DropDown *choice;
        ChoiceCheck check;
    };
    struct InputEntry
    {
        InputDecorator *input;
        std::function<QString()> check;
    };

    void watch(TextField *field, Check check);
    // The inputs in the order they show (text fields, pickers, choices, inputs added as rows):
    // the rows top to bottom, the fields of a row left to right.
    QList<InputDecorator *> inputs() const;
    bool isChecked(const QWidget *input) const;

    QVBoxLayout *m_rows;
    QLabel *m_error;
    Button *m_submit = nullptr;
    QList<Entry> m_entries;
    QList<ChoiceEntry> m_choices;
    QList<InputEntry> m_inputs;
    ServerFieldErrors m_serverFields;
    ChangeTracker m_changes;
    bool m_busy = false;
    bool m_focused = false;
};

} // namespace kelza::ui
