#include "features/auth/presentation/widgets/message_line.h"

#include "platform/ui/theme_manager.h"

#include <QPalette>

namespace kelza {

MessageLine::MessageLine(ColorPicker color, Qt::Alignment alignment, QWidget *parent)
    : QLabel(parent)
    , m_color(std::move(color))
{
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(alignment);
    setVisible(false);
    applyStyle();
    ui::onThemeChanged(this, &MessageLine::applyStyle);
}

MessageLine *MessageLine::error(Qt::Alignment alignment, QWidget *parent)
{
    return new MessageLine([] { return ui::currentTheme().colorScheme.error; }, alignment, parent);
}

void MessageLine::setMessage(const QString &message)
{
    setText(message);
    setVisible(!message.isEmpty());
}

void MessageLine::applyStyle()
{
    setFont(ui::currentTheme().textTheme.bodyMedium.font());
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, m_color());
    setPalette(palette);
}

} // namespace kelza
