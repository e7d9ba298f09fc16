#pragma once

#include <QRect>
#include <QString>

class QPainter;

namespace kelza::ui {

// The title and optional subtitle of a selectable row (check box, radio, switch), in
// the list tile's styles, stacked and word-wrapped within `width`.
int rowTextHeight(const QString &title, const QString &subtitle, int width);
void paintRowText(QPainter &painter, const QRect &rect, const QString &title, const QString &subtitle, bool enabled);

} // namespace kelza::ui
