#pragma once

// Leaderboard lines to show, and what the highlight cards and the table of a leaderboard show.

#include "platform/ui/data_table.h"
#include "shared/models/ranked_player.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/surface_card.h"
#include "support/widget_queries.h"

#include <QLabel>
#include <QString>
#include <QStringList>
#include <QWidget>

#include <concepts>

namespace kelza::test {

// A line of a match's or a competition's leaderboard; players whose name starts with K play
// for "AS Lagune", the others for "FC Plateau".
template<std::derived_from<RankedPlayer> Rank>
Rank rankLine(const QString &name, qint64 buts, qint64 passes, qint64 cj, qint64 cr)
{
    Rank row;
    row.name = name;
    row.teamName = name.startsWith(u'K') ? QStringLiteral("AS Lagune") : QStringLiteral("FC Plateau");
    row.buts = buts;
    row.passes = passes;
    row.CJ = cj;
    row.CR = cr;
    return row;
}

// The name and the value line of one highlight card ("" without a value line), and whether
// it shows an avatar.
struct ShownHighlight
{
    QString player;
    QString value;
    bool avatar = false;
};

// The highlight card titled `title` under `parent`; "no card" unless there is exactly one.
inline ShownHighlight shownHighlight(const QWidget &parent, const QString &title)
{
    const QList<SurfaceCard *> cards = shown<SurfaceCard>(parent, title);
    if (cards.size() != 1)
        return {QStringLiteral("no card"), {}, false};
    const QList<ElidedLabel *> values = shown<ElidedLabel>(*cards.first(), QStringLiteral("highlightValue"));
    return {shown<ElidedLabel>(*cards.first(), QStringLiteral("highlightPlayer")).value(0)->fullText(),
            values.isEmpty() ? QString() : values.first()->fullText(), !shown<AppAvatar>(*cards.first()).isEmpty()};
}

// The column titles of a table.
inline QStringList tableHeaders(const ui::DataTable &table)
{
    QStringList headers;
    for (int column = 0; column < table.model()->columnCount(); ++column)
        headers.append(table.model()->headerData(column, Qt::Horizontal).toString());
    return headers;
}

// The cells of a table row as shown.
inline QStringList tableRow(const ui::DataTable &table, int row)
{
    QStringList cells;
    for (int column = 0; column < table.model()->columnCount(); ++column)
        cells.append(table.shownText(row, column));
    return cells;
}

// Whether `tab` shows "Pas encore de classement" alone: no highlight card, no table.
inline bool showsNoLeaderboard(const QWidget &tab)
{
    QStringList texts;
    for (const QLabel *label : shown<QLabel>(tab))
        texts.append(label->text());
    return texts.contains(QStringLiteral("Pas encore de classement")) &&
        texts.contains(QStringLiteral("Aucun but, passe ou carton enregistré.")) && shown<SurfaceCard>(tab).isEmpty() &&
        shown<ui::DataTable>(tab).isEmpty();
}

} // namespace kelza::test
