#include "features/fields/presentation/nearby_dialog.h"

#include "core/constants/app_theme.h"
#include "platform/ui/button.h"
#include "platform/ui/text_field.h"

#include <QVBoxLayout>

namespace kelza {

namespace {

ui::TextField *numberField(const QString &label, const QString &text, const QString &name)
{
    auto *field = new ui::TextField(label);
    field->setObjectName(name);
    field->setText(text);
    field->setInputMethodHints(Qt::ImhFormattedNumbersOnly);
    return field;
}

} // namespace

NearbyDialog::NearbyDialog(QWidget *parent, const NearbyTexts &texts)
    : ui::ModalDialog(parent, QStringLiteral("Terrains à proximité"))
    , m_latitude(numberField(QStringLiteral("Latitude"), texts.latitude, QStringLiteral("nearbyLatitude")))
    , m_longitude(numberField(QStringLiteral("Longitude"), texts.longitude, QStringLiteral("nearbyLongitude")))
    , m_radius(numberField(QStringLiteral("Rayon (km)"), texts.radius, QStringLiteral("nearbyRadius")))
{
    setObjectName(QStringLiteral("nearbyDialog"));
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::sm);
    for (ui::TextField *field : {m_latitude, m_longitude, m_radius}) {
        column->addWidget(field);
        connect(field, &ui::TextField::submitted, this, &QDialog::accept);
    }
    setContent(content);
    addAction(QStringLiteral("Annuler"), ui::Button::Kind::Text, QDialog::Rejected);
    addAction(QStringLiteral("Rechercher"), ui::Button::Kind::Filled, QDialog::Accepted);
    m_latitude->setFocus();
}

NearbyTexts NearbyDialog::texts() const
{
    return {m_latitude->text(), m_longitude->text(), m_radius->text()};
}

} // namespace kelza
