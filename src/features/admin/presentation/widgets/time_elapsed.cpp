#include "features/admin/presentation/widgets/time_elapsed.h"

#include "platform/system/clock.h"

#include <QDateTime>

namespace kelza {

namespace {

constexpr qint64 kSecondsPerMinute = 60;
constexpr qint64 kSecondsPerHour = 60 * kSecondsPerMinute;
constexpr qint64 kSecondsPerDay = 24 * kSecondsPerHour;
constexpr qint64 kDaysPerMonth = 30;
constexpr qint64 kDaysPerYear = 365;

QString elapsedAgo(qint64 count, const QString &unit)
{
    return QStringLiteral("Il y a ") + QString::number(count) + unit;
}

} // namespace

QString timeElapsed(const std::optional<QString> &text, const Clock &clock)
{
    const QString none = QStringLiteral("—");
    if (!text || text->isEmpty())
        return none;
    QString iso = *text;
    if (!iso.contains(u'T')) {
        if (const qsizetype blank = iso.indexOf(u' '); blank >= 0)
            iso[blank] = u'T';
    }
    const QDateTime when = QDateTime::fromString(iso, Qt::ISODateWithMs);
    if (!when.isValid())
        return none;
    const qint64 seconds = when.secsTo(clock.now());
    if (seconds < kSecondsPerMinute)
        return QStringLiteral("À l'instant");
    if (seconds < kSecondsPerHour)
        return elapsedAgo(seconds / kSecondsPerMinute, QStringLiteral(" min"));
    if (seconds < kSecondsPerDay)
        return elapsedAgo(seconds / kSecondsPerHour, QStringLiteral(" h"));
    const qint64 days = seconds / kSecondsPerDay;
    if (days < kDaysPerMonth)
        return elapsedAgo(days, QStringLiteral(" j"));
    if (days < kDaysPerYear)
        return elapsedAgo(days / kDaysPerMonth, QStringLiteral(" mois"));
    const qint64 years = days / kDaysPerYear;
    return elapsedAgo(years, years > 1 ? QStringLiteral(" ans") : QStringLiteral(" an"));
}

} // namespace kelza
