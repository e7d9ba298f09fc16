/*
 * Builds a one-field modal dialog whose two buttons end it as rejected or accepted; the caller
 * then reads the trimmed text.
 */
#include "features/news/presentation/widgets/news_address_dialog.h"

#include "platform/ui/text_field.h"

namespace kelza {

NewsAddressDialog::NewsAddressDialog(QWidget *parent, const QString &title, const QString &fieldLabel)
    : ui::ModalDialog(parent, title)
    , m_field(new ui::TextField(fieldLabel))
{
    setObjectName(QStringLiteral("newsAddressDialog"));
    m_field->setObjectName(QStringLiteral("newsAddress"));
    m_field->setText(QStringLiteral("https://"));
    setContent(m_field);
    addAction(QStringLiteral("Annuler"), ui::Button::Kind::Text, QDialog::Rejected);
    addAction(QStringLiteral("Insérer"), ui::Button::Kind::Filled, QDialog::Accepted);
}

QString NewsAddressDialog::address() const
{
    return m_field->text().trimmed();
}

} // namespace kelza
