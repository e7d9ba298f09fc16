#pragma once

#include <QString>

class QWidget;

namespace kelza::ui {
class Button;
}

namespace kelza {

// Buttons standing on the brand gradient of a hero header (the same in both themes):
// filled in the gradient's text colour with the gradient's dark colour as text, or outlined
// in that text colour over a half-transparent border.
ui::Button *heroFilledButton(const QString &text, const QString &icon, QWidget *parent = nullptr);
ui::Button *heroOutlinedButton(const QString &text, const QString &icon, QWidget *parent = nullptr);

} // namespace kelza
