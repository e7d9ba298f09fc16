/*
 * Turns date texts into local date-times, and these into French labels. parseApiDate() is the way
 * in for text: formatLongDate() and timeAgo() call it and give an empty string when it gives
 * nothing, while dayLabel() and formatHour() take a date already parsed.
 */
#include "features/social_common/social_utils.h"

#include <QLocale>
#include <QRegularExpression>
#include <QTimeZone>

namespace kelza {
namespace {

// Groups 1 to 3 are the date, 4 to 6 the time, 7 the fraction, 8 the whole zone, 9 to 11 its sign,
// hours and minutes. The zone sits inside the optional time, so a date followed directly by "Z"
// does not match.
const QRegularExpression &isoDatePattern()
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral(R"((\d{4})-(\d{2})-(\d{2}))"
                                                           R"((?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?)"
                                                           R"((Z|([+-])(\d{2})(?::?(\d{2}))?)?)?)")));
    return pattern;
}

// A group that took no part is captured as an empty string and gives 0, so a date alone is read as
// midnight.
int capturedInt(const QRegularExpressionMatch &match, int group)
{
    return match.captured(group).toInt();
}

// Milliseconds from the fraction digits: "5" is 500, "123456" is 123.
int fractionMillis(const QString &digits)
{
    return digits.isEmpty() ? 0 : digits.left(3).leftJustified(3, u'0').toInt();
}

const QLocale &french()
{
    static const QLocale locale(QLocale::French, QLocale::France);
    return locale;
}

} // namespace

std::optional<QDateTime> parseApiDate(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QRegularExpressionMatch match = isoDatePattern().match(text);
    if (!match.hasMatch())
        return std::nullopt;

    const QDate date(capturedInt(match, 1), capturedInt(match, 2), capturedInt(match, 3));
    const QTime time(capturedInt(match, 4), capturedInt(match, 5), capturedInt(match, 6),
                     fractionMillis(match.captured(7)));
    // The pattern checks only the shape; a month 13 or an hour 25 is refused here.
    if (!date.isValid() || !time.isValid())
        return std::nullopt;

    if (match.captured(8).isEmpty())
        return QDateTime(date, time, Qt::LocalTime);

    int offsetSeconds = 0;
    if (match.captured(8) != u"Z") {
        // "-05:30" gives 5 * 60 + 30 = 330 minutes, so -19800 seconds.
        const int minutes = capturedInt(match, 10) * 60 + capturedInt(match, 11);
        offsetSeconds = minutes * 60 * (match.captured(9) == u"-" ? -1 : 1);
    }
    // An offset out of QTimeZone's range, such as "+99:00", gives an invalid zone.
    const QTimeZone zone(offsetSeconds);
    if (!zone.isValid())
        return std::nullopt;
    return QDateTime(date, time, zone).toLocalTime();
}

QString formatLongDate(const QString &text)
{
    const std::optional<QDateTime> date = parseApiDate(text);
    if (!date)
        return {};
    return french().toString(date->date(), QStringLiteral("dddd d MMMM yyyy"));
}

QString dayLabel(const QDateTime &date, const QDateTime &now)
{
    // Calendar days count, not spans of 24 hours: 23:50 seen at 00:10 is "Hier". Only `now` is
    // converted, so `date` must already be local, as parseApiDate() gives it.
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
    // A date later than `now` gives a negative count and so falls under the first case.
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
    // Divisions drop the remainder: 20 days are 2 weeks, 364 days 12 months, 400 days 1 year.
    if (days < 30)
        return QStringLiteral("il y a %1 sem.").arg(days / 7);
    if (days >= 365)
        return QStringLiteral("il y a %1 an(s)").arg(days / 365);
    return QStringLiteral("il y a %1 mois").arg(days / 30);
}

} // namespace social_utils
} // namespace kelza
