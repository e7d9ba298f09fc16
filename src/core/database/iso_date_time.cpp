#include "core/database/iso_date_time.h"

#include <QRegularExpression>

#include <cstdlib>

namespace kelza {

namespace {

QString yearText(int year)
{
    if (year >= 0 && year <= 9999) {
        return QStringLiteral("%1").arg(year, 4, 10, QLatin1Char('0'));
    }
    return (year < 0 ? QStringLiteral("-") : QStringLiteral("+")) +
        QStringLiteral("%1").arg(std::abs(year), 6, 10, QLatin1Char('0'));
}

const QRegularExpression &isoPattern()
{
    static const QRegularExpression pattern(
        QStringLiteral(R"(^([+-]?\d{4,6})-?(\d\d)-?(\d\d))" // date
                       R"((?:[ T](\d\d)(?::?(\d\d)(?::?(\d\d)(?:[.,](\d+))?)?)?)" // time
                       R"(( ?[zZ]| ?([-+])(\d\d)(?::?(\d\d))?)?)?$)")); // zone
    return pattern;
}

int capturedInt(const QRegularExpressionMatch &match, int group)
{
    return match.hasCaptured(group) ? match.captured(group).toInt() : 0;
}

} // namespace

QString isoDateTimeText(const QDateTime &dateTime)
{
    const bool local = dateTime.timeSpec() == Qt::LocalTime;
    const QDateTime shown = local ? dateTime : dateTime.toUTC();
    return yearText(shown.date().year()) + shown.toString(QStringLiteral("-MM-ddTHH:mm:ss.zzz")) +
        (local ? QString() : QStringLiteral("Z"));
}

std::optional<QDateTime> parseIsoDateTime(QStringView text)
{
    const QRegularExpressionMatch match = isoPattern().match(text);
    if (!match.hasMatch()) {
        return std::nullopt;
    }
    const QDate date(match.captured(1).toInt(), capturedInt(match, 2), capturedInt(match, 3));
    const int milliseconds =
        match.hasCaptured(7) ? match.captured(7).left(3).leftJustified(3, QLatin1Char('0')).toInt() : 0;
    const QTime time(capturedInt(match, 4), capturedInt(match, 5), capturedInt(match, 6), milliseconds);
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    if (!match.hasCaptured(8)) {
        return QDateTime(date, time, Qt::LocalTime);
    }
    int offsetSeconds = 0;
    if (match.hasCaptured(9)) {
        offsetSeconds = (capturedInt(match, 10) * 60 + capturedInt(match, 11)) * 60;
        if (match.captured(9) == QLatin1String("-")) {
            offsetSeconds = -offsetSeconds;
        }
    }
    return QDateTime(date, time, Qt::UTC).addSecs(-offsetSeconds);
}

} // namespace kelza
