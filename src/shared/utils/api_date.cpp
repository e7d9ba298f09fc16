#include "shared/utils/api_date.h"

#include <QRegularExpression>
#include <QTimeZone>

namespace kelza {
namespace {

const QRegularExpression &isoDatePattern()
{
    static const QRegularExpression pattern(
        QRegularExpression::anchoredPattern(QStringLiteral(R"((\d{4})-(\d{2})-(\d{2}))"
                                                           R"((?:[T ](\d{2}):(\d{2})(?::(\d{2})(?:[.,](\d+))?)?)"
                                                           R"((Z|([+-])(\d{2})(?::?(\d{2}))?)?)?)")));
    return pattern;
}

int capturedNumber(const QRegularExpressionMatch &match, int group)
{
    return match.captured(group).toInt();
}

// Milliseconds from the fraction digits: "5" is 500, "123456" is 123.
int fractionMillis(const QString &digits)
{
    return digits.isEmpty() ? 0 : digits.left(3).leftJustified(3, u'0').toInt();
}

} // namespace

std::optional<QDateTime> parseApiDate(const QString &text)
{
    if (text.isEmpty())
        return std::nullopt;
    const QRegularExpressionMatch match = isoDatePattern().match(text);
    if (!match.hasMatch())
        return std::nullopt;

    const QDate date(capturedNumber(match, 1), capturedNumber(match, 2), capturedNumber(match, 3));
    const QTime time(capturedNumber(match, 4), capturedNumber(match, 5), capturedNumber(match, 6),
                     fractionMillis(match.captured(7)));
    if (!date.isValid() || !time.isValid())
        return std::nullopt;

    if (match.captured(8).isEmpty())
        return QDateTime(date, time, Qt::LocalTime);

    int offsetSeconds = 0;
    if (match.captured(8) != u"Z") {
        const int minutes = capturedNumber(match, 10) * 60 + capturedNumber(match, 11);
        offsetSeconds = minutes * 60 * (match.captured(9) == u"-" ? -1 : 1);
    }
    const QTimeZone zone(offsetSeconds);
    if (!zone.isValid())
        return std::nullopt;
    return QDateTime(date, time, zone).toLocalTime();
}

} // namespace kelza
