#include "features/fields/application/field_saving.h"

#include "core/network/failure.h"
#include "features/fields/application/fields_providers.h"
#include "platform/http/transport_error.h"
#include "platform/providers/provider_container.h"

namespace kelza {

QCoro::Task<SavedField> saveField(ProviderContainer *container, std::optional<qint64> id, FieldValues values,
                                  std::optional<QString> photoFile)
{
    const std::shared_ptr<FieldsRepository> repository = container->read(fieldsRepositoryProvider);
    SavedField saved;
    try {
        auto saving = id ? repository->update(*id, std::move(values)) : repository->create(std::move(values));
        saved.field = co_await saving;
    } catch (const http::TransportError &error) {
        // The server refused the field with a JSON answer (an unreachable server queues it): its
        // message is not shown, what it says of each field is, under that field.
        const Failure refusal = Failure::fromTransportError(error);
        throw Failure(genericSaveFailure, refusal.statusCode(), refusal.errors());
    }
    if (id)
        container->invalidate(fieldDetailProvider(*id));
    if (photoFile && saved.field.id > 0) {
        try {
            auto uploading = repository->uploadPhoto(saved.field.id, *photoFile);
            saved.field = co_await uploading;
        } catch (...) {
            saved.photoFailure = std::current_exception();
        }
    }
    // The container outlives every screen: the list is read again even when the form is gone.
    container->invalidate(fieldsListProvider);
    co_return saved;
}

} // namespace kelza
