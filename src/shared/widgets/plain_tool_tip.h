#pragma once

class QEvent;
class QWidget;

namespace kelza {

// Shows `widget`'s tool tip as plain text when `event` asks for a tool tip, and tells whether it
// did. Qt draws a tool tip that looks like markup as rich text; these repeat texts from the server.
bool showPlainToolTip(QWidget *widget, QEvent *event);

} // namespace kelza
