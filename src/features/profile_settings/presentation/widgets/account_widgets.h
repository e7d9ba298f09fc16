#pragma once

#include <QCoro/QCoroTask>
#include <QString>

class QWidget;

namespace kelza {

namespace ui {
class Button;
}

// Draws the button in the danger red: a red fill for a filled button, red text (and
// outline) for the others.
void paintDanger(ui::Button *button);

// A yes/no dialog over `parent`: "Annuler" and the confirm button (red when `danger`).
// True only when the confirm button was pressed; any other way of closing it, or the
// parent going away, counts as no.
QCoro::Task<bool> confirmAction(QWidget *parent, QString title, QString body,
                                QString confirmLabel = QStringLiteral("Confirmer"), bool danger = false);

} // namespace kelza
