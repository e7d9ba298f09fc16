#include "features/fields/application/nearby_search.h"

#include "core/network/failure.h"
#include "features/fields/data/fields_repository.h"

#include <optional>

namespace kelza {

QCoro::Task<QList<Field>> searchNearbyFields(std::shared_ptr<FieldsRepository> repository, double latitude,
                                             double longitude, double radiusKm)
{
    std::optional<QList<Field>> found;
    try {
        auto searching = repository->nearby(latitude, longitude, radiusKm);
        found = co_await searching;
    } catch (const Failure &) {
        throw;
    } catch (...) {
        throw Failure(nearbyUnavailableMessage);
    }
    co_return std::move(*found);
}

} // namespace kelza
