#pragma once

#include "features/competitions/data/models/competition_overview.h"
#include "features/competitions/data/models/team_selection_key.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"
#include "shared/widgets/kept_part.h"
#include "shared/widgets/url_opener.h"

#include <QHash>

#include <memory>
#include <optional>

namespace kelza {

class SectionHeader;

namespace media {
class NetworkImageLoader;
}
namespace ui {
class AsyncView;
template<typename Row>
class RecordList;
} // namespace ui

// The players' selection of one team in one competition, shown to anyone: the team's
// header, its manager with telephone and e-mail links, the count of selected players and
// every player of the team. The user the server marks as the selection's owner adds and
// removes players while the competition's organiser keeps the selection open. A change
// shows at once on the player's tile from the server's acceptance and stays until the
// selection is pulled again (the refresh), not reloaded. Only the tiles near the visible part
// of the page are built, and a change builds again only the tiles it touched; the header and
// the manager's card are made again only when what they show changed.
class CompetitionSelectionScreen : public ui::Page
{
    Q_OBJECT

public:
    CompetitionSelectionScreen(ProviderContainer &container, qint64 competitionId, qint64 teamId,
                               QWidget *parent = nullptr);

    qint64 competitionId() const { return m_key.competitionId; }
    qint64 teamId() const { return m_key.teamId; }
    // Where the manager's telephone and e-mail links go (the desktop by default); the
    // addresses pass the allow-list first.
    void setUrlOpener(UrlOpener opener);

    // "N joueur(s) sélectionné(s) sur M".
    static QString countText(qsizetype selected, qsizetype total);

private:
    void render();
    void showSelection(const TeamSelectionInfo &info);
    // The count and the closed notice over the tiles, from the statuts shown.
    void renderHeading();
    // The tiles of these players are built again when they show, and the heading follows.
    void renderPlayers(const QList<qint64> &playerIds);
    QWidget *playerTile(const TeamSelectionPlayer &player);
    QWidget *trailingFor(const TeamSelectionPlayer &player, bool editable);
    // The player's statut as shown: the change made here, else the loaded one.
    qint64 statutOf(const TeamSelectionPlayer &player) const;
    void toggle(qint64 playerId, qint64 statut);
    void settle(qint64 playerId);
    void pull();

    TeamSelectionKey m_key;
    std::shared_ptr<media::NetworkImageLoader> m_imageLoader;
    UrlOpener m_opener;
    ProviderSubscription<AsyncValue<TeamSelectionInfo>> m_selection;
    ui::AsyncView *m_view;
    KeptPart<TeamSelectionInfo> m_hero;
    KeptPart<TeamSelectionInfo> m_manager;
    SectionHeader *m_heading;
    QWidget *m_closedNotice;
    ui::RecordList<TeamSelectionPlayer> *m_players;
    std::optional<TeamSelectionInfo> m_shown;
    // Statuts set by the changes made here, by player id; they win over the loaded ones
    // until a pull.
    QHash<qint64, qint64> m_overrides;
    // The player whose change was pressed last and is still under way.
    std::optional<qint64> m_inFlight;
};

} // namespace kelza
