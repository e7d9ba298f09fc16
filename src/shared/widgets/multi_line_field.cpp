#include "shared/widgets/multi_line_field.h"

#include <QAbstractTextDocumentLayout>
#include <QPlainTextEdit>
#include <QTextCursor>
#include <QtMath>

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

    // The lines shown: the text's laid-out lines within the range, at least the minimum.
    int shownLines() const
    {
        if (m_maxLines <= m_lines)
            return m_lines;
        // The plain text layout gives the document's height in lines.
        const int textLines = qCeil(document()->documentLayout()->documentSize().height());
        return std::clamp(textLines, m_lines, m_maxLines);
    }
    void setMaxLines(int lines)
    {
        m_maxLines = lines;
        updateGeometry();
    }
    int linesHeight() const
    {
        return shownLines() * fontMetrics().lineSpacing() + 2 * int(document()->documentMargin()) + 2;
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

private:
    int m_lines;
    int m_maxLines;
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
    m_edit->viewport()->setAutoFillBackground(false);
    setContent(m_edit);
    setLabel(label);
    connect(m_edit->document(), &QTextDocument::contentsChange, this,
            [this](int position, int, int added) { m_changeEnd = position + added; });
    connect(m_edit, &QPlainTextEdit::textChanged, this, [this] {
        keepWithinLimit();
        // The error was about the text before the user changed it.
        if (!m_settingText)
            setErrorText({});
        refresh();
    });
}

void MultiLineField::setMaxLength(int length)
{
    m_maxLength = length;
    m_changeEnd = int(text().size());
    keepWithinLimit();
}

void MultiLineField::keepWithinLimit()
{
    const int length = int(text().size());
    const int excess = length - m_maxLength;
    if (excess <= 0)
        return;
    // What was just typed or pasted is cut back to what fits; the text around it stays.
    const int end = std::clamp(m_changeEnd, excess, length);
    QTextCursor cursor(m_edit->document());
    cursor.setPosition(end - excess);
    cursor.setPosition(end, QTextCursor::KeepAnchor);
    cursor.removeSelectedText();
}

void MultiLineField::setGrowsTo(int maxLines)
{
    LinesEdit *edit = linesEditOf(m_edit);
    edit->setMaxLines(maxLines);
    connect(m_edit->document()->documentLayout(), &QAbstractTextDocumentLayout::documentSizeChanged, this,
            [this, edit] {
                edit->updateGeometry();
                updateGeometry();
            });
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
    if (m_fillsHeight) {
        LinesEdit *edit = linesEditOf(m_edit);
        const int chrome = InputDecorator::sizeHint().height() - edit->sizeHint().height();
        edit->setFillHeight(height() - chrome);
    }
    InputDecorator::resizeEvent(event);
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

bool MultiLineField::hasValue() const
{
    return !m_edit->toPlainText().isEmpty();
}

void MultiLineField::showHint(const QString &hint)
{
    m_edit->setPlaceholderText(hint);
}

} // namespace kelza
