/*
 * A themed label whose visibility is set together with its text: it starts hidden, and
 * setMessage() shows or hides it.
 */
#include "features/auth/presentation/widgets/message_line.h"

namespace kelza {

// The style is a function of the theme, so the colour is resolved from the theme passed in and not
// fixed here.
MessageLine::MessageLine(ui::ColorRole color, Qt::Alignment alignment, QWidget *parent)
    : ui::Label(
          {}, [color = std::move(color)](const ui::ThemeData &t) { return t.textTheme.bodyMedium.withColor(color(t)); },
          parent)
{
    setWordWrap(true);
    setAlignment(alignment);
    setVisible(false);
}

MessageLine *MessageLine::error(Qt::Alignment alignment, QWidget *parent)
{
    return new MessageLine([](const ui::ThemeData &t) { return t.colorScheme.error; }, alignment, parent);
}

void MessageLine::setMessage(const QString &message)
{
    setText(message);
    setVisible(!message.isEmpty());
}

} // namespace kelza
