#pragma once

#include "platform/ui/input_decorator.h"

class QLineEdit;

namespace kelza::ui {

class Button;

// A one-line text input with a floating label, a hint and an error text; the error goes
// as soon as the user changes the text.
class TextField : public InputDecorator
{
    Q_OBJECT

public:
    explicit TextField(const QString &label = {}, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QLineEdit *lineEdit() const { return m_edit; }

Q_SIGNALS:
    void textChanged(const QString &text);
    void submitted();

protected:
    bool hasValue() const override;
    void showHint(const QString &hint) override;
    QString limitedText() const override;

private:
    QLineEdit *m_edit;
};

// A password input: hidden characters, and an eye at the end that shows or hides them.
class PasswordField : public TextField
{
    Q_OBJECT

public:
    explicit PasswordField(const QString &label = {}, QWidget *parent = nullptr);

    bool isRevealed() const;
    void setRevealed(bool revealed);

private:
    Button *m_eye;
};

// A field showing a value chosen in a picker (a date, a time): the text is not typed; a
// click, Space, F4 or Alt+Down asks for the picker (pickRequested), Enter submits as in any
// field.
class PickerField : public TextField
{
    Q_OBJECT

public:
    explicit PickerField(const QString &label = {}, QWidget *parent = nullptr);

Q_SIGNALS:
    void pickRequested();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
};

} // namespace kelza::ui
