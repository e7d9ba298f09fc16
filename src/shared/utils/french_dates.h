#pragma once

#include <QDate>
#include <QString>

// French names of the calendar, from fixed tables (never the system's locale).
namespace kelza::french_dates {

// "janvier" … "décembre" for 1 to 12.
QString monthName(int month);

// The abbreviated month as French dates write it: "janv.", "févr.", "mars", "avr.", "mai",
// "juin", "juil.", "août", "sept.", "oct.", "nov.", "déc." for 1 to 12.
QString shortMonthName(int month);

// The month of a chart's axis, the abbreviation without its dot: "janv", "févr", "mars", "avr",
// "mai", "juin", "juil", "août", "sept", "oct", "nov", "déc" for 1 to 12.
QString chartMonthLabel(int month);

// "lundi" … "dimanche" for 1 (Monday) to 7.
QString weekdayName(int weekday);

// "mars 2025": the month and the year.
QString monthTitle(const QDate &date);

// "mardi 4 mars": the weekday, the day and the month.
QString dayTitle(const QDate &date);

// The text with its first letter made upper-case ("mars 2025" gives "Mars 2025").
QString capitalised(const QString &text);

} // namespace kelza::french_dates
