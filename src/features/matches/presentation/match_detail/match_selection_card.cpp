/*
 * Lists one team's players for a match and lets the team's owner change each player's state. A
 * press goes from the tile's button to toggle, which starts the toggled coroutine; that awaits the
 * repository's answer and passes it to applyStatut. applyStatut updates m_players, and
 * renderPlayers rebuilds the rows from m_players and m_owner, the two values that decide how a row
 * looks. Nothing is shown ahead of the answer, so a row changes after the server has replied.
 */
#include "features/matches/presentation/match_detail/match_selection_card.h"

#include "core/constants/app_theme.h"
#include "features/matches/data/match_extras_repository.h"
#include "platform/ui/button.h"
#include "platform/ui/color_math.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/screen_action.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/person_tile.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

#include <utility>

namespace kelza {

namespace {

// A player whose statut is 1 is convoked; any other value is drawn as not convoked.
constexpr qint64 kConvoked = 1;
constexpr int kSelectionCardLogoSize = AppAvatarSize::xl;
constexpr int kSelectionCardMarkSize = AppIconSize::mark;
constexpr int kConvokedAlpha = 20;

QWidget *header(media::NetworkImageLoader *loader, const std::optional<MatchTeamRef> &team)
{
    const QString name = team ? team->nom : QString();
    auto *header = new QWidget;
    auto *row = new QHBoxLayout(header);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::sm);
    // Without a team the avatar is given "?" as its name, while the title beside it stays empty.
    row->addWidget(new AppAvatar(loader, team ? team->logo : std::nullopt, team ? name : QStringLiteral("?"),
                                 kSelectionCardLogoSize, true, {}, header));
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpacing::hair);
    auto *title = new ElidedLabel(
        name, [](const ui::ThemeData &t) { return t.textTheme.titleMedium.withWeight(700); }, header);
    title->setObjectName(QStringLiteral("teamName"));
    texts->addWidget(title);
    texts->addWidget(new ElidedLabel(
        QStringLiteral("Joueurs sélectionnés pour ce match"),
        [](const ui::ThemeData &t) { return t.textTheme.bodySmall; }, header));
    row->addLayout(texts, 1);
    return header;
}

// The request of one press; the card is only touched while it is shown.
QCoro::Task<> toggled(std::shared_ptr<MatchExtrasRepository> repository, SelectionSide side, qint64 playerId,
                      QPointer<TeamSelectionCard> card)
{
    // The parameters are taken by value so that the coroutine keeps its own copies across the
    // wait; the shared pointer holds the repository even if the card goes away meanwhile. If the
    // request throws, the lines below do not run and the rows keep their state.
    const qint64 statut = co_await repository->toggleSelection(side.matchId, side.teamId, playerId);
    // The QPointer turns null when the card is destroyed, for example when the tab replaced it
    // during the request; the answer is then dropped.
    if (card)
        card->applyStatut(playerId, statut);
}

} // namespace

TeamSelectionCard::TeamSelectionCard(std::shared_ptr<MatchExtrasRepository> repository,
                                     media::NetworkImageLoader *loader, SelectionSide side,
                                     QList<SelectedPlayer> players, std::function<void()> onChanged, QWidget *parent)
    : SurfaceCard(new QWidget, QMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md), {}, parent)
    , m_repository(std::move(repository))
    , m_loader(loader)
    , m_side(std::move(side))
    , m_players(std::move(players))
    , m_onChanged(std::move(onChanged))
    , m_rows(new QVBoxLayout)
{
    // The content SurfaceCard holds in its layout.
    QWidget *content = SurfaceCard::layout()->itemAt(0)->widget();
    auto *layout = new QVBoxLayout(content);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::sm);
    layout->addWidget(header(m_loader, m_side.team));
    m_rows->setSpacing(AppSpacing::xs);
    // m_rows must join the content's layout before renderPlayers runs, because renderPlayers asks
    // it for its parent widget and gives that parent to the new rows.
    layout->addLayout(m_rows);
    // This stretch belongs to the outer layout, so clearing m_rows leaves it in place.
    layout->addStretch();
    renderPlayers();
}

