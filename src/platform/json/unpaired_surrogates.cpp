#include "platform/json/unpaired_surrogates.h"

#include <cstring>

namespace kelza::json {

namespace {

// The code unit of the "\uXXXX" escape at `at`, or none when there is no such escape.
std::optional<char16_t> escapedUnit(QByteArrayView text, qsizetype at)
{
    // The length test comes first, so an escape cut short by the end of the text gives none.
    if (at + 6 > text.size() || text[at] != '\\' || text[at + 1] != 'u')
        return std::nullopt;
    char16_t unit = 0;
    for (qsizetype i = at + 2; i < at + 6; ++i) {
        const char digit = text[i];
        unit = char16_t(unit << 4);
        if (digit >= '0' && digit <= '9')
            unit |= char16_t(digit - '0');
        else if (digit >= 'a' && digit <= 'f')
            unit |= char16_t(digit - 'a' + 10);
        else if (digit >= 'A' && digit <= 'F')
            unit |= char16_t(digit - 'A' + 10);
        else
            return std::nullopt;
    }
    return unit;
}

bool isHighSurrogate(char16_t unit)
{
    return unit >= 0xD800 && unit <= 0xDBFF;
}

bool isLowSurrogate(char16_t unit)
{
    return unit >= 0xDC00 && unit <= 0xDFFF;
}

} // namespace

std::optional<QByteArray> withUnpairedSurrogatesReplaced(QByteArrayView utf8)
{
    std::optional<QByteArray> repaired;
    qsizetype at = 0;
    while (at < utf8.size()) {
        const void *found = std::memchr(utf8.data() + at, '\\', std::size_t(utf8.size() - at));
        if (!found)
            break;
        at = static_cast<const char *>(found) - utf8.data();
        const std::optional<char16_t> unit = escapedUnit(utf8, at);
        if (!unit) {
            at += 2; // another escape, "\\" among them
            continue;
        }
        if (isHighSurrogate(*unit)) {
            const std::optional<char16_t> next = escapedUnit(utf8, at + 6);
            if (next && isLowSurrogate(*next)) {
                at += 12;
                continue;
            }
        } else if (!isLowSurrogate(*unit)) {
            at += 6;
            continue;
        }
        if (!repaired)
            repaired.emplace(utf8.data(), utf8.size());
        std::memcpy(repaired->data() + at + 2, "fffd", 4);
        at += 6;
    }
    return repaired;
}

} // namespace kelza::json
