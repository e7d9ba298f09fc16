#include "platform/ui/row_text.h"

#include "platform/ui/color_math.h"
#include "platform/ui/theme_manager.h"

#include <QFontMetrics>
#include <QPainter>

namespace kelza::ui {

namespace {

constexpr int kRowLineGap = 2;
constexpr int kFlags = Qt::TextWordWrap | Qt::AlignLeft | Qt::AlignTop;

TextStyle titleStyle()
{
    // A row's title reads as body text, a little lighter than the list tile's bold title.
    return currentTheme().textTheme.bodyLarge;
}

int textHeight(const TextStyle &style, const QString &text, int width)
{
    if (text.isEmpty())
        return 0;
    return QFontMetrics(style.font()).boundingRect(QRect(0, 0, qMax(1, width), 100000), kFlags, text).height();
}

} // namespace

int rowTextHeight(const QString &title, const QString &subtitle, int width)
{
    const int titleHeight = textHeight(titleStyle(), title, width);
    if (subtitle.isEmpty())
        return titleHeight;
    return titleHeight + kRowLineGap + textHeight(currentTheme().listTile.subtitleStyle, subtitle, width);
}

void paintRowText(QPainter &painter, const QRect &rect, const QString &title, const QString &subtitle, bool enabled)
{
    const TextStyle titleLook = titleStyle();
    const TextStyle subtitleLook = currentTheme().listTile.subtitleStyle;
    const int total = rowTextHeight(title, subtitle, rect.width());
    int y = rect.top() + (rect.height() - total) / 2;
    painter.save();
    painter.setFont(titleLook.font());
    painter.setPen(enabled ? titleLook.color : withAlpha(titleLook.color, 97));
    const int titleHeight = textHeight(titleLook, title, rect.width());
    painter.drawText(QRect(rect.left(), y, rect.width(), titleHeight), kFlags, title);
    if (!subtitle.isEmpty()) {
        y += titleHeight + kRowLineGap;
        painter.setFont(subtitleLook.font());
        painter.setPen(enabled ? subtitleLook.color : withAlpha(subtitleLook.color, 97));
        painter.drawText(QRect(rect.left(), y, rect.width(), rect.bottom() - y + 1), kFlags, subtitle);
    }
    painter.restore();
}

} // namespace kelza::ui
