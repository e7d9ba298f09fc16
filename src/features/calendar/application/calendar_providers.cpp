/*
 * Links the calendar's state to its data: the data provider watches the filter and the repository,
 * so setting a filter is enough to start a new request.
 */
#include "features/calendar/application/calendar_providers.h"

#include "core/network/api_client_provider.h"
#include "platform/system/clock.h"
#include "platform/system/clock_provider.h"

#include <QCoro/QCoroTask>

namespace kelza {

const Provider<std::shared_ptr<CalendarRepository>> calendarRepositoryProvider{
    [](Ref &ref) { return std::make_shared<CalendarRepository>(*ref.watch(apiClientProvider)); }};

// The clock is read, not watched, so it only gives the starting month and cannot reset a filter
// the user has changed.
const StateProvider<CalendarFilter> calendarFilterProvider{
    autoDispose, [](Ref &ref) { return CalendarFilter::initial(ref.read(clockProvider)->now().toLocalTime().date()); }};

const FutureProvider<CalendarData> calendarDataProvider{
    autoDispose, [](Ref &ref) -> QCoro::Task<CalendarData> {
        const CalendarRequest request = CalendarRequest::of(ref.watch(calendarFilterProvider));
        // This shared pointer lives in the coroutine and keeps the repository alive until the
        // fetch ends.
        const std::shared_ptr<CalendarRepository> repository = ref.watch(calendarRepositoryProvider);
        co_return co_await repository->fetch(request.from, request.to, request.teamId, request.competitionId,
                                             request.search);
    }};

} // namespace kelza
