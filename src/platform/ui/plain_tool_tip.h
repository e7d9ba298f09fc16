#pragma once

#include <QPoint>
#include <QString>

class QWidget;

namespace kelza::ui {

// Shows `text` as a tool tip exactly as written: Qt would draw a text that looks like markup
// as rich text, and tool tips repeat texts from the server. An empty text hides the tool tip.
void showPlainToolTip(const QPoint &globalPos, const QString &text, QWidget *widget);

} // namespace kelza::ui
