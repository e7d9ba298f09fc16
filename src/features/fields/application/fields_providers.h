#pragma once

#include "core/sync/sync_providers.h"
#include "features/fields/data/models/field.h"
#include "platform/providers/providers.h"

#include <QList>

#include <memory>

namespace kelza {

class FieldsRepository;

// The fields repository of the run.
extern const Provider<std::shared_ptr<FieldsRepository>> fieldsRepositoryProvider;

// The "field" rows are pulled from "/fields".
extern const SyncResourceDeclaration fieldsSyncResource;

// The cached fields, most recently updated first, again after every change of the cache.
extern const StreamProvider<QList<Field>> fieldsListProvider;

// One field from the server, cached.
extern const FutureProviderFamily<Field, qint64> fieldDetailProvider;

} // namespace kelza
