#pragma once

#include "features/fields/data/models/field.h"
#include "shared/widgets/surface_card.h"

#include <functional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

// What a field card does when pressed.
struct FieldCardActions
{
    // "Localiser le terrain".
    std::function<void()> locate;
    // The edit button; the card has none when empty.
    std::function<void()> edit;
};

// The card of a field in the fields list: its photo band with the name (and "Par défaut" for
// the default field) over it, the place, the distance of a nearby search, who added it, and
// the buttons to locate it on a map and, for those who may, to edit it. Texts that come from
// the server are plain text.
class FieldCard : public SurfaceCard
{
    Q_OBJECT

public:
    FieldCard(media::NetworkImageLoader *loader, const Field &field, bool isDefault, FieldCardActions actions,
              QWidget *parent = nullptr);

    // The distance with one decimal and " km" ("1.3 km").
    static QString distanceText(double distanceKm);

private:
    static QWidget *content(media::NetworkImageLoader *loader, const Field &field, bool isDefault,
                            const FieldCardActions &actions);
};

} // namespace kelza
