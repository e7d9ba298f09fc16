#pragma once

#include "features/fields/presentation/fields_list_screen.h"
#include "platform/ui/modal_dialog.h"

namespace kelza {

namespace ui {
class TextField;
}

// "Terrains à proximité": the latitude, the longitude and the radius of a nearby search,
// filled with `texts`; "Rechercher" (or Enter) accepts, "Annuler" (or Escape) rejects.
class NearbyDialog : public ui::ModalDialog
{
    Q_OBJECT

public:
    NearbyDialog(QWidget *parent, const NearbyTexts &texts);

    NearbyTexts texts() const;
    ui::TextField *latitudeField() const { return m_latitude; }
    ui::TextField *longitudeField() const { return m_longitude; }
    ui::TextField *radiusField() const { return m_radius; }

private:
    ui::TextField *m_latitude;
    ui::TextField *m_longitude;
    ui::TextField *m_radius;
};

} // namespace kelza
