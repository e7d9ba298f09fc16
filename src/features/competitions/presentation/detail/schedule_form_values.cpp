/*
 * Turns the fixture form's raw entries into request parameters and supplies the values a new form
 * starts with. startDate feeds defaults, whose result the form edits, and params reads the edited
 * entries at the end. Day names are plain text shared by all of these, so they must be spelled as
 * week() spells them.
 */
#include "features/competitions/presentation/detail/schedule_form_values.h"

#include "features/matches/data/match_date_text.h"

namespace kelza::schedule_form {

namespace {

// Text that does not parse, or overflows 64 bits, gives the fallback: "12" gives 12, "-2" gives
// -2, "" and "3,5" give the fallback.
qint64 wholeNumberOr(const QString &text, qint64 fallback)
{
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    return ok ? number : fallback;
}

} // namespace

const QStringList &week()
{
    static const QStringList days = {QStringLiteral("Lundi"),   QStringLiteral("Mardi"),    QStringLiteral("Mercredi"),
                                     QStringLiteral("Jeudi"),   QStringLiteral("Vendredi"), QStringLiteral("Samedi"),
                                     QStringLiteral("Dimanche")};
    return days;
}

Entries defaults(const QDate &start)
{
    return {.days = {QStringLiteral("Samedi"), QStringLiteral("Dimanche")},
            .morning = QTime(9, 30),
            .midday = QTime(13, 30),
            .evening = QTime(16, 0),
            .matchesPerWeek = QStringLiteral("50"),
            .timesPerDay = QStringLiteral("1"),
            .start = start};
}

QDate startDate(const std::optional<QString> &dateDebut, const QDate &today)
{
    return match_widgets::storedDate(dateDebut).value_or(today);
}

ScheduleParams params(const Entries &entries)
{
    ScheduleParams params;
    // A QSet has no order, so the loop walks week() instead: {Dimanche, Lundi} becomes Lundi,
    // Dimanche. A name absent from week() is dropped.
    for (const QString &day : week()) {
        if (entries.days.contains(day))
            params.joursOuvrables.append(day);
    }
    params.matin = match_widgets::apiTime(entries.morning);
    params.midi = match_widgets::apiTime(entries.midday);
    params.soir = match_widgets::apiTime(entries.evening);
    params.matchsSemaine = wholeNumberOr(entries.matchesPerWeek, 50);
    params.foisJour = wholeNumberOr(entries.timesPerDay, 1);
    params.dateDebut = match_widgets::apiDate(entries.start);
    return params;
}

} // namespace kelza::schedule_form
