#include "core/database/iso_date_time.h"

#include <QRegularExpression>

#include <algorithm>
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

// A code unit of either form of text: a byte of UTF-8 outside ASCII is never taken for
// one of the ASCII characters a time is written with.
char16_t unitOf(QChar c)
{
    return c.unicode();
}
char16_t unitOf(char8_t c)
{
    return c;
}

// The value of the ASCII digits text[from, from + count); -1 when one is not a digit.
template<typename View>
int digitsAt(View text, qsizetype from, qsizetype count)
{
    int value = 0;
    for (qsizetype i = from; i < from + count; ++i) {
        const char16_t c = unitOf(text[i]);
        if (c < u'0' || c > u'9') {
            return -1;
        }
        value = value * 10 + (c - u'0');
    }
    return value;
}

// The shape every server time has, "2024-03-05T14:07:09Z" with or without a fraction
// ("2024-03-05T14:07:09.120456Z"), read without the pattern: the same result, at a
// fraction of the cost for a page of records. None for any other text, even one the
// pattern reads.
template<typename View>
std::optional<QDateTime> parseServerTime(View text)
{
    const auto at = [&](qsizetype i) { return unitOf(text[i]); };
    if (text.size() < 20 || at(text.size() - 1) != u'Z' || at(4) != u'-' || at(7) != u'-' || at(10) != u'T' ||
        at(13) != u':' || at(16) != u':') {
        return std::nullopt;
    }
    int milliseconds = 0;
    if (text.size() > 20) {
        const qsizetype digits = text.size() - 21;
        if (at(19) != u'.' || digits < 1) {
            return std::nullopt;
        }
        for (qsizetype i = 20; i < 20 + digits; ++i) {
            if (at(i) < u'0' || at(i) > u'9') {
                return std::nullopt;
            }
        }
        // Beyond milliseconds the digits are dropped; fewer are filled with zeros.
        milliseconds = digitsAt(text, 20, std::min<qsizetype>(digits, 3)) * (digits >= 3 ? 1 : digits == 2 ? 10 : 100);
    }
    const int fields[] = {digitsAt(text, 0, 4),  digitsAt(text, 5, 2),  digitsAt(text, 8, 2),
                          digitsAt(text, 11, 2), digitsAt(text, 14, 2), digitsAt(text, 17, 2)};
    for (const int field : fields) {
        if (field < 0) {
            return std::nullopt;
        }
    }
    const QDate date(fields[0], fields[1], fields[2]);
    const QTime time(fields[3], fields[4], fields[5], milliseconds);
    if (!date.isValid() || !time.isValid()) {
        return std::nullopt;
    }
    return QDateTime(date, time, Qt::UTC);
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
    if (std::optional<QDateTime> serverTime = parseServerTime(text)) {
        return serverTime;
    }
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

std::optional<QDateTime> parseIsoDateTime(QUtf8StringView text)
{
    if (std::optional<QDateTime> serverTime = parseServerTime(text)) {
        return serverTime;
    }
    return parseIsoDateTime(QString::fromUtf8(text.data(), text.size()));
}

} // namespace kelza
