#include "shared/utils/social_utils.h"

#include <QLocale>

namespace kelza {
namespace {

const QLocale &french()
{
    static const QLocale locale(QLocale::French, QLocale::France);
    return locale;
}

} // namespace

QString formatLongDate(const QString &text)
{
    const std::optional<QDateTime> date = parseApiDate(text);
    if (!date)
        return {};
    return french().toString(date->date(), QStringLiteral("dddd d MMMM yyyy"));
}

QString dayLabel(const QDateTime &date, const QDateTime &now)
{
    const qint64 days = date.date().daysTo(now.toLocalTime().date());
    if (days == 0)
        return QStringLiteral("Aujourd'hui");
    if (days == 1)
        return QStringLiteral("Hier");
    return french().toString(date.date(), QStringLiteral("dddd d MMMM"));
}

QString formatHour(const QDateTime &date)
{
    return QLocale().toString(date.time(), QStringLiteral("HH:mm"));
}

namespace social_utils {

QString timeAgo(const QString &text, const QDateTime &now)
{
    const std::optional<QDateTime> date = parseApiDate(text);
    if (!date)
        return {};
    const qint64 seconds = date->msecsTo(now) / 1000;
    if (seconds < 45)
        return QStringLiteral("à l'instant");
    const qint64 minutes = seconds / 60;
    if (minutes < 60)
        return QStringLiteral("il y a %1 min").arg(minutes);
    const qint64 hours = minutes / 60;
    if (hours < 24)
        return QStringLiteral("il y a %1 h").arg(hours);
    const qint64 days = hours / 24;
    if (days < 7)
        return QStringLiteral("il y a %1 j").arg(days);
    if (days < 30)
        return QStringLiteral("il y a %1 sem.").arg(days / 7);
    if (days >= 365)
        return QStringLiteral("il y a %1 an(s)").arg(days / 365);
    return QStringLiteral("il y a %1 mois").arg(days / 30);
}

} // namespace social_utils
} // namespace kelza
