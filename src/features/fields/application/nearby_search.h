#pragma once

#include "features/fields/data/models/field.h"

#include <QCoro/QCoroTask>
#include <QList>
#include <QString>

#include <memory>

namespace kelza {

class FieldsRepository;

// What the fields page says of a nearby search that failed other than by a Failure.
inline const QString nearbyUnavailableMessage = QStringLiteral("Recherche impossible hors connexion.");

// The fields near the point, as the fields page searches them: a Failure passes unchanged;
// any other error (no network, an error answer of the server, an unreadable answer) becomes
// the Failure nearbyUnavailableMessage.
QCoro::Task<QList<Field>> searchNearbyFields(std::shared_ptr<FieldsRepository> repository, double latitude,
                                             double longitude, double radiusKm);

} // namespace kelza
