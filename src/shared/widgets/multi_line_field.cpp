#include "shared/widgets/multi_line_field.h"

#include <QPlainTextEdit>
#include <QTextBlock>
#include <QTextLayout>

#include <algorithm>

namespace kelza {

namespace {

// An editor as tall as its lines (or as the height it is told to fill, when taller), so that
// the decoration sizes the box to them.
class LinesEdit : public QPlainTextEdit
{
public:
    explicit LinesEdit(int lines)
        : m_lines(lines)
        , m_maxLines(lines)
    { }

    int shownLines() const { return std::clamp(textLines(), m_lines, m_maxLines); }
    int linesHeight() const
    {
        return shownLines() * fontMetrics().lineSpacing() + 2 * int(document()->documentMargin()) + 2;
    }
    void setMaxLines(int lines) { m_maxLines = qMax(m_lines, lines); }
    // Whether the lines shown changed since last asked (the field then takes their height).
    bool followText()
    {
        const int lines = textLines();
        // A growing editor shows its scroll bar only past its most lines: decided from the
        // lines counted without the bar, so the bar never changes the count.
        if (m_maxLines > m_lines) {
            const Qt::ScrollBarPolicy bar = lines > m_maxLines ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff;
            if (verticalScrollBarPolicy() != bar)
                setVerticalScrollBarPolicy(bar);
        }
        const int shown = std::clamp(lines, m_lines, m_maxLines);
        if (shown == m_shown)
            return false;
        m_shown = shown;
        updateGeometry();
        return true;
    }
    // The height to take when it is more than the lines'; 0: the lines'.
    void setFillHeight(int height)
    {
        if (height == m_fillHeight)
            return;
        m_fillHeight = height;
        updateGeometry();
    }

    QSize sizeHint() const override { return {QPlainTextEdit::sizeHint().width(), qMax(linesHeight(), m_fillHeight)}; }
    QSize minimumSizeHint() const override { return {40, sizeHint().height()}; }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QPlainTextEdit::resizeEvent(event);
        // A new width wraps the text anew.
        if (followText())
            parentWidget()->updateGeometry();
    }

private:
    // The lines of the text as wrapped in the editor's width without a scroll bar (only counted
    // when it may grow). Counted at the narrower width a shown bar leaves, the lines would
    // change with the bar, and the bar with them, endlessly.
    int textLines() const
    {
        if (m_maxLines == m_lines)
            return m_lines;
        const qreal width = qMax(1, contentsRect().width() - 2 * int(document()->documentMargin()));
        int lines = 0;
        for (QTextBlock block = document()->begin(); block.isValid(); block = block.next()) {
            QTextLayout layout(block.text(), font());
            QTextOption option;
            option.setWrapMode(wordWrapMode());
            layout.setTextOption(option);
            layout.beginLayout();
            int blockLines = 0;
            for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
                line.setLineWidth(width);
                ++blockLines;
            }
            layout.endLayout();
            lines += qMax(1, blockLines);
        }
        return lines;
    }

    int m_lines;
    int m_maxLines;
    int m_shown = 0;
    int m_fillHeight = 0;
};

LinesEdit *linesEditOf(QPlainTextEdit *edit)
{
    return static_cast<LinesEdit *>(edit);
}

} // namespace

MultiLineField::MultiLineField(const QString &label, int lines, QWidget *parent)
    : InputDecorator(parent)
    , m_edit(new LinesEdit(lines))
{
    m_edit->setProperty("kind", "field");
    m_edit->setFrameShape(QFrame::NoFrame);
    m_edit->setTabChangesFocus(true);
    m_edit->document()->setDocumentMargin(0);
    m_edit->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    // Lines wrap at the editor's width: nothing to scroll sideways (the editor would show a
    // bar for the width it had before its vertical bar came).
    m_edit->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_edit->viewport()->setAutoFillBackground(false);
    setContent(m_edit);
    setLabel(label);
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        // The error was about the text before the user changed it (but a text still too long
        // keeps saying so).
        if (!m_settingText)
            setErrorText({});
        followLength();
        if (linesEditOf(m_edit)->followText())
            updateGeometry();
        refresh();
    });
}

void MultiLineField::setMaxLines(int lines)
{
    linesEditOf(m_edit)->setMaxLines(lines);
    if (linesEditOf(m_edit)->followText())
        updateGeometry();
}

int MultiLineField::shownLines() const
{
    return linesEditOf(m_edit)->shownLines();
}

void MultiLineField::setFillsHeight(bool fills)
{
    m_fillsHeight = fills;
    setSizePolicy(QSizePolicy::Expanding, fills ? QSizePolicy::Expanding : QSizePolicy::Fixed);
    if (!fills)
        linesEditOf(m_edit)->setFillHeight(0);
    updateGeometry();
}

QSize MultiLineField::minimumSizeHint() const
{
    QSize size = InputDecorator::minimumSizeHint();
    if (m_fillsHeight) {
        // What the field needs with the editor at its lines' height.
        const LinesEdit *edit = linesEditOf(m_edit);
        size.setHeight(size.height() - edit->sizeHint().height() + edit->linesHeight());
    }
    return size;
}

void MultiLineField::resizeEvent(QResizeEvent *event)
{
    fillHeight();
    InputDecorator::resizeEvent(event);
}

void MultiLineField::lineBelowChanged()
{
    // A message appearing under a filling editor takes its room from the editor.
    fillHeight();
}

void MultiLineField::fillHeight()
{
    if (!m_fillsHeight)
        return;
    LinesEdit *edit = linesEditOf(m_edit);
    const int chrome = InputDecorator::sizeHint().height() - edit->sizeHint().height();
    edit->setFillHeight(height() - chrome);
}

QString MultiLineField::text() const
{
    return m_edit->toPlainText();
}

void MultiLineField::setText(const QString &text)
{
    m_settingText = true;
    m_edit->setPlainText(text);
    m_settingText = false;
}

QString MultiLineField::limitedText() const
{
    return m_edit->toPlainText();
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
