/*
 * Turns matches and activities into one list of display-ready events. buildEvents() converts each
 * record with matchEvent() or activityEvent(), which give nothing when the record has no readable
 * day, then sorts the result by day and time. The texts, the fallback names and the route are
 * settled here, so the views need not look at the records again.
 */
#include "features/calendar/presentation/calendar_events.h"

#include "shared/paths/activities_paths.h"
#include "shared/paths/matches_paths.h"

#include <QRegularExpression>
#include <QStringList>

#include <algorithm>

namespace kelza::calendar {

namespace {

constexpr qsizetype kWordLimit = 20;

// The number written by `count` ASCII digits of `text` from `from`; -1 when one is no digit.
int digitsAt(QStringView text, qsizetype from, qsizetype count)
{
    // The range must lie inside the text, since sliced() does not check it; dayOf() makes sure of
    // 10 characters first. "2024" builds up as 2, 20, 202, 2024. As no sign is accepted, -1 cannot
    // be a real value.
    int value = 0;
    for (const QChar c : text.sliced(from, count)) {
        if (c < u'0' || c > u'9')
            return -1;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

// The day of a record's date text: its first 10 characters as "yyyy-MM-dd" (read by hand: a
// month of records is read at each answer).
std::optional<QDate> dayOf(const std::optional<QString> &text)
{
    // The length test must come first, as it makes the at() calls valid. Text after the tenth
    // character is ignored, so "2024-05-03T18:00" gives 3 May 2024.
    if (!text || text->size() < 10 || text->at(4) != u'-' || text->at(7) != u'-')
        return std::nullopt;
    const QStringView head(*text);
    const int year = digitsAt(head, 0, 4);
    const int month = digitsAt(head, 5, 2);
    const int dayOfMonth = digitsAt(head, 8, 2);
    if (year < 0 || month < 0 || dayOfMonth < 0)
        return std::nullopt;
    // Digits alone are not enough: "2023-02-30" passes the tests above and is refused here.
    const QDate day(year, month, dayOfMonth);
    return day.isValid() ? std::optional<QDate>(day) : std::nullopt;
}

// The first five characters of a time text, "" when it is shorter.
QString timeOf(const std::optional<QString> &text)
{
    // "20:45:00" gives "20:45", while "9:30" has only four characters and gives "".
    return text && text->size() >= 5 ? text->left(5) : QString();
}

QString eventTeamName(const std::optional<MatchTeamRef> &team, qint64 teamId)
{
    // When the team itself is absent, its id stands in for the name, as in "Équipe #12".
    return team ? team->nom : QStringLiteral("Équipe #%1").arg(teamId);
}

QString matchDetail(const MatchGame &match)
{
    QStringList parts;
    if (match.categorie)
        parts.append(QStringLiteral("catégorie ") + *match.categorie);
    if (match.genre)
        parts.append(QStringLiteral("genre ") + *match.genre);
    // With one part there is no separator, and with none the result is "".
    return parts.join(QStringLiteral(" · "));
}

std::optional<CalEvent> matchEvent(const MatchGame &match)
{
    const std::optional<QDate> day = dayOf(match.dateDebut);
    if (!day)
        return std::nullopt;
    CalEvent event;
    event.date = *day;
    event.isMatch = true;
    event.recordId = match.id;
    event.title = eventTeamName(match.homeTeam, match.idEquipeDomicile) + QStringLiteral(" - ") +
        eventTeamName(match.awayTeam, match.idEquipeExterieur);
    // A competition with an empty name is treated like no competition.
    event.subtitle = match.competition && !match.competition->nom.isEmpty()
        ? QStringLiteral("Compétition de ") + match.competition->nom
        : QStringLiteral("Match amical");
    event.detail = matchDetail(match);
    event.time = timeOf(match.heureDebut);
    event.status = match.statut;
    // Only the home team's logo is used; the away team's is not a fallback.
    event.imageUrl = match.homeTeam ? match.homeTeam->logo : std::nullopt;
    event.route = matches_paths::match(match.id);
    return event;
}

std::optional<CalEvent> activityEvent(const Activity &activity)
{
    const std::optional<QDate> day = dayOf(activity.date);
    if (!day)
        return std::nullopt;
    CalEvent event;
    event.date = *day;
    // isMatch keeps its default of false, which keeps the keys apart: activity 7 gets key 15,
    // match 7 gets 14.
    event.recordId = activity.id;
    event.title = activity.titre;
    event.subtitle = activity.team ? QStringLiteral("Activité · ") + activity.team->nom : QStringLiteral("Activité");
    event.detail = truncateWords(activity.contenu);
    event.time = timeOf(activity.heure);
    event.status = activity.statut;
    event.imageUrl = activity.team ? activity.team->logo : std::nullopt;
    event.route = activities_paths::activity(activity.id);
    return event;
}

} // namespace

QList<CalEvent> buildEvents(const CalendarData &data)
{
    QList<CalEvent> events;
    for (const MatchGame &match : data.matches) {
        if (std::optional<CalEvent> event = matchEvent(match))
            events.append(std::move(*event));
    }
    for (const Activity &activity : data.activities) {
        if (std::optional<CalEvent> event = activityEvent(activity))
            events.append(std::move(*event));
    }
    // Times compare as text, which follows the clock only while hours have two digits: "" <
    // "09:00" < "18:30". The sort is stable, so at the same day and time matches stay before
    // activities, each in the order received.
    std::stable_sort(events.begin(), events.end(), [](const CalEvent &a, const CalEvent &b) {
        return a.date != b.date ? a.date < b.date : a.time < b.time;
    });
    return events;
}

QString truncateWords(const std::optional<QString> &text)
{
    if (!text)
        return QString();
    // Compiled once and shared by later calls. The Unicode option lets \s match blanks beyond
    // ASCII, such as the no-break space.
    static const QRegularExpression blanks(QStringLiteral("\\s+"), QRegularExpression::UseUnicodePropertiesOption);
    const QStringList words = text->trimmed().split(blanks, Qt::SkipEmptyParts);
    // Exactly 20 words come back whole, without "…"; the 21st is what causes the cut. Line breaks
    // become single blanks in both cases.
    if (words.size() <= kWordLimit)
        return words.join(u' ');
    return words.mid(0, kWordLimit).join(u' ') + QStringLiteral("…");
}

} // namespace kelza::calendar
