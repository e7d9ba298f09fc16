#include "features/profile_settings/presentation/widgets/account_widgets.h"

#include "platform/ui/button.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/theme_manager.h"

#include <QPointer>

namespace kelza {

namespace {

void applyDanger(ui::Button *button)
{
    const ui::ThemeData &theme = ui::currentTheme();
    if (button->kind() != ui::Button::Kind::Filled) {
        button->setContentColors(theme.colorScheme.error, theme.colorScheme.error);
        return;
    }
    const QColor fill = theme.colorScheme.error;
    const QColor text = theme.colorScheme.onError;
    button->setStyleSheet(QStringLiteral("QPushButton { background-color: %1; color: %2; }"
                                         "QPushButton:disabled { background-color: rgba(%3, %4, %5, 80); }")
                              .arg(fill.name(), text.name())
                              .arg(fill.red())
                              .arg(fill.green())
                              .arg(fill.blue()));
}

} // namespace

void paintDanger(ui::Button *button)
{
    applyDanger(button);
    ui::onThemeChanged(button, [button] { applyDanger(button); });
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
