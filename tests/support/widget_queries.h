#pragma once

// What a test reads off the widgets a screen shows.

#include "platform/ui/snack_bar.h"
#include "shared/widgets/info_row.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QList>
#include <QString>
#include <QWidget>

namespace kelza::test {

// The shown widgets of type W named `name` (any name when empty) under `root`.
template<typename W = QWidget>
QList<W *> shown(const QWidget &root, const QString &name = {})
{
    QList<W *> found;
    for (W *widget : root.findChildren<W *>(name))
        if (widget->isVisibleTo(&root))
            found.append(widget);
    return found;
}

// The shown button of `root` reading `text`, or null.
inline QAbstractButton *buttonReading(const QWidget &root, const QString &text)
{
    for (QAbstractButton *button : shown<QAbstractButton>(root))
        if (button->text() == text)
            return button;
    return nullptr;
}

// The value shown by the InfoRow of `root` labelled `label`, or "<none>" without one.
inline QString infoRowValue(const QWidget &root, const QString &label)
{
    for (InfoRow *row : shown<InfoRow>(root)) {
        const auto *value = qobject_cast<QLabel *>(row->valueWidget());
        for (const QLabel *candidate : row->findChildren<QLabel *>()) {
            if (value && candidate != value && candidate->text() == label)
                return value->text();
        }
    }
    return QStringLiteral("<none>");
}

// The text of the snack bar shown, or "".
inline QString snackText(QWidget *context)
{
    const ui::SnackBar *bar = ui::SnackBarHost::of(context)->current();
    return bar && bar->isVisible() ? bar->message() : QString();
}

// The dialog shown on top, when it is a `D`.
template<typename D = QDialog>
D *shownDialog()
{
    return qobject_cast<D *>(QApplication::activeModalWidget());
}

} // namespace kelza::test
