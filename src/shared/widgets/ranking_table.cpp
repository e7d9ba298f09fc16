#include "shared/widgets/ranking_table.h"

#include "platform/ui/data_table.h"
#include "platform/ui/sideways_scroll.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/table_cells.h"

namespace kelza {

namespace {

// A row of the table: the ranking and its place in the list.
struct PlacedRank
{
    int place = 0;
    RankedPlayer rank;
};

using Column = ui::TableColumn<PlacedRank>;

constexpr int kRankingAvatarSize = AppAvatarSize::sm;

Column countColumn(const QString &title, int width, qint64 RankedPlayer::*value)
{
    return {.title = title, .kind = ui::CellKind::Number, .width = width, .text = [value](const PlacedRank &row) {
                return QString::number(row.rank.*value);
            }};
}

QWidget *rankingTable(media::NetworkImageLoader *loader, const QList<RankedPlayer> &rankings,
                      const RankingHeadings &headings)
{
    Column place{.title = headings.place, .width = headings.placeWidth, .text = [](const PlacedRank &row) {
                     return QString::number(row.place);
                 }};
    Column player = avatarColumn<PlacedRank>(
        headings.player, [](const PlacedRank &row) { return row.rank.name; },
        [](const PlacedRank &row) { return row.rank.avatar; });
    player.stretch = 2;
    player.avatarSize = kRankingAvatarSize;
    Column team = avatarColumn<PlacedRank>(
        headings.team, [](const PlacedRank &row) { return row.rank.teamName; },
        [](const PlacedRank &row) { return row.rank.teamLogo; });
    team.stretch = 2;
    team.avatarSize = kRankingAvatarSize;
    team.roundedAvatar = true;

    const int width = headings.countWidth;
    auto *model = new ui::RecordTableModel<PlacedRank>({place, player, team,
                                                        countColumn(headings.goals, width, &RankedPlayer::buts),
                                                        countColumn(headings.assists, width, &RankedPlayer::passes),
                                                        countColumn(headings.yellowCards, width, &RankedPlayer::CJ),
                                                        countColumn(headings.redCards, width, &RankedPlayer::CR)});
    QList<PlacedRank> rows;
    for (qsizetype i = 0; i < rankings.size(); ++i)
        rows.append({int(i) + 1, rankings.at(i)});
    model->setRows(rows);

    auto *table = new ui::DataTable(model);
    model->setParent(table);
    table->setImageLoader(loader);
    table->setObjectName(QStringLiteral("rankingTable"));
    table->setMinimumWidth(headings.minWidth);
    return new ui::SidewaysScroll(table);
}

} // namespace

RankingTable::RankingTable(media::NetworkImageLoader *loader, const QList<RankedPlayer> &rankings,
                           const RankingHeadings &headings, QWidget *parent)
    : SurfaceCard(rankingTable(loader, rankings, headings), {0, 0, 0, 0}, {}, parent)
{ }

} // namespace kelza
