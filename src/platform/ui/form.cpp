#include "platform/ui/form.h"

#include "platform/ui/button.h"
#include "platform/ui/drop_down.h"
#include "platform/ui/label.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

namespace kelza::ui {

Form::Form(QWidget *parent)
    : QWidget(parent)
    , m_rows(new QVBoxLayout(this))
    , m_error(new Label(
          {}, [](const ThemeData &theme) { return theme.textTheme.bodyMedium.withColor(theme.colorScheme.error); }))
    , m_serverFields(this)
{
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(AppSpacing::form);
    m_error->setObjectName(QStringLiteral("formError"));
    m_error->setWordWrap(true);
    // The space of one line is kept while it is empty, in the size the theme sets the text.
    const auto keepOneLine = [this] {
        const QString shown = m_error->text();
        m_error->setText(QStringLiteral("X"));
        m_error->setMinimumHeight(m_error->sizeHint().height());
        m_error->setText(shown);
    };
    keepOneLine();
    onThemeChanged(m_error, keepOneLine);
    m_rows->addWidget(m_error);
}

TextField *Form::addField(TextField *field, Check check)
{
    m_rows->insertWidget(m_rows->indexOf(m_error), field);
    watch(field, std::move(check));
    return field;
}

void Form::addFieldRow(const QList<TextField *> &fields, const QList<Check> &checks)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(AppSpacing::form);
    for (int i = 0; i < fields.size(); ++i) {
        row->addWidget(fields[i]);
        watch(fields[i], i < checks.size() ? checks[i] : Check());
    }
    m_rows->insertLayout(m_rows->indexOf(m_error), row);
}

DropDown *Form::addChoice(DropDown *choice, ChoiceCheck check)
{
    m_rows->insertWidget(m_rows->indexOf(m_error), choice);
    choice->setReservesErrorSpace(true);
    connect(choice, &DropDown::currentIndexChanged, choice, [choice] { choice->setErrorText({}); });
    m_changes.track([choice = QPointer(choice)] { return choice ? choice->currentValue() : QVariant(); });
    m_choices.append({choice, std::move(check)});
    return choice;
}

InputDecorator *Form::addCheckedInput(InputDecorator *input, std::function<QString()> check)
{
    m_rows->insertWidget(m_rows->indexOf(m_error), input);
    input->setReservesErrorSpace(true);
    m_inputs.append({input, std::move(check)});
    return input;
}

void Form::addButtonRow(const QList<Button *> &buttons)
{
    auto *row = new QHBoxLayout;
    row->setSpacing(AppSpacing::form);
    for (Button *button : buttons) {
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        row->addWidget(button, 1);
    }
    m_rows->insertLayout(m_rows->indexOf(m_error), row);
}

void Form::addRow(QWidget *widget, Qt::Alignment alignment)
{
    m_rows->insertWidget(m_rows->indexOf(m_error), widget, 0, alignment);
}

void Form::watch(TextField *field, Check check)
{
    field->setReservesErrorSpace(true);
    connect(field, &TextField::submitted, this, &Form::submit);
    m_changes.track([field = QPointer(field)] { return field ? field->text() : QString(); });
    m_entries.append({field, std::move(check)});
}

void Form::setSubmitButton(Button *button)
{
    delete m_submit;
    m_submit = button;
    m_rows->addWidget(button);
    connect(button, &QPushButton::clicked, this, &Form::submit);
}

void Form::setError(const QString &error)
{
    m_error->setText(error);
}

QString Form::error() const
{
    return m_error->text();
}

void Form::setServerField(const QString &name, InputDecorator *field)
{
    m_serverFields.add(name, field);
}

void Form::showServerErrors(const QString &message, const FieldErrors &errors)
{
    setError(m_serverFields.show(message, errors));
}

ScreenActionView Form::actionView()
{
    return {.setBusy = [this](bool busy) { setBusy(busy); },
            .showError = [this](const QString &error) { setError(error); },
            .showFieldErrors = [this](const QString &message,
                                      const FieldErrors &errors) { showServerErrors(message, errors); }};
}

void Form::setBusy(bool busy)
{
    m_busy = busy;
    if (m_submit)
        m_submit->setBusy(busy);
}

void Form::setLocked(TextField *field, bool locked)
{
    field->setEnabled(!locked);
}

bool Form::isChecked(const QWidget *input) const
{
    return input->isVisibleTo(this) && input->isEnabled();
}

bool Form::validate()
{
    // A text past its limit says so whatever its own check would say.
    bool valid = true;
    QList<const InputDecorator *> tooLong;
    for (InputDecorator *input : inputs()) {
        if (isChecked(input) && !input->checkLength()) {
            tooLong.append(input);
            valid = false;
        }
    }
    for (const Entry &entry : std::as_const(m_entries)) {
        if (!entry.check || !isChecked(entry.field) || tooLong.contains(entry.field))
            continue;
        const QString message = entry.check(entry.field->text());
        entry.field->setErrorText(message);
        valid = valid && message.isEmpty();
    }
    for (const ChoiceEntry &entry : std::as_const(m_choices)) {
        if (!entry.check || !isChecked(entry.choice))
            continue;
        const QString message = entry.check(entry.choice->currentValue());
        entry.choice->setErrorText(message);
        valid = valid && message.isEmpty();
    }
    for (const InputEntry &entry : std::as_const(m_inputs)) {
        if (!isChecked(entry.input) || tooLong.contains(entry.input))
            continue;
        const QString message = entry.check();
        entry.input->setErrorText(message);
        valid = valid && message.isEmpty();
    }
    return valid;
}

QList<TextField *> Form::fields() const
{
    QList<TextField *> fields;
    for (const Entry &entry : m_entries)
        fields.append(entry.field);
    return fields;
}

void Form::focusFirstField()
{
    for (InputDecorator *input : inputs()) {
        if (input->isVisibleTo(this) && input->isEnabled()) {
            input->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
}

QList<InputDecorator *> Form::inputs() const
{
    QList<InputDecorator *> inputs;
    const std::function<void(const QLayout *)> collect = [&](const QLayout *layout) {
        for (int i = 0; i < layout->count(); ++i) {
            QLayoutItem *item = layout->itemAt(i);
            if (auto *input = qobject_cast<InputDecorator *>(item->widget()))
                inputs.append(input);
            else if (item->layout())
                collect(item->layout());
        }
    };
    collect(m_rows);
    return inputs;
}

bool Form::isChanged() const
{
    return m_changes.isChanged();
}

void Form::markUnchanged()
{
    m_changes.markUnchanged();
}

void Form::trackValue(ChangeTracker::Value value)
{
    m_changes.track(std::move(value));
}

void Form::submit()
{
    if (m_busy)
        return;
    // A refusal of the server was about the texts sent then; the checks speak for the new ones.
    m_serverFields.clear();
    if (!validate())
        return;
    Q_EMIT submitted();
}

void Form::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    if (!m_focused) {
        m_focused = true;
        focusFirstField();
        if (!m_changes.isMarked())
            m_changes.markUnchanged();
    }
}

} // namespace kelza::ui
