#include "shared/models/birth_date.h"

#include "shared/utils/api_date.h"

#include <QRegularExpression>

namespace kelza {

namespace {

bool hasZone(const QString &text)
{
    static const QRegularExpression zone(QStringLiteral("(?:Z|[+-]\\d{2}(?::?\\d{2})?)$"));
    // Only after a time: a bare date ends in "-DD", which is no offset.
    return (text.contains(u'T') || text.contains(u' ')) && zone.match(text).hasMatch();
}

} // namespace

std::optional<QDate> parseBirthDate(const QString &text)
{
    const std::optional<QDateTime> parsed = parseApiDate(text);
    if (!parsed)
        return std::nullopt;
    return hasZone(text) ? parsed->toUTC().date() : parsed->date();
}

int wholeYearsBetween(QDate birth, QDate today)
{
    int years = today.year() - birth.year();
    if (today.month() < birth.month() || (today.month() == birth.month() && today.day() < birth.day()))
        --years;
    return years;
}

} // namespace kelza
