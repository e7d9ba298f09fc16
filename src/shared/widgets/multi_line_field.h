#pragma once

#include "platform/ui/input_decorator.h"

class QPlainTextEdit;

namespace kelza {

// A text input of several lines (`lines` visible), decorated like a text field. Enter
// starts a new line; the error goes as soon as the user changes the text.
class MultiLineField : public ui::InputDecorator
{
    Q_OBJECT

public:
    explicit MultiLineField(const QString &label, int lines, QWidget *parent = nullptr);

    QString text() const;
    void setText(const QString &text);
    QPlainTextEdit *editor() const { return m_edit; }
    // Grows with its text from its lines up to `lines`, then scrolls (a chat's composer).
    void setMaxLines(int lines);
    // The lines the editor is as tall as now.
    int shownLines() const;
    // Whether the editor takes all the height the field is given (at least its lines), as
    // the one field of a page does; off by default.
    void setFillsHeight(bool fills);

    QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;
    void lineBelowChanged() override;
    bool hasValue() const override;
    void showHint(const QString &hint) override;
    QString limitedText() const override;

private:
    // A filling editor takes the height the field has less what is around the box.
    void fillHeight();

    QPlainTextEdit *m_edit;
    bool m_settingText = false;
    bool m_fillsHeight = false;
};

} // namespace kelza
