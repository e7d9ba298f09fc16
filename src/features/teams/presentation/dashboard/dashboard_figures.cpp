/*
 * Works out the numbers and wording the dashboard shows: axis scales, table totals, layout
 * breakpoints and short French texts. The functions keep no state and touch no widget, so each
 * result depends on the arguments and on the shared football helpers. The scales for results and
 * goals share one rule for their top and label step, while the members' scale has its own.
 */
#include "features/teams/presentation/dashboard/dashboard_figures.h"

#include "shared/utils/football_constants.h"

#include <algorithm>
#include <cmath>

namespace kelza::dashboard_figures {

namespace {

const QString kNotGiven = QStringLiteral("Non renseigné");

AxisScale withLabelStep(qint64 largest)
{
    // One unit of headroom above the largest value. No data gives a top of 2 and a step of 1; a
    // largest value of 9 gives 10 and 2.
    const qint64 maxY = std::max<qint64>(1, largest) + 1;
    return {maxY, labelStep(maxY)};
}

} // namespace

qint64 labelStep(qint64 maxY)
{
    // Above 6 this is a fifth of the top, rounded up in whole numbers, so at most five steps fit:
    // 7 gives 2 and 12 gives 3.
    return maxY > 6 ? (maxY + 4) / 5 : 1;
}

AxisScale resultsScale(const QList<MonthResult> &months)
{
    qint64 largest = 0;
    for (const MonthResult &month : months)
        largest = std::max({largest, month.wins, month.draws, month.defeats});
    return withLabelStep(largest);
}

AxisScale goalsScale(const QList<MonthResult> &months)
{
    qint64 largest = 0;
    for (const MonthResult &month : months)
        largest = std::max(largest, month.goals);
    return withLabelStep(largest);
}

AxisScale membersScale(const CategoryMatrix &matrix)
{
    // Starting at 1 makes the top at least 2, even for an empty matrix. The step stays 1 whatever
    // the size.
    qint64 largest = 1;
    for (const auto &[gender, counts] : matrix) {
        for (const auto &[category, count] : counts)
            largest = std::max(largest, count);
    }
    return {largest + 1, 1};
}

QString goalsLabelAt(const QList<MonthResult> &months, qsizetype index)
{
    // Only even positions get a label, which leaves room between the months. A position outside
    // the list gives an empty text.
    if (index < 0 || index >= months.size() || index % 2 != 0)
        return QString();
    return months.at(index).shortLabel();
}

QString firstWord(const QString &text)
{
    const qsizetype blank = text.indexOf(QLatin1Char(' '));
    return blank < 0 ? text : text.left(blank);
}

QString averageText(double average)
{
    // Whole averages lose their decimals: 3.0 gives "3" and 3.456 gives "3.46".
    if (std::isfinite(average) && average == std::trunc(average))
        return QString::number(average, 'f', 0);
    return QString::number(average, 'f', 2);
}

int tilesPerRow(int width)
{
    // From 900 there are 6 tiles, from 560 to 899 there are 3, and below that 2. twoColumns()
    // switches at the same 900, so keep the two in step.
    if (width >= 900)
        return 6;
    return width >= 560 ? 3 : 2;
}

bool twoColumns(int width)
{
    return width >= 900;
}

CategoryTable categoryTable(const CategoryMatrix &matrix)
{
    CategoryTable table;
    table.columns = football_constants::ageCategories();
    const bool notGiven = std::any_of(matrix.cbegin(), matrix.cend(), [](const auto &gender) {
        return std::any_of(gender.second.cbegin(), gender.second.cend(),
                           [](const auto &entry) { return entry.first == kNotGiven; });
    });
    // The extra column appears only when some gender has an entry under that exact name.
    if (notGiven)
        table.columns.append(kNotGiven);
    table.columnTotals.fill(0, table.columns.size());
    for (const auto &[gender, counts] : matrix) {
        CategoryTable::Row row{gender, QList<qint64>(table.columns.size(), 0), 0};
        for (const auto &[category, count] : counts) {
            // Added before the column is looked up, so a category without a column still counts in
            // the row's total, which may then exceed the sum of its cells.
            row.total += count;
            const qsizetype column = table.columns.indexOf(category);
            if (column >= 0 && row.counts.at(column) == 0)
                row.counts[column] = count;
        }
        for (qsizetype c = 0; c < row.counts.size(); ++c)
            table.columnTotals[c] += row.counts.at(c);
        // Sums the rows' totals and not the columns', so it includes those categories too.
        table.grandTotal += row.total;
        table.rows.append(row);
    }
    return table;
}

QString scoreText(const RecentMatch &match)
{
    // "VS" needs both scores to be absent. With only one known the other counts as 0, so 2 and
    // nothing gives "2 - 0".
    if (!match.homeGoals && !match.awayGoals)
        return QStringLiteral("VS");
    return QString::number(match.homeGoals.value_or(0)) + QStringLiteral(" - ") +
        QString::number(match.awayGoals.value_or(0));
}

QString whenText(const std::optional<QString> &date, const std::optional<QString> &time)
{
    QString text = football_constants::formatDateFr(date);
    // Keeps hours and minutes: "15:30:00" becomes "15:30". A time shorter than five characters is
    // left out.
    if (time && time->size() >= 5)
        text += QStringLiteral(" à ") + time->left(5);
    return text;
}

QString activitiesSubtitle(qint64 finished, qint64 ongoing)
{
    // The plural starts at 2, as French treats 0 as singular: "0 terminée", "2 terminées".
    return QString::number(finished) + QStringLiteral(" terminée") + (finished > 1 ? QStringLiteral("s") : QString()) +
        QStringLiteral(", ") + QString::number(ongoing) + QStringLiteral(" en cours");
}

QString taskDetail(const team_dashboard::DashboardTask &task, const QDateTime &now)
{
    QStringList parts;
    const QString since = football_constants::timeAgo(task.createdAt, now);
    if (!since.isEmpty())
        parts.append(since);
    if (task.ownerName && !task.ownerName->isEmpty())
        parts.append(QStringLiteral("par ") + *task.ownerName);
    // Joining only the parts that exist avoids a stray separator when the age or the owner is
    // missing.
    return parts.join(QStringLiteral(" · "));
}

QString performerScore(double moyenne)
{
    // Halves round away from zero, so 72.5 gives "73/100".
    return QString::number(qint64(std::round(moyenne))) + QStringLiteral("/100");
}

} // namespace kelza::dashboard_figures
