#include "core/network/failure_conversion.h"

#include "platform/http/transport_error.h"

namespace kelza {

Failure toFailure(std::exception_ptr error) noexcept
{
    try {
        std::rethrow_exception(error);
    } catch (const Failure &failure) {
        return failure;
    } catch (const http::TransportError &transportError) {
        return Failure::fromTransportError(transportError);
    } catch (...) {
        return Failure(Failure::fallbackMessage());
    }
}

} // namespace kelza
