#include "shared/widgets/match_status_badge.h"

#include "shared/widgets/match_palette.h"

namespace kelza {

namespace {

struct StatusLook
{
    QString label;
    StatusBadge::ColorRole color;
};

StatusLook lookOf(qint64 statut)
{
    switch (statut) {
    case 1:
        return {QStringLiteral("EN DIRECT"), match_palette::live};
    case 2:
        return {QStringLiteral("Annulé"), match_palette::cancelled};
    case 3:
        return {QStringLiteral("Terminé"), match_palette::finished};
    default:
        return {QStringLiteral("À venir"), match_palette::toCome};
    }
}

} // namespace

MatchStatusBadge::MatchStatusBadge(qint64 statut, QWidget *parent)
    : StatusBadge(lookOf(statut).label, lookOf(statut).color, statut == 1 ? QStringLiteral("circle") : QString(),
                  statut == 1, parent)
{ }

} // namespace kelza
