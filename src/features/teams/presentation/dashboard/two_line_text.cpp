/*
 * Paints a text on at most two lines, the second cut with an ellipsis where needed, with the full
 * text as its tool tip. lines() does the wrapping for both heightForWidth() and paintEvent(), so
 * the height asked for matches the lines drawn at the same width and theme. Nothing is cached:
 * each call wraps the text again in the current theme's font.
 */
#include "features/teams/presentation/dashboard/two_line_text.h"

#include "platform/ui/theme_manager.h"
#include "shared/widgets/plain_tool_tip.h"

#include <QPainter>
#include <QTextLayout>

#include <algorithm>

namespace kelza {

TwoLineText::TwoLineText(const QString &text, ui::TextStylePicker style, QWidget *parent)
    : QWidget(parent)
    , m_text(text)
    , m_style(std::move(style))
{
    // The width comes from the layout alone, and the height-for-width flag is what makes the
    // layout ask heightForWidth() for the matching height.
    QSizePolicy policy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    policy.setHeightForWidth(true);
    setSizePolicy(policy);
    setToolTip(text);
}

bool TwoLineText::event(QEvent *event)
{
    return showPlainToolTip(this, event) || QWidget::event(event);
}

QStringList TwoLineText::lines(int width) const
{
    const QFont font = m_style(ui::currentTheme()).font();
    QTextLayout layout(m_text, font);
    QStringList shown;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // A width of 0 or less is raised to 1 before the line is wrapped.
        line.setLineWidth(std::max(1, width));
        if (shown.size() == 1) {
            // The rest of the text, cut to the second line.
            shown.append(
                QFontMetrics(font).elidedText(m_text.mid(line.textStart()).simplified(), Qt::ElideRight, width));
            break;
        }
        shown.append(m_text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return shown;
}

int TwoLineText::heightForWidth(int width) const
{
    const QFontMetrics metrics(m_style(ui::currentTheme()).font());
    // An empty result would still take the height of one line.
    return int(std::max<qsizetype>(1, lines(width).size())) * metrics.lineSpacing();
}

QSize TwoLineText::sizeHint() const
{
    return {200, heightForWidth(200)};
}

void TwoLineText::paintEvent(QPaintEvent *)
{
    const ui::TextStyle style = m_style(ui::currentTheme());
    QPainter painter(this);
    painter.setFont(style.font());
    painter.setPen(style.color);
    const int lineHeight = QFontMetrics(style.font()).lineSpacing();
    int y = 0;
    for (const QString &line : lines(width())) {
        painter.drawText(QRect(0, y, width(), lineHeight), Qt::AlignLeft | Qt::AlignVCenter, line);
        y += lineHeight;
    }
}

} // namespace kelza
