/*
 * Turns a fixed list of seeds into subscription plan records, drawing a banner first for those
 * that ask for one. A seed's position decides its colour and file name, so reordering the list
 * changes both.
 */
#include "demo_plans.h"

#include "demo_media.h"
#include "json_fields.h"
#include "plans_api.h"

#include <QColor>

namespace kelza::devserver::demo_plans {

namespace {

struct PlanSeed
{
    QString nom;
    // A double, because one of the prices has decimals (27500.5).
    double prix;
    QString description; // empty: none
    bool picture;
    // 1 is an active plan; 0 and 2 are the two inactive states.
    int statut;
};

} // namespace

void addPlans(ServerContext &context, const QString &mediaRoot)
{
    const QList<PlanSeed> seeds = {
        {QStringLiteral("Découverte"), 0, QStringLiteral("Une équipe, ses matchs et son calendrier, sans frais."), true,
         1},
        {QStringLiteral("Club"), 15000,
         QStringLiteral("Toutes les équipes d'un club, les compétitions et les activités."), true, 1},
        {QStringLiteral("Club Plus"), 27500.5,
         QStringLiteral("Le club et toutes ses équipes, les statistiques détaillées de chaque joueur et de "
                        "chaque match, la messagerie de groupe, les actualités du club, les compétitions "
                        "amicales et officielles, et un accompagnement prioritaire toute la saison."),
         true, 1},
        {QStringLiteral("Académie"), 45000, QString(), false, 1},
        {QStringLiteral("Ligue"), 120000, QStringLiteral("Plusieurs clubs et leurs compétitions communes."), true, 0},
        {QStringLiteral("Saison 2025"), 10000, QStringLiteral("L'ancienne formule de saison."), false, 2},
    };
    // Read once, so all plans carry the same creation and update time.
    const QString now = context.nowText();
    for (qsizetype i = 0; i < seeds.size(); ++i) {
        const PlanSeed &seed = seeds.at(i);
        // Hues are 40 degrees apart: 0 for the first plan, 200 for the sixth. The modulo keeps a
        // longer list within the 0 to 359 that fromHsv accepts.
        const QColor from = QColor::fromHsv(int(40 * i) % 360, 160, 150);
        // Numbered by position and not by record id, so the picture exists before the single
        // insert. Plans without one leave gaps: there is no formule_4. darker(180) divides the
        // brightness by 1.8, from 150 to about 83.
        const QString image = seed.picture
            ? demo_media::writeBanner(mediaRoot, QStringLiteral("plans/formule_%1.png").arg(i + 1), from,
                                      from.darker(180))
            : QString();
        context.store.insert(PlansApi::table,
                             {{QStringLiteral("nom"), seed.nom},
                              {QStringLiteral("prix"), seed.prix},
                              {QStringLiteral("description"), orNull(seed.description)},
                              {QStringLiteral("image"), orNull(image)},
                              {QStringLiteral("statut"), seed.statut},
                              {QStringLiteral("created_at"), now},
                              {QStringLiteral("updated_at"), now}});
    }
}

} // namespace kelza::devserver::demo_plans
