#pragma once

#include "features/admin/data/models/admin_models.h"
#include "shared/widgets/surface_card.h"

#include <QString>

#include <functional>
#include <optional>

namespace kelza {

namespace media {
class NetworkImageLoader;
}

struct AdminCompetitionCardActions
{
    // "Voir les détails": the competition's page.
    std::function<void()> details;
    // "Gérer": the record status editor.
    std::function<void()> manage;
};

// One competition of the administration list: its cover with the name, its badges, the
// description, when and where it starts, its progress and the two buttons. Wide, the cover is
// a column on the left; narrow, a band on top.
class AdminCompetitionCard : public SurfaceCard
{
    Q_OBJECT

public:
    static inline const QString noDescription = QStringLiteral("Aucune description.");
    static inline const QString invitation =
        QStringLiteral("Venez soutenir votre équipe préférée et profitez du spectacle.");

    AdminCompetitionCard(media::NetworkImageLoader *loader, const AdminCompetitionRow &row, bool wide,
                         AdminCompetitionCardActions actions, QWidget *parent = nullptr);

    // "7 mars 2025" from the first ten characters of an API date, read as they are (no time
    // zone); "—" for a missing, shorter or unreadable text.
    static QString formatDate(const std::optional<QString> &text);
    // The first five characters ("14:30" of "14:30:00"); "—" for a missing or shorter text.
    static QString formatTime(const std::optional<QString> &text);
    // How much of the bar is filled: the percentage over 100, held within 0..1.
    static double progressFraction(double progression);
    // The percentage rounded to the nearest whole number (halves away from zero), unclamped,
    // and "%".
    static QString progressionText(double progression);
    // "3 match(s) terminé(s) sur 10".
    static QString matchesText(const AdminCompetitionRow &row);
};

} // namespace kelza
