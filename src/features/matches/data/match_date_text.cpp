/*
 * Reads the API's date and time texts into Qt values and writes them back as API or short French
 * texts. WrittenDateTime::parse is the reader for dates: storedDate and formatDateFr go through it
 * and use only the date it finds. storedTime and formatTimeFr work on bare times instead and split
 * at the colons. formatDateTimeFr joins the results of the two French formatters.
 */
#include "features/matches/data/match_date_text.h"

#include "shared/utils/french_dates.h"

#include <QRegularExpression>
#include <QStringList>
#include <QTimeZone>

namespace kelza {

std::optional<WrittenDateTime> WrittenDateTime::parse(const QString &text)
{
    // Year, month, day; then optionally "T" or a blank and the time (hours, then minutes,
    // seconds and a fraction, colons optional); then optionally "Z" or an offset.
    static const QRegularExpression pattern(QStringLiteral(
        R"(^([+-]?\d{4,6})-(\d{2})-(\d{2})(?:[T ](\d{2})(?::?(\d{2})(?::?(\d{2})(?:[.,](\d{1,9}))?)?)?)?)"
        R"(\s*(?:(Z|z)|([+-])(\d{2})(?::?(\d{2}))?)?$)"));
    const QRegularExpressionMatch match = pattern.match(text);
    if (!match.hasMatch())
        return std::nullopt;
    WrittenDateTime written;
    // The pattern checks only the shape, so "2025-02-30" gets this far; QDate then makes it an
    // invalid date and the text is refused.
    written.date = QDate(match.captured(1).toInt(), match.captured(2).toInt(), match.captured(3).toInt());
    if (!written.date.isValid())
        return std::nullopt;
    // The fraction is cut or filled to three digits: "5" becomes "500", 500 ms, and "123456"
    // becomes "123", 123 ms.
    const int milliseconds = match.captured(7).isEmpty() ? 0 : match.captured(7).left(3).leftJustified(3, u'0').toInt();
    // A group that did not take part is captured as an empty text, which toInt reads as 0.
    // "2025-01-06" therefore gives midnight and "2025-01-06T18" gives 18:00, while an hour of 24
    // is refused below.
    written.time = QTime(match.captured(4).toInt(), match.captured(5).toInt(), match.captured(6).toInt(), milliseconds);
    if (!written.time.isValid())
        return std::nullopt;
    // Z is stored as an offset of 0, which must stay distinct from no offset: instant() reads the
    // latter as local time.
    if (!match.captured(8).isEmpty()) {
        written.offsetSeconds = 0;
    } else if (!match.captured(9).isEmpty()) {
        // "-02:30" gives 2 * 3600 + 30 * 60 = 9000, stored as -9000.
        const int seconds = match.captured(10).toInt() * 3600 + match.captured(11).toInt() * 60;
        written.offsetSeconds = match.captured(9) == u"-" ? -seconds : seconds;
    }
    return written;
}

QDateTime WrittenDateTime::instant() const
{
    // Tests whether an offset is present, not its value, so an offset of 0 still takes this
    // branch.
    if (offsetSeconds)
        return QDateTime(date, time, QTimeZone(*offsetSeconds));
    return QDateTime(date, time);
}

} // namespace kelza

namespace kelza::match_widgets {

QString apiDate(const QDate &date)
{
    const int year = date.year();
    // The sign is taken off before padding and put back in front: year -25 gives "0025", then
    // "-0025".
    const QString digits = QString::number(qAbs(year)).rightJustified(4, u'0');
    return (year < 0 ? QStringLiteral("-") : QString()) + digits + u'-' +
        QString::number(date.month()).rightJustified(2, u'0') + u'-' +
        QString::number(date.day()).rightJustified(2, u'0');
}

QString apiTime(const QTime &time)
{
    return QString::number(time.hour()).rightJustified(2, u'0') + u':' +
        QString::number(time.minute()).rightJustified(2, u'0');
}

std::optional<QDate> storedDate(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return std::nullopt;
    const std::optional<WrittenDateTime> written = WrittenDateTime::parse(*text);
    return written ? std::optional<QDate>(written->date) : std::nullopt;
}

std::optional<QTime> storedTime(const std::optional<QString> &text)
{
    if (!text)
        return std::nullopt;
    const QStringList parts = text->split(QLatin1Char(':'));
    // Parts after the second are ignored, so "14:30:00" gives 14:30.
    if (parts.size() < 2)
        return std::nullopt;
    const QTime time(parts.at(0).trimmed().toInt(), parts.at(1).trimmed().toInt());
    return time.isValid() ? std::optional<QTime>(time) : std::nullopt;
}

QString formatDateFr(const std::optional<QString> &text, bool withDay)
{
    static const QStringList weekdays = {
        QStringLiteral("lun."), QStringLiteral("mar."), QStringLiteral("mer."), QStringLiteral("jeu."),
        QStringLiteral("ven."), QStringLiteral("sam."), QStringLiteral("dim."),
    };
    if (!text || text->isEmpty())
        return QStringLiteral("—");
    const std::optional<WrittenDateTime> written = WrittenDateTime::parse(*text);
    if (!written)
        return *text;
    const QDate &date = written->date;
    QString formatted = QString::number(date.day()) + u' ' + french_dates::shortMonthName(date.month()) + u' ' +
        QString::number(date.year());
    // dayOfWeek() runs from 1 (Monday) to 7 (Sunday) and the list starts at 0: 2025-01-06 is a
    // Monday, 1 - 1 = 0, "lun.". The date is valid here, so the index stays within the list.
    if (withDay)
        formatted.prepend(weekdays.at(date.dayOfWeek() - 1) + u' ');
    return formatted;
}

QString formatTimeFr(const std::optional<QString> &text)
{
    if (!text || text->isEmpty())
        return QString();
    const QStringList parts = text->split(u':');
    if (parts.size() == 1)
        return *text;
    return parts.at(0).rightJustified(2, u'0') + u':' + parts.at(1);
}

QString formatDateTimeFr(const std::optional<QString> &date, const std::optional<QString> &time)
{
    const QString formattedTime = formatTimeFr(time);
    // Only the time decides whether " à " is added; without a date the result still has it, as in
    // "— à 14:30".
    if (formattedTime.isEmpty())
        return formatDateFr(date);
    return formatDateFr(date) + QStringLiteral(" à ") + formattedTime;
}

} // namespace kelza::match_widgets