void TeamSelectionCard::setOwner(bool owner)
{
    // Skips the rebuild when nothing changes, which also keeps the existing buttons and their
    // focus.
    if (owner == m_owner)
        return;
    m_owner = owner;
    renderPlayers();
}

void TeamSelectionCard::applyStatut(qint64 playerId, qint64 statut)
{
    QList<SelectedPlayer> players;
    // The loop variable is a copy, so changing it leaves m_players alone until the finished list
    // replaces it. An unknown id changes no player, yet the rows are still rebuilt and the
    // callback still runs.
    for (SelectedPlayer player : std::as_const(m_players)) {
        if (player.id == playerId)
            player.statut = statut;
        players.append(player);
    }
    m_players = players;
    // The rows are redrawn before the callback, so whatever it triggers finds the card already
    // showing the new state. The callback may be empty, and calling an empty std::function would
    // throw.
    renderPlayers();
    if (m_onChanged)
        m_onChanged();
}

std::optional<QString> TeamSelectionCard::subtitleOf(const SelectedPlayer &player)
{
    return postAndAgeLine(player.poste, player.age);
}

void TeamSelectionCard::renderPlayers()
{
    // takeAt hands over the item and returns null once the layout is empty, which ends the loop. A
    // layout item does not own its widget, so both are deleted.
    while (QLayoutItem *item = m_rows->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    auto *content = m_rows->parentWidget();
    if (m_players.isEmpty()) {
        auto *none = new ElidedLabel(
            QStringLiteral("Aucun joueur dans cette équipe."),
            [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }, content);
        none->setObjectName(QStringLiteral("noPlayer"));
        m_rows->addWidget(none);
        return;
    }
    for (const SelectedPlayer &player : std::as_const(m_players)) {
        const bool convoked = player.statut == kConvoked;
        // The trailing widget may be null, as it is for a player who is not convoked when the
        // viewer is not the owner. A default ColorRole stands for a row without the tint.
        auto *tile = new PersonTile(m_loader, player.name, player.avatar, subtitleOf(player), trailingFor(player),
                                    convoked ? ui::ColorRole([](const ui::ThemeData &t) {
                                        return ui::withAlpha(t.status.accent, kConvokedAlpha);
                                    })
                                             : ui::ColorRole(),
                                    content);
        tile->setObjectName(convoked ? QStringLiteral("convoked") : QStringLiteral("notConvoked"));
        m_rows->addWidget(tile);
    }
}

QWidget *TeamSelectionCard::trailingFor(const SelectedPlayer &player)
{
    const bool convoked = player.statut == kConvoked;
    if (!m_owner) {
        if (!convoked)
            return nullptr;
        return new ui::GlyphIcon(QStringLiteral("check_circle"), kSelectionCardMarkSize,
                                 [](const ui::ThemeData &t, auto &&...) { return t.status.accent; });
    }
    // The icon shows the present state while the text names what a press will do: a convoked
    // player has the check mark and "Retirer".
    auto *button = ui::Button::icon(convoked ? QStringLiteral("check_circle") : QStringLiteral("add_circle"),
                                    convoked ? QStringLiteral("Retirer") : QStringLiteral("Convoquer"));
    button->setColors(
        {.foreground = ui::ColorRole::status(convoked ? &ui::StatusColors::accent : &ui::StatusColors::neutral)});
    // The player is captured by value because applyStatut replaces the list it came from, and a
    // reference would be left dangling.
    connect(button, &QAbstractButton::clicked, this, [this, player] { toggle(player); });
    return button;
}

void TeamSelectionCard::toggle(const SelectedPlayer &player)
{
    // The request names the player but no wanted state, so the value written to the row has to
    // come from the answer. The message callback uses this card both to place the snack bar and as
    // the owner of the action.
    ui::ScreenAction::detached(this, toggled(m_repository, m_side, player.id, this),
                               [this](const QString &message) { ui::showSnack(this, message, true); });
}

} // namespace kelza
