#pragma once

#include "core/database/local_first_repository.h"
#include "core/sync/syncable_resource.h"
#include "features/fields/data/models/field.h"

#include <QList>
#include <QString>

#include <QCoro/QCoroTask>

#include <optional>

namespace kelza {

class Clock;

// What a field form saves.
struct FieldValues
{
    QString nomTerrain;
    std::optional<QString> lieu;
    std::optional<double> latitude;
    std::optional<double> longitude;
};

// The playing fields: the list lives in the cache (rows of the entity type "field", pulled
// from "/fields" by the sync service); creating and editing are local-first writes, queued
// in the outbox when the server cannot be reached. One field's detail, the photo, the
// nearby search and the default field ask the server directly.
class FieldsRepository final : public LocalFirstRepository<Field>
{
public:
    static inline const QString entityTypeName = QStringLiteral("field");

    // Both must outlive the repository; `clock` gives "now" (the system clock when none).
    FieldsRepository(AppDatabase &db, ApiClient &api, const Clock *clock = nullptr);

    // The server's field, or the local copy (a negative id) when the server cannot be
    // reached. A JSON error answer throws its transport error unconverted.
    QCoro::Task<Field> create(FieldValues values);
    // The server's field, or, when the server cannot be reached, the cached field with the
    // edited values (owner, photo and the rest kept). Errors as create().
    QCoro::Task<Field> update(qint64 id, FieldValues values);
    // The field from the server (a one-key wrapping object is unwrapped), cached. Errors
    // reach the caller unconverted.
    QCoro::Task<Field> fetchDetail(qint64 id);
    // Sends the picture file as the field's photo; the answered field is cached as received
    // and returned. A transport error becomes its Failure; an answer without a field object
    // throws json::JsonTypeError.
    QCoro::Task<Field> uploadPhoto(qint64 id, QString filePath);
    // The fields within `radiusKm` of the point, in the server's order ("data" of a page or
    // a bare list; anything else gives none). Nothing is cached; errors pass unconverted.
    QCoro::Task<QList<Field>> nearby(double latitude, double longitude, double radiusKm);
    // The platform's default field; none for an empty answer. Nothing is cached; errors
    // pass unconverted.
    QCoro::Task<std::optional<Field>> defaultField();

    // The resource the sync service pulls for this repository.
    static SyncableResource syncResource();

    using LocalFirstRepository<Field>::all;
    using LocalFirstRepository<Field>::findById;
    using LocalFirstRepository<Field>::watchAll;
};

} // namespace kelza
