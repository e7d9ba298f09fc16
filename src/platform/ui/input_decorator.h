#pragma once

#include "platform/ui/length_limit.h"
#include "platform/ui/theme_data.h"

#include <QWidget>

namespace kelza::ui {

// The frame of a form input: its fill, the outline of its state (none at rest, the
// focus colour when focused, the error colour on error), a label that floats to the
// top when the input is focused or filled, and the error text below it.
// The input itself (a line edit, a combo box) is the content widget.
class InputDecorator : public QWidget
{
    Q_OBJECT

public:
    explicit InputDecorator(QWidget *parent = nullptr);

    void setLabel(const QString &label);
    QString label() const { return m_label; }
    void setHint(const QString &hint);
    QString hint() const { return m_hint; }
    // An empty text clears the error.
    void setErrorText(const QString &error);
    QString errorText() const { return m_error; }
    bool hasError() const { return !m_error.isEmpty(); }
    // Keeps one line of error text below the input while there is none, so that an error
    // appearing moves nothing (forms). A longer error wraps onto more lines: the field asks
    // for the height its width needs.
    void setReservesErrorSpace(bool reserves);
    // Less space above and below the input (search and filter fields), whatever the
    // theme's own setting.
    void setDense(bool dense);
    bool isDense() const;
    // The longest text the input takes, in characters or as `lengthOf` counts them (what the
    // text becomes once sent, say). Nothing typed or pasted is cut: once the text nears the
    // limit a counter under the input says how many characters are left, and past it the
    // input shows by how much as its error, until the text fits again.
    void setMaxLength(int length, LengthLimit::LengthOf lengthOf = {});
    // Why the text is refused by its limit, or an empty text when it fits.
    QString lengthError() const;
    // Whether the text fits its limit; when it does not, the input shows why (a send is
    // refused with it).
    bool checkLength();
    // What the counter under the input says now (empty while it is not shown).
    QString counterText() const { return m_counter; }
    // A glyph shown at the start of the input.
    void setPrefixIconName(const QString &name);
    // A widget at the end of the input (an action such as the password's eye).
    void setSuffixWidget(QWidget *suffix);

    // The outline drawn in the present state.
    BorderSide currentBorder() const;
    // Whether the label sits at the top (the input is focused or holds a value).
    bool labelFloats() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;
    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;

protected:
    // Called by subclasses once they have created their content.
    void setContent(QWidget *content);
    QWidget *content() const { return m_content; }
    virtual bool hasValue() const = 0;
    // Call when the value or the hint display may have changed.
    void refresh();

    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    // The text the length limit applies to: inputs that hold a text give it.
    virtual QString limitedText() const { return {}; }
    // Call when the text changed: the counter and the error of the limit follow it.
    void followLength();

    // Called when the line under the box (the error, the counter) changed, and with it the
    // height the box has within a given height.
    virtual void lineBelowChanged() { }

    // Whether the hint should show now (the content shows it; e.g. as a placeholder).
    bool hintVisible() const;
    virtual void showHint(const QString &hint) = 0;

private:
    bool contentFocused() const;
    int inputHeight() const;
    int boxHeight() const;
    // The height of the error text below the box at this width (with the gap above it): none
    // without an error or a reserved space, else its wrapped lines, at least one.
    int errorHeight(int width) const;
    QRectF errorRect() const;
    QRect boxRect() const;
    int prefixWidth() const;
    void layoutContent();
    void setCounter(const QString &counter);
    // The width the counter takes at the end of the line under the box, with its gap.
    int counterSpace() const;

    QWidget *m_content = nullptr;
    QWidget *m_suffix = nullptr;
    QString m_label;
    QString m_hint;
    QString m_error;
    QString m_prefixIcon;
    LengthLimit m_limit;
    // The error the limit showed last (to take back once the text fits), and the counter.
    QString m_lengthError;
    QString m_counter;
    bool m_reservesErrorSpace = false;
    bool m_dense = false;
};

// Checks the length of every input (each one past its limit shows why); true when all fit.
bool checkLengths(const QList<InputDecorator *> &inputs);

} // namespace kelza::ui
