#pragma once

#include "features/matches/data/models/match_overview.h"
#include "features/matches/presentation/match_detail/match_detail_rules.h"
#include "shared/widgets/kept_part.h"

#include <QList>
#include <QString>
#include <QWidget>

#include <optional>

class QVBoxLayout;

namespace kelza {

// The statistics tab of the match page: the card "Statistiques du match" (possession, the
// compared statistics, the scorers of each side) and the card "Informations" (competition,
// field, officials, category, gender, season), side by side from 900 pixels. A new overview
// builds again only the rows whose figures or texts changed.
class MatchStatsTab : public QWidget
{
    Q_OBJECT

public:
    // The possession ring between the clubs' names.
    struct Possession
    {
        QString home;
        QString away;
        double homeShare = 0;
        double awayShare = 0;

        bool operator==(const Possession &) const = default;
    };
    struct Scorers
    {
        QList<GamePlayerRef> home;
        QList<GamePlayerRef> away;

        bool operator==(const Scorers &) const = default;
    };
    // A row of the card "Informations".
    struct InfoLine
    {
        QString icon;
        QString label;
        std::optional<QString> value;

        bool operator==(const InfoLine &) const = default;
    };

    explicit MatchStatsTab(const MatchOverview &overview, QWidget *parent = nullptr);

    void setOverview(const MatchOverview &overview);

private:
    QVBoxLayout *m_statistics;
    QVBoxLayout *m_information;
    KeptPart<Possession> m_possession;
    QList<KeptPart<match_detail::StatLine>> m_lines;
    KeptPart<Scorers> m_scorers;
    QList<KeptPart<InfoLine>> m_informationLines;
};

} // namespace kelza
