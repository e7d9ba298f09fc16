#pragma once

#include "features/matches/data/models/match_game.h"
#include "features/matches/data/models/match_overview.h"
#include "shared/widgets/surface_card.h"

#include <QList>
#include <QString>

#include <functional>
#include <memory>
#include <optional>

class QVBoxLayout;

namespace kelza {

class MatchExtrasRepository;

namespace media {
class NetworkImageLoader;
}

// One side of a match and where its selection is sent.
struct SelectionSide
{
    qint64 matchId = 0;
    qint64 teamId = 0;
    std::optional<MatchTeamRef> team;

    bool operator==(const SelectionSide &) const = default;
};

// One team's players chosen for a match: the club's logo and name over "Joueurs sélectionnés
// pour ce match", then a tile per player in order, green for a convoked one. The team's owner
// convokes ("Convoquer") or withdraws ("Retirer") each player: the server decides the new state,
// the row takes it and `onChanged` runs; a refusal shows its message in a red snack bar. Others
// see a green mark on the convoked players.
class TeamSelectionCard : public SurfaceCard
{
    Q_OBJECT

public:
    TeamSelectionCard(std::shared_ptr<MatchExtrasRepository> repository, media::NetworkImageLoader *loader,
                      SelectionSide side, QList<SelectedPlayer> players, std::function<void()> onChanged,
                      QWidget *parent = nullptr);

    const QList<SelectedPlayer> &players() const { return m_players; }
    // Whether the signed-in user owns the team: the buttons in place of the marks.
    void setOwner(bool owner);
    // The player's new state from the server: the row is redrawn, then `onChanged` runs.
    void applyStatut(qint64 playerId, qint64 statut);

    // "Gardien de But | 19 ans": the post and the age, those given; none without either.
    static std::optional<QString> subtitleOf(const SelectedPlayer &player);

private:
    void renderPlayers();
    QWidget *trailingFor(const SelectedPlayer &player);
    void toggle(const SelectedPlayer &player);

    std::shared_ptr<MatchExtrasRepository> m_repository;
    media::NetworkImageLoader *m_loader;
    SelectionSide m_side;
    QList<SelectedPlayer> m_players;
    std::function<void()> m_onChanged;
    bool m_owner = false;
    QVBoxLayout *m_rows;
};

} // namespace kelza
