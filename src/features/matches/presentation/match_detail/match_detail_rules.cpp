#include "features/matches/presentation/match_detail/match_detail_rules.h"

#include <QStringList>

namespace kelza::match_detail {

namespace {

qint64 countOf(const QMap<QString, qint64> &stats, const QString &label)
{
    return stats.value(label, 0);
}

QColor eventSuccess(const ui::ThemeData &theme)
{
    return theme.status.success;
}

QColor eventInfo(const ui::ThemeData &theme)
{
    return theme.status.info;
}

QColor eventWarning(const ui::ThemeData &theme)
{
    return theme.status.warning;
}

QColor eventDanger(const ui::ThemeData &theme)
{
    return theme.status.danger;
}

QColor eventAccent(const ui::ThemeData &theme)
{
    return theme.status.accent;
}

QColor eventInk(const ui::ThemeData &theme)
{
    return theme.status.ink;
}

QColor eventInkSoft(const ui::ThemeData &theme)
{
    return theme.status.inkSoft;
}

QColor eventSecondary(const ui::ThemeData &theme)
{
    return theme.textTheme.bodyMedium.color;
}

} // namespace

bool canAnnounce(const MatchGame &match, const Viewer &viewer)
{
    return match.canOperate(viewer.uid()) || viewer.isAdmin;
}

ActionButtons actionButtons(const MatchGame &match, const Viewer &viewer)
{
    const bool runs = canAnnounce(match, viewer);
    return {.follow = viewer.signedIn(),
            .announce = runs && match.statut != 3,
            .media = runs,
            .edit = viewer.signedIn() && viewer.uid() == match.idUtilisateur && match.statut == 0};
}

QString scoreText(const MatchGame &match)
{
    if (match.statut == 0)
        return QStringLiteral("VS");
    return QStringLiteral("%1 - %2").arg(match.homeGoals()).arg(match.awayGoals());
}

QList<StatLine> statLines(const MatchOverview &overview)
{
    const auto line = [&overview](const QString &label, const QStringList &types) {
        StatLine stat{label};
        for (const QString &type : types) {
            stat.home += double(countOf(overview.homeStats, type));
            stat.away += double(countOf(overview.awayStats, type));
        }
        return stat;
    };
    const QString onTarget = QStringLiteral("Tirs Cadrés");
    const QString offTarget = QStringLiteral("Tirs non Cadrés");
    return {
        {QStringLiteral("Buts"), double(overview.match.homeGoals()), double(overview.match.awayGoals())},
        line(QStringLiteral("Tirs"), {onTarget, offTarget}),
        line(QStringLiteral("Pénalty"), {QStringLiteral("Tirs au But")}),
        line(QStringLiteral("Tirs cadrés"), {onTarget}),
        line(QStringLiteral("Tirs non cadrés"), {offTarget}),
        line(QStringLiteral("Coups francs"), {QStringLiteral("Coups Francs")}),
        line(QStringLiteral("Corners"), {QStringLiteral("Corners")}),
        line(QStringLiteral("Cartons jaunes"), {QStringLiteral("Cartons Jaunes")}),
        line(QStringLiteral("Cartons rouges"), {QStringLiteral("Cartons Rouges")}),
        {QStringLiteral("Possession"), overview.homePossession, overview.awayPossession, true},
    };
}

QString joinedNames(const std::optional<QString> &first, const std::optional<QString> &second)
{
    QStringList names;
    for (const std::optional<QString> &name : {first, second}) {
        if (name)
            names.append(*name);
    }
    return names.join(QStringLiteral(" et "));
}

EventStyle eventStyle(const QString &label)
{
    static const QStringList passes = {QStringLiteral("Passes Décisives"), QStringLiteral("Passes Réussies"),
                                       QStringLiteral("Passes Longues Réussies"),
                                       QStringLiteral("Passes Courtes Réussies")};
    static const QStringList starts = {QStringLiteral("Debut de match"), QStringLiteral("Début de match"),
                                       QStringLiteral("Reprise de match")};
    if (label == u"Buts Marqués")
        return {&eventSuccess, QStringLiteral("sports_soccer")};
    if (passes.contains(label))
        return {&eventSuccess, QStringLiteral("swap_horiz")};
    if (label == u"Coups Francs")
        return {&eventInfo, QStringLiteral("flag_outlined")};
    if (label == u"Tirs au But")
        return {&eventInk, QStringLiteral("gps_fixed")};
    if (label == u"Tirs Cadrés")
        return {&eventSuccess, QStringLiteral("gps_fixed")};
    if (label == u"Tirs non Cadrés")
        return {&eventDanger, QStringLiteral("block")};
    if (label == u"Corners")
        return {&eventInkSoft, QStringLiteral("outlined_flag")};
    if (label == u"Fautes Comises")
        return {&eventDanger, QStringLiteral("warning")};
    if (label == u"Cartons Jaunes")
        return {&eventWarning, QStringLiteral("style")};
    if (label == u"Cartons Rouges")
        return {&eventDanger, QStringLiteral("style")};
    if (starts.contains(label))
        return {&eventAccent, QStringLiteral("play_circle")};
    if (label == u"Pause")
        return {&eventWarning, QStringLiteral("pause_circle")};
    if (label == u"Fin de match")
        return {&eventDanger, QStringLiteral("stop_circle")};
    return {&eventSecondary, QStringLiteral("bolt")};
}

QString playerSubtitle(const SelectedPlayer &player)
{
    QStringList parts;
    if (player.poste)
        parts.append(*player.poste);
    if (player.age)
        parts.append(QStringLiteral("%1 ans").arg(*player.age));
    return parts.join(QStringLiteral(" | "));
}

QList<SelectedPlayer> withStatut(QList<SelectedPlayer> players, qint64 playerId, qint64 statut)
{
    for (SelectedPlayer &player : players) {
        if (player.id == playerId)
            player.statut = statut;
    }
    return players;
}

} // namespace kelza::match_detail
