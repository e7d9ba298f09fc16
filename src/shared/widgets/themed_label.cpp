/*
 * Keeps a label's font and text colour in step with the theme: the picker runs in the constructor
 * and again on each theme change.
 */
#include "shared/widgets/themed_label.h"

#include "platform/ui/theme_manager.h"

#include <QPalette>

namespace kelza {

ThemedLabel::ThemedLabel(const QString &text, StylePicker style, QWidget *parent)
    : QLabel(parent)
    , m_style(std::move(style))
{
    setTextFormat(Qt::PlainText);
    setText(text);
    applyStyle();
    ui::onThemeChanged(this, &ThemedLabel::applyStyle);
}

void ThemedLabel::applyStyle()
{
    const ui::TextStyle style = m_style(ui::currentTheme());
    setFont(style.font());
    // Starts from the label's present palette, so the other colour roles stay as they are.
    QPalette palette = this->palette();
    palette.setColor(QPalette::WindowText, style.color);
    setPalette(palette);
}

} // namespace kelza
