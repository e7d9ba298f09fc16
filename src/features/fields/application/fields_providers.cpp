#include "features/fields/application/fields_providers.h"

#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "features/fields/data/fields_repository.h"

#include <QCoro/QCoroTask>

namespace kelza {

const Provider<std::shared_ptr<FieldsRepository>> fieldsRepositoryProvider{[](Ref &ref) {
    return std::make_shared<FieldsRepository>(*ref.watch(appDatabaseProvider), *ref.watch(apiClientProvider));
}};

const SyncResourceDeclaration fieldsSyncResource = [](Ref &) { return FieldsRepository::syncResource(); };

const StreamProvider<QList<Field>> fieldsListProvider{
    autoDispose, [](Ref &ref) { return ref.watch(fieldsRepositoryProvider)->watchAll(); }};

const FutureProviderFamily<Field, qint64> fieldDetailProvider{
    autoDispose, [](Ref &ref, qint64 id) -> QCoro::Task<Field> {
        const std::shared_ptr<FieldsRepository> repository = ref.watch(fieldsRepositoryProvider);
        co_return co_await repository->fetchDetail(id);
    }};

} // namespace kelza
