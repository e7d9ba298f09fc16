#pragma once

#include "features/admin/data/models/admin_models.h"

#include <QList>
#include <QString>

#include <optional>

// The figures and texts of the administration dashboard, apart from the widgets that show
// them.
namespace kelza::admin_dashboard {

// The fixed colours of the dashboard, by name; the screen reads each one from the theme.
enum class Tone {
    Amber, // #F59E0B
    Green, // #16A34A
    Blue, // #2E90FA
    Violet, // #7C3AED
    Red, // #E53E4D
    Navy, // #0B2540
    Grey, // #5B6B7C
    Success, // #22A559
};

// One count tile: its label, value, hint (none for most), icon, colour and the page it opens.
struct KpiTile
{
    QString label;
    QString value;
    std::optional<QString> hint;
    QString icon;
    Tone tone;
    QString path;

    bool operator==(const KpiTile &) const = default;
};

// The six tiles in order: competitions, teams, venues, users, matches, activities. Numbers
// are written with their digits only.
QList<KpiTile> kpiTiles(const DashboardCounts &counts);

// The window width from which the narrow count strip has three tiles a row.
inline constexpr int kKpiThreeFrom = 560;
// The inner width of a card from which its trailing part stands beside the title.
inline constexpr int kTrailingBesideFrom = 520;

// Tiles per row: 6 on a wide window, else 3 from kKpiThreeFrom, else 2.
int kpiColumns(bool wide, int windowWidth);
// Whether a card's trailing part stands beside its title at this inner width.
bool trailingBeside(int innerWidth);

// The text, or "—" when there is none (an empty text stays empty).
QString orDash(const std::optional<QString> &text);
// The texts that are present and not empty, joined by " · ".
QString joinedByDot(const QList<std::optional<QString>> &parts);

// "mardi 4 mars 2025": the first 10 characters of the text (the whole text when shorter)
// read as a date; "—" when there is none or it does not read.
QString longDate(const std::optional<QString> &text);
// "04/03/1990" from the first 10 characters of a text of at least 10; "—" otherwise.
QString birthDate(const std::optional<QString> &text);
// "Le " and the long date, then " à " and the first 5 characters of a time of 5 or more.
QString activityWhen(const std::optional<QString> &date, const std::optional<QString> &time);
// "{finished} terminée(s), {inProgress} en cours".
QString activitiesSummary(qint64 finished, qint64 inProgress);

// A task's status: `statut` clamped to 0..3 gives the label and the colour; only exactly 2
// is done (checked and struck through).
struct TaskStatus
{
    QString label;
    Tone tone;
    bool done;

    bool operator==(const TaskStatus &) const = default;
};
TaskStatus taskStatus(qint64 statut);
// "À " and the recipient's name; none without a name.
std::optional<QString> recipientBadge(const admin_models::DashboardTask &task);

// The average rounded to the nearest whole number (halves away from zero), then "/100".
QString performerScore(double moyenne);
// "{age} ans", or none.
std::optional<QString> performerAge(const std::optional<qint64> &age);

} // namespace kelza::admin_dashboard
