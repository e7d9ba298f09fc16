#include "platform/ui/icon_ligatures.h"

#include <QtEndian>

namespace kelza::ui {

namespace {

constexpr quint16 kLigatureLookup = 4;
constexpr quint16 kExtensionLookup = 7;

// Big-endian reads that give 0 past the end of the table.
class Reader
{
public:
    explicit Reader(const QByteArray &data)
        : m_data(data)
    { }

    quint16 u16(quint32 at) const
    {
        return at + 2 <= quint32(m_data.size()) ? qFromBigEndian<quint16>(m_data.constData() + at) : 0;
    }
    quint32 u32(quint32 at) const
    {
        return at + 4 <= quint32(m_data.size()) ? qFromBigEndian<quint32>(m_data.constData() + at) : 0;
    }

private:
    const QByteArray &m_data;
};

// The index of `glyph` in the coverage table at `at`, if it is covered: a sorted list of
// glyphs (format 1) or of glyph ranges (format 2), searched by halves.
std::optional<quint32> coverageIndex(const Reader &read, quint32 at, quint32 glyph)
{
    const quint16 format = read.u16(at);
    const quint32 recordSize = format == 1 ? 2 : 6;
    quint32 low = 0;
    quint32 high = read.u16(at + 2);
    while (low < high) {
        const quint32 middle = (low + high) / 2;
        const quint32 record = at + 4 + recordSize * middle;
        const quint32 last = format == 1 ? read.u16(record) : read.u16(record + 2);
        if (last < glyph) {
            low = middle + 1;
            continue;
        }
        high = middle;
    }
    const quint32 record = at + 4 + recordSize * low;
    if (format == 1 && read.u16(at + 2) > low && read.u16(record) == glyph)
        return low;
    if (format == 2 && read.u16(at + 2) > low && read.u16(record) <= glyph)
        return read.u16(record + 4) + glyph - read.u16(record);
    return std::nullopt;
}

} // namespace

IconLigatures::IconLigatures(const QRawFont &font)
    : m_font(font)
    , m_table(font.fontTable("GSUB"))
{ }

std::optional<quint32> IconLigatures::glyphFor(const QString &name) const
{
    const QList<quint32> letters = m_font.glyphIndexesForString(name);
    if (letters.isEmpty() || letters.contains(0))
        return std::nullopt;
    const Reader read(m_table);
    const quint32 lookups = read.u16(8);
    for (quint32 i = 0, count = read.u16(lookups); i < count; ++i) {
        const quint32 lookup = lookups + read.u16(lookups + 2 + 2 * i);
        const quint16 type = read.u16(lookup);
        for (quint32 j = 0, subtables = read.u16(lookup + 4); j < subtables; ++j) {
            quint32 subtable = lookup + read.u16(lookup + 6 + 2 * j);
            if (type == kExtensionLookup && read.u16(subtable + 2) == kLigatureLookup)
                subtable += read.u32(subtable + 4);
            else if (type != kLigatureLookup)
                break;
            if (const std::optional<quint32> glyph = inSubtable(subtable, letters))
                return glyph;
        }
    }
    return std::nullopt;
}

// A ligature substitution: the ligatures starting with the first letter's glyph, each its
// glyph, its component count and the components after the first.
std::optional<quint32> IconLigatures::inSubtable(quint32 subtable, const QList<quint32> &letters) const
{
    const Reader read(m_table);
    const std::optional<quint32> first = coverageIndex(read, subtable + read.u16(subtable + 2), letters.first());
    if (!first || *first >= read.u16(subtable + 4))
        return std::nullopt;
    const quint32 set = subtable + read.u16(subtable + 6 + 2 * *first);
    for (quint32 i = 0, count = read.u16(set); i < count; ++i) {
        const quint32 ligature = set + read.u16(set + 2 + 2 * i);
        if (read.u16(ligature + 2) != letters.size())
            continue;
        bool matches = true;
        for (qsizetype k = 1; matches && k < letters.size(); ++k)
            matches = read.u16(ligature + 4 + 2 * (k - 1)) == letters.at(k);
        if (matches)
            return read.u16(ligature);
    }
    return std::nullopt;
}

} // namespace kelza::ui
