#pragma once

#include "features/admin/data/models/admin_models.h"

#include <QList>

namespace kelza {

class Clock;
class DashboardCard;

namespace media {
class NetworkImageLoader;
}

// "Liste des responsables": on a wide window a table (user, gender and birth date, contact,
// since when), below it tiles; the rows do nothing.
DashboardCard *managersCard(const QList<DashboardManager> &managers, bool wide, media::NetworkImageLoader *images,
                            const Clock &clock);

} // namespace kelza
