#pragma once

#include "platform/ui/modal_dialog.h"

namespace kelza {

namespace ui {
class TextField;
}

// Asks the address of a link or a picture for the news composer: one field prefilled with
// "https://", "Annuler" and "Insérer".
class NewsAddressDialog final : public ui::ModalDialog
{
    Q_OBJECT

public:
    NewsAddressDialog(QWidget *parent, const QString &title, const QString &fieldLabel);

    // The address as typed, trimmed.
    QString address() const;
    ui::TextField *field() const { return m_field; }

private:
    ui::TextField *m_field;
};

} // namespace kelza
