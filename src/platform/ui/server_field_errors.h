#pragma once

#include "platform/providers/field_errors.h"

#include <QHash>
#include <QPointer>
#include <QString>

class QWidget;

namespace kelza::ui {

class InputDecorator;

// Shows a server's refusal of a form field by field: each message under the field the server
// names, when the form shows that field and the user may change it, and the first such field
// on the page scrolled into view and focused. ui::Form holds one; a form laid out on its own
// (fields in cards, side by side) uses one directly.
//
//   m_serverFields.add(u"nom"_s, m_name);
//   .showFieldErrors = [this](const QString &message, const FieldErrors &errors) {
//       m_error->setText(m_serverFields.show(message, errors)); }
class ServerFieldErrors
{
public:
    // `form` holds the fields: one hidden in it is not shown.
    explicit ServerFieldErrors(QWidget *form);

    // The field whose refusals the server gives under `name` (several names may share a field).
    void add(const QString &name, InputDecorator *field);

    // Clears the messages of an earlier refusal, shows `errors` and returns what the form's
    // own error line shows: the messages that found no field, or `message` when none did.
    QString show(const QString &message, const FieldErrors &errors);
    // Clears the messages under the fields (they were about the texts sent then).
    void clear();

private:
    QWidget *m_form;
    QHash<QString, QPointer<InputDecorator>> m_fields;
};

} // namespace kelza::ui
