// The live console's clock reader over any text: never undefined behaviour, always a clock
// the console can show, and the clock it shows reads back the same.
#include "features/matches/presentation/live/live_clock.h"

#include <QString>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t *data, std::size_t size)
{
    using namespace kelza::live_console;
    const QString temps = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const qint64 seconds = parseClock(temps);
    if (seconds < 0 || seconds > kMaxClockMinutes * 60 + 59)
        std::abort();
    if (parseClock(clockText(seconds)) != seconds)
        std::abort();
    return 0;
}
