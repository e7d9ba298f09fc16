/*
 * Lays out player rankings as a read-only table that can scroll sideways inside a card.
 * rankingTable describes the columns, pairs each ranking with its place, loads the pairs into a
 * model and wraps the resulting table for the card. The rows keep the order of the list they came
 * from.
 */
#include "features/matches/presentation/match_detail/match_ranking_table.h"

#include "platform/ui/data_table.h"
#include "platform/ui/sideways_scroll.h"
#include "shared/widgets/table_cells.h"

namespace kelza {

namespace {

// A row of the table: the ranking and its place in the list.
struct PlacedRank
{
    // Counted from 1 and taken from the position in the list, so two players with equal counts
    // still get different places.
    int place = 0;
    MatchPlayerRank rank;
};

using Column = ui::TableColumn<PlacedRank>;

constexpr int kAvatarSize = 28;

// The pointer to member picks which count is printed, so one function serves goals, assists and
// both kinds of card. The lambda captures it by value because it outlives this call.
Column countColumn(const QString &title, qint64 MatchPlayerRank::*value)
{
    return {.title = title, .kind = ui::CellKind::Number, .width = 84, .text = [value](const PlacedRank &row) {
                return QString::number(row.rank.*value);
            }};
}

QWidget *rankingTable(const QList<MatchPlayerRank> &rankings)
{
    Column place{.title = QStringLiteral("#"), .width = 48, .text = [](const PlacedRank &row) {
                     return QString::number(row.place);
                 }};
    Column player = avatarColumn<PlacedRank>(
        QStringLiteral("Joueur"), [](const PlacedRank &row) { return row.rank.name; },
        [](const PlacedRank &row) { return row.rank.avatar; });
    player.stretch = 2;
    player.avatarSize = kAvatarSize;
    Column team = avatarColumn<PlacedRank>(
        QStringLiteral("Équipe"), [](const PlacedRank &row) { return row.rank.teamName; },
        [](const PlacedRank &row) { return row.rank.teamLogo; });
    team.stretch = 2;
    team.avatarSize = kAvatarSize;
    team.roundedAvatar = true;

    auto *model = new ui::RecordTableModel<PlacedRank>({place, player, team,
                                                        countColumn(QStringLiteral("Buts"), &MatchPlayerRank::buts),
                                                        countColumn(QStringLiteral("Passes"), &MatchPlayerRank::passes),
                                                        countColumn(QStringLiteral("CJ"), &MatchPlayerRank::CJ),
                                                        countColumn(QStringLiteral("CR"), &MatchPlayerRank::CR)});
    QList<PlacedRank> rows;
    // Index 0 becomes place 1, index 1 place 2, and so on; an empty list leaves the table without
    // rows.
    for (qsizetype i = 0; i < rankings.size(); ++i)
        rows.append({int(i) + 1, rankings.at(i)});
    model->setRows(rows);

    auto *table = new ui::DataTable(model);
    // The model is created without a parent; this ties its life to the table that reads it.
    model->setParent(table);
    table->setObjectName(QStringLiteral("rankingTable"));
    // Below this width the table stops shrinking, which leaves the sideways scroll something to
    // move.
    table->setMinimumWidth(MatchRankingTable::kMinWidth);
    return new ui::SidewaysScroll(table);
}

} // namespace

// rankingTable runs before the base class is constructed, so it has to stay a free function that
// touches no member of the card.
MatchRankingTable::MatchRankingTable(const QList<MatchPlayerRank> &rankings, QWidget *parent)
    : SurfaceCard(rankingTable(rankings), {0, 0, 0, 0}, {}, parent)
{ }

} // namespace kelza
