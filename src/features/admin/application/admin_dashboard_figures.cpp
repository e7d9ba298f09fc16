/*
 * Turns the dashboard's raw counts, dates, codes and averages into French texts, tile data and
 * small layout choices. The functions keep no changing state and can be called in any order. Dates
 * go through readDate, which longDate and birthDate share, and activityWhen builds on longDate.
 * Missing input takes one of two forms: functions that fill a fixed place return the dash, while
 * those for an optional element return no value, so the caller can leave the element out.
 */
#include "features/admin/application/admin_dashboard_figures.h"

#include "shared/paths/activities_paths.h"
#include "shared/paths/admin_paths.h"
#include "shared/utils/french_dates.h"

#include <QDate>

#include <algorithm>
#include <cmath>

namespace kelza::admin_dashboard {

namespace {

const QString kDash = QStringLiteral("—");
constexpr int kWideKpiColumns = 6;
// An ISO date such as "2025-03-04" has 10 characters, so cutting there drops a time that follows
// it, as in "2025-03-04T18:30:00".
constexpr qsizetype kDateLength = 10;
constexpr qsizetype kTimeLength = 5;

// Folds unreadable text and impossible days, such as 2025-02-30, into one empty result, so callers
// test a single condition.
std::optional<QDate> readDate(const QString &text)
{
    const QDate date = QDate::fromString(text, Qt::ISODate);
    return date.isValid() ? std::optional(date) : std::nullopt;
}

} // namespace

QList<KpiTile> kpiTiles(const DashboardCounts &c)
{
    const auto digits = [](qint64 n) { return QString::number(n); };
    // The entries are filled by position, so they must follow the field order of KpiTile; label
    // and value are both strings, and swapping them would still compile. A zero count keeps its
    // hint, as in "+0 ce mois-ci".
    return {
        {QStringLiteral("Compétitions"), digits(c.competitions), std::nullopt, QStringLiteral("emoji_events_outlined"),
         Tone::Amber, admin_paths::competitions()},
        {QStringLiteral("Équipes"), digits(c.teams), std::nullopt, QStringLiteral("groups_outlined"), Tone::Green,
         admin_paths::teams()},
        {QStringLiteral("Terrains"), digits(c.fields), std::nullopt, QStringLiteral("stadium_outlined"), Tone::Blue,
         admin_paths::fields()},
        {QStringLiteral("Utilisateurs"), digits(c.users),
         QStringLiteral("+") + digits(c.newUsersThisMonth) + QStringLiteral(" ce mois-ci"),
         QStringLiteral("people_outline"), Tone::Violet, admin_paths::users()},
        {QStringLiteral("Matchs"), digits(c.matches),
         digits(c.matchesPlayed) + QStringLiteral(" joués · ") + digits(c.matchesToday) +
             QStringLiteral(" aujourd'hui"),
         QStringLiteral("sports_soccer_outlined"), Tone::Red, activities_paths::calendar()},
        {QStringLiteral("Activités"), digits(c.activities), std::nullopt, QStringLiteral("event_note_outlined"),
         Tone::Navy, activities_paths::list()},
    };
}

int kpiColumns(bool wide, int windowWidth)
{
    if (wide)
        return kWideKpiColumns;
    // The limit itself belongs to the larger layout: 559 gives 2 columns and 560 gives 3.
    return windowWidth >= kKpiThreeFrom ? 3 : 2;
}

bool trailingBeside(int innerWidth)
{
    return innerWidth >= kTrailingBesideFrom;
}

QString orDash(const std::optional<QString> &text)
{
    return text ? *text : kDash;
}

QString joinedByDot(const QList<std::optional<QString>> &parts)
{
    QStringList present;
    for (const std::optional<QString> &part : parts) {
        // Empty parts are dropped before joining so that no separator is doubled or left at an
        // end: "A", none, "" and "B" give "A · B".
        if (part && !part->isEmpty())
            present.append(*part);
    }
    return present.join(QStringLiteral(" · "));
}

QString longDate(const std::optional<QString> &text)
{
    if (!text)
        return kDash;
    const std::optional<QDate> date = readDate(text->left(kDateLength));
    if (!date)
        return kDash;
    // The four texts are substituted in one call, so a percent sign inside one of them is not
    // taken for a placeholder. dayOfWeek() runs from 1 for Monday to 7 for Sunday, so 4 March 2025
    // passes 2.
    return QStringLiteral("%1 %2 %3 %4")
        .arg(french_dates::weekdayName(date->dayOfWeek()), QString::number(date->day()),
             french_dates::monthName(date->month()), QString::number(date->year()));
}

QString birthDate(const std::optional<QString> &text)
{
    if (!text || text->size() < kDateLength)
        return kDash;
    const std::optional<QDate> date = readDate(text->left(kDateLength));
    return date ? date->toString(QStringLiteral("dd/MM/yyyy")) : kDash;
}

QString activityWhen(const std::optional<QString> &date, const std::optional<QString> &time)
{
    // An unreadable date does not suppress the time: the result can be "Le — à 18:30".
    QString when = QStringLiteral("Le ") + longDate(date);
    // The time is cut, not parsed: "18:30:00" becomes "18:30", and a text shorter than 5
    // characters is left out.
    if (time && time->size() >= kTimeLength)
        when += QStringLiteral(" à ") + time->left(kTimeLength);
    return when;
}

QString activitiesSummary(qint64 finished, qint64 inProgress)
{
    return QString::number(finished) + QStringLiteral(" terminée(s), ") + QString::number(inProgress) +
        QStringLiteral(" en cours");
}

TaskStatus taskStatus(qint64 statut)
{
    static const std::pair<QString, Tone> statuses[] = {
        {QStringLiteral("En attente"), Tone::Grey},
        {QStringLiteral("Pigée"), Tone::Green},
        {QStringLiteral("Effectuée"), Tone::Success},
        {QStringLiteral("Annulée"), Tone::Red},
    };
    // Clamping keeps the index inside the four entries: -3 reads "En attente" and 9 reads
    // "Annulée". A new status needs both a table row and a higher upper bound.
    const auto &[label, tone] = statuses[std::clamp<qint64>(statut, 0, 3)];
    return {label, tone, statut == 2};
}

std::optional<QString> recipientBadge(const admin_models::DashboardTask &task)
{
    const QString name = task.recipient();
    if (name.isEmpty())
        return std::nullopt;
    return QStringLiteral("À ") + name;
}

QString performerScore(double moyenne)
{
    // Written from the rounded real: a huge average is no integer to cast.
    const double rounded = std::isfinite(moyenne) ? std::round(moyenne) : 0.0;
    // The comparison with zero also catches negative zero: -0.3 rounds to -0.0, which would
    // otherwise print as "-0". The score is not limited to 100, so 72.5 gives "73/100" and 130
    // gives "130/100".
    return QString::number(rounded == 0.0 ? 0.0 : rounded, 'f', 0) + QStringLiteral("/100");
}

std::optional<QString> performerAge(const std::optional<qint64> &age)
{
    if (!age)
        return std::nullopt;
    return QString::number(*age) + QStringLiteral(" ans");
}

} // namespace kelza::admin_dashboard
