#include "shared/utils/french_dates.h"

#include <array>

namespace kelza::french_dates {

namespace {

template<std::size_t N>
QString entry(const std::array<const char16_t *, N> &table, int number)
{
    if (number < 1 || std::size_t(number) > N)
        return QString();
    return QString::fromUtf16(table.at(std::size_t(number - 1)));
}

} // namespace

QString monthName(int month)
{
    static const std::array<const char16_t *, 12> months{u"janvier",   u"février", u"mars",     u"avril",
                                                         u"mai",       u"juin",    u"juillet",  u"août",
                                                         u"septembre", u"octobre", u"novembre", u"décembre"};
    return entry(months, month);
}

QString shortMonthName(int month)
{
    static const std::array<const char16_t *, 12> months{u"janv.", u"févr.", u"mars",  u"avr.", u"mai",  u"juin",
                                                         u"juil.", u"août",  u"sept.", u"oct.", u"nov.", u"déc."};
    return entry(months, month);
}

QString chartMonthLabel(int month)
{
    return shortMonthName(month).remove(u'.');
}

QString weekdayName(int weekday)
{
    static const std::array<const char16_t *, 7> weekdays{u"lundi",    u"mardi",  u"mercredi", u"jeudi",
                                                          u"vendredi", u"samedi", u"dimanche"};
    return entry(weekdays, weekday);
}

QString monthTitle(const QDate &date)
{
    return monthName(date.month()) + u' ' + QString::number(date.year());
}

QString dayTitle(const QDate &date)
{
    return weekdayName(date.dayOfWeek()) + u' ' + QString::number(date.day()) + u' ' + monthName(date.month());
}

QString capitalised(const QString &text)
{
    if (text.isEmpty())
        return text;
    return text.left(1).toUpper() + text.mid(1);
}

} // namespace kelza::french_dates
