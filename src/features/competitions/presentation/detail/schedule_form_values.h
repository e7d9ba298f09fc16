#pragma once

#include "features/competitions/data/models/competition_overview.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

// What the fixture-generation sheet sends, read from its entries.
namespace kelza::schedule_form {

// "Lundi" to "Dimanche", in the week's order.
const QStringList &week();

// The entries of the sheet as the user left them.
struct Entries
{
    QSet<QString> days;
    QTime morning;
    QTime midday;
    QTime evening;
    QString matchesPerWeek;
    QString timesPerDay;
    QDate start;
};

// The entries of a new sheet: Saturday and Sunday, 09:30, 13:30, 16:00, "50", "1" and
// `start`.
Entries defaults(const QDate &start);

// The first day offered: the competition's date_debut, or `today` when it has none or it is
// no date.
QDate startDate(const std::optional<QString> &dateDebut, const QDate &today);

// The request: the days in the week's order whatever the order they were chosen in; the
// numbers as typed (zero and negatives included), 50 and 1 for a text that is no whole
// number.
ScheduleParams params(const Entries &entries);

} // namespace kelza::schedule_form
