/*
 * Puts a plain text editor inside the input decoration. The editor derives its height from a line
 * count, and every text change calls the decorator's refresh().
 */
#include "features/profile_settings/presentation/widgets/multi_line_field.h"

#include <QPlainTextEdit>

namespace kelza {

namespace {

// An editor as tall as its lines, so that the decoration sizes the box to them.
class LinesEdit : public QPlainTextEdit
{
public:
    explicit LinesEdit(int lines)
        : m_lines(lines)
    { }

    QSize sizeHint() const override
    {
        // Three lines at a line spacing of 16, with the margin of 0 that MultiLineField sets, give
        // 3 * 16 + 0 + 2 = 50 pixels.
        const int height = m_lines * fontMetrics().lineSpacing() + 2 * int(document()->documentMargin()) + 2;
        return {QPlainTextEdit::sizeHint().width(), height};
    }
    // Same height as the size hint, so a layout does not squeeze lines away; the width may shrink
    // to 40.
    QSize minimumSizeHint() const override { return {40, sizeHint().height()}; }

private:
    int m_lines;
};

} // namespace

MultiLineField::MultiLineField(const QString &label, int lines, QWidget *parent)
    : InputDecorator(parent)
    , m_edit(new LinesEdit(lines))
{
    m_edit->setProperty("kind", "field");
    m_edit->setFrameShape(QFrame::NoFrame);
    // Tab moves the focus on instead of inserting a tab character.
    m_edit->setTabChangesFocus(true);
    m_edit->document()->setDocumentMargin(0);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_edit->viewport()->setAutoFillBackground(false);
    setContent(m_edit);
    setLabel(label);
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] { refresh(); });
}

QString MultiLineField::text() const
{
    return m_edit->toPlainText();
}

void MultiLineField::setText(const QString &text)
{
    m_edit->setPlainText(text);
}

bool MultiLineField::hasValue() const
{
    return !m_edit->toPlainText().isEmpty();
}

void MultiLineField::showHint(const QString &hint)
{
    m_edit->setPlaceholderText(hint);
}

} // namespace kelza
