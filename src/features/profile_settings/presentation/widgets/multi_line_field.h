#pragma once

#include "platform/ui/input_decorator.h"

class QPlainTextEdit;

namespace kelza {

// A text input of several lines (`lines` visible), decorated like a text field. Enter
// starts a new line.
class MultiLineField : public ui::InputDecorator
{
    Q_OBJECT

public:
    explicit MultiLineField(const QString &label, int lines, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QPlainTextEdit *editor() const { return m_edit; }

protected:
    bool hasValue() const override;
    void showHint(const QString &hint) override;

private:
    QPlainTextEdit *m_edit;
};

} // namespace kelza
