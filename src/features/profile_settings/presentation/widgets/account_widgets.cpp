#include "features/profile_settings/presentation/widgets/account_widgets.h"

#include "platform/ui/button.h"
#include "platform/ui/color_math.h"
#include "platform/ui/modal_dialog.h"

#include <QPointer>

namespace kelza {

namespace {

constexpr int kDisabledDangerAlpha = 80;

QColor danger(const ui::ThemeData &theme)
{
    return theme.colorScheme.error;
}

} // namespace

void paintDanger(ui::Button *button)
{
    if (button->kind() != ui::Button::Kind::Filled) {
        button->setColors({.foreground = &danger, .outline = &danger});
        return;
    }
    button->setColors(
        {.background = &danger,
         .disabledBackground = [](const ui::ThemeData &t) { return ui::withAlpha(danger(t), kDisabledDangerAlpha); },
         .foreground = [](const ui::ThemeData &t) { return t.colorScheme.onError; }});
}

QCoro::Task<bool> confirmAction(QWidget *parent, QString title, QString body, QString confirmLabel, bool danger)
{
    if (!parent)
        co_return false;
    QPointer<ui::ModalDialog> dialog = new ui::ModalDialog(parent, title);
    dialog->setMessage(body);
    dialog->addAction(QStringLiteral("Annuler"), ui::Button::Kind::Text, QDialog::Rejected);
    ui::Button *confirm = dialog->addAction(confirmLabel, ui::Button::Kind::Filled, QDialog::Accepted);
    if (danger)
        paintDanger(confirm);
    const int result = co_await ui::openAndWait(dialog);
    if (dialog)
        dialog->deleteLater();
    co_return result == QDialog::Accepted;
}

} // namespace kelza
