#pragma once

#include "features/admin/data/models/admin_models.h"
#include "shared/widgets/surface_card.h"

#include <QString>

#include <functional>
#include <optional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

struct AdminFieldCardActions
{
    // "Localiser": the venue in a web maps search.
    std::function<void()> locate;
    // "Gérer": the record status editor.
    std::function<void()> manage;
};

// One venue of the administration grid: its cover with the status badge at the top right, its
// name, place and owner, and "Localiser" and "Gérer" side by side at the bottom.
class AdminFieldCard : public SurfaceCard
{
    Q_OBJECT

public:
    // Every card of the grid and of the column is this high.
    static constexpr int cardHeight = 340; // kit: allow the venue card's fixed height

    AdminFieldCard(media::NetworkImageLoader *loader, const AdminFieldRow &row, AdminFieldCardActions actions,
                   QWidget *parent = nullptr);

    // "Ajouté par " and the owner's name (family name first); "Ajouté par —" without owner.
    static QString ownerText(const std::optional<AdminOwnerRef> &owner);
};

} // namespace kelza
