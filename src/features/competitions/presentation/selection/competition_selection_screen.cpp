/*
 * Shows a team's players for one competition and lets the owner add or remove them while the
 * selection is open. Loaded data arrives through the listened provider, goes to render and then to
 * showSelection, which updates the top, the heading and the player tiles. A press goes to toggle,
 * which marks the player in m_inFlight and sends the change. Success is kept in m_overrides, laid
 * over the loaded records without a reload. Tiles read m_shown, m_overrides and m_inFlight as they
 * are built, so a change to any of these must be followed by discarding or rebuilding the tiles it
 * affects.
 */
#include "features/competitions/presentation/selection/competition_selection_screen.h"

#include "core/constants/app_theme.h"
#include "features/competitions/application/competitions_providers.h"
#include "features/competitions/data/competition_extras_repository.h"
#include "features/competitions/presentation/selection/selection_hero.h"
#include "features/competitions/presentation/selection/selection_manager_card.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/record_list.h"
#include "platform/ui/screen_action.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/spinner.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/person_tile.h"
#include "shared/widgets/section_header.h"
#include "shared/widgets/surface_card.h"

#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr qint64 kSelected = 1;
constexpr qint64 kNotSelected = 0;
constexpr int kSelectionMaxWidth = 820; // kit: allow the page column's maximum width
constexpr int kSelectionSkeletonRows = 5;
constexpr int kSelectionSkeletonHeight = AppAvatarSize::hero;
constexpr int kSelectionMarkSize = AppAvatarSize::xs;
constexpr int kSelectionSpinnerSize = AppAvatarSize::xxs;
constexpr int kSelectedAlpha = 20;

QWidget *selectedMark()
{
    auto *mark = new ui::GlyphIcon(QStringLiteral("check_circle"), kSelectionMarkSize,
                                   [](const ui::ThemeData &t, auto &&...) { return t.status.accent; });
    mark->setObjectName(QStringLiteral("selectedMark"));
    return mark;
}

QWidget *closedNotice()
{
    auto *text = new ui::Label(
        QStringLiteral("La sélection est fermée : l'organisateur doit l'ouvrir pour la modifier."),
        [](const ui::ThemeData &t) { return t.textTheme.bodyMedium.withColor(t.colorScheme.onSurfaceVariant); });
    text->setWordWrap(true);
    auto *card = new SurfaceCard(text);
    card->setObjectName(QStringLiteral("closedNotice"));
    return card;
}

} // namespace

CompetitionSelectionScreen::CompetitionSelectionScreen(ProviderContainer &container, qint64 competitionId,
                                                       qint64 teamId, QWidget *parent)
    : ui::Page(container, parent)
    , m_key{competitionId, teamId}
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_opener(allowListedUrlOpener())
    , m_view(new ui::AsyncView)
    , m_hero([this](const TeamSelectionInfo &info) { return selection_hero::create(m_imageLoader.get(), info); })
    , m_manager([this](const TeamSelectionInfo &info) {
        // m_opener is read at the press, so an opener set later by setUrlOpener also serves a card
        // that already exists.
        return selection_manager_card::create(info, [this](const QUrl &url) {
            // An address that cannot be opened shows nothing.
            m_opener(url);
        });
    })
    , m_heading(new SectionHeader(QStringLiteral("Liste des sélections"), countText(0, 0)))
    , m_closedNotice(closedNotice())
    , m_players(new ui::RecordList<TeamSelectionPlayer>([](const TeamSelectionPlayer &player) { return player.id; }))
{
    setMaxWidth(kSelectionMaxWidth);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("selectionPage"));
    auto *column = new QVBoxLayout(page);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::md);
    m_hero.placeAtEndOf(column);
    m_manager.placeAtEndOf(column);
    m_players->setObjectName(QStringLiteral("selectionPlayers"));
    m_players->addHeader(m_heading, AppSpacing::sm);
    // Hidden until renderHeading finds an owner facing a closed selection.
    m_closedNotice->hide();
    m_players->addHeader(m_closedNotice, AppSpacing::sm);
    m_players->setEmptyState(QStringLiteral("groups"), QStringLiteral("Aucun joueur"),
                             QStringLiteral("Cette équipe n'a pas encore de joueurs."));
    m_players->showCards([this](const TeamSelectionPlayer &player) { return playerTile(player); }, ui::twoPaneColumns())
        ->setSpacing(AppSpacing::sm);
    column->addWidget(m_players);
    column->addStretch(1);
    m_view->setDataView(page);
    // The error panel's retry reloads and keeps the changes made here.
    m_view->setStandardStates(kSelectionSkeletonRows, kSelectionSkeletonHeight,
                              [this] { this->container().invalidate(teamSelectionProvider(m_key)); });
    addSection(m_view);
    setRefresh([this] { pull(); });
    // The subscription must be stored before the first render(), which reads its value from
    // m_selection.
    m_selection = container.listen(this, teamSelectionProvider(m_key),
                                   [this](const AsyncValue<TeamSelectionInfo> &) { render(); });
    render();
}

void CompetitionSelectionScreen::setUrlOpener(UrlOpener opener)
{
    // A replacement opener is wrapped in the same allow list as the default one, so it does not
    // bypass the list.
    m_opener = allowListedUrlOpener(std::move(opener));
}

QString CompetitionSelectionScreen::countText(qsizetype selected, qsizetype total)
{
    return QString::number(selected) + QStringLiteral(" joueur(s) sélectionné(s) sur ") + QString::number(total);
}

// A full refresh drops the local changes and lets the server's records stand. Tiles and heading
// are redone at once, because showSelection returns early when the reloaded data equals m_shown
// and would leave them showing the old overrides.
void CompetitionSelectionScreen::pull()
{
    m_overrides.clear();
    m_players->rebuildCards();
    renderHeading();
    container().invalidate(teamSelectionProvider(m_key));
}

void CompetitionSelectionScreen::render()
{
    const AsyncValue<TeamSelectionInfo> selection = m_selection.read();
    setTitle(QStringLiteral("Sélection · ") +
             (selection.hasValue() ? selection.value().teamName : QStringLiteral("Équipe")));
    // The last function answers false even for a team without players: m_players has its own empty
    // state, and the top of the page stays visible.
    m_view->showValue(
        selection, [this](const TeamSelectionInfo &info) { showSelection(info); },
        [](const TeamSelectionInfo &) { return false; });
}

void CompetitionSelectionScreen::showSelection(const TeamSelectionInfo &info)
{
    // Equal data needs no work, since local changes live in m_overrides and not in m_shown.
    if (m_shown == info)
        return;
    // Must be read before m_shown is replaced. On the first load m_shown is empty, which counts as
    // not editable.
    const bool editableBefore = m_shown && m_shown->isOwner && m_shown->selectionOpen;
    // Set before the tiles are touched, because playerTile reads m_shown to decide whether to
    // build buttons.
    m_shown = info;
    // The top is made again only when what it shows changed.
    m_hero.setShown(selection_hero::shownOf(info));
    m_manager.setShown(selection_manager_card::shownOf(info));
    // The tiles of players whose record changed are built again; all of them when the
    // buttons come or go.
    if (editableBefore != (info.isOwner && info.selectionOpen))
        m_players->rebuildCards();
    m_players->setValue(AsyncValue<QList<TeamSelectionPlayer>>::data(info.joueurs));
    renderHeading();
}

// A change made here wins over the loaded record. A player loaded with statut 0 and then added has
// an override of 1, so the result is 1 although the record still says 0.
qint64 CompetitionSelectionScreen::statutOf(const TeamSelectionPlayer &player) const
{
    return m_overrides.value(player.id, player.statut);
}

void CompetitionSelectionScreen::renderHeading()
{
    if (!m_shown)
        return;
    qsizetype selected = 0;
    // Each comparison adds 1 or 0. With loaded statuts 1, 0, 0 and an override of 1 on the second
    // player, the heading reads 2 out of 3.
    for (const TeamSelectionPlayer &player : m_shown->joueurs)
        selected += statutOf(player) == kSelected;
    m_heading->setSubtitle(countText(selected, m_shown->joueurs.size()));
    m_closedNotice->setVisible(m_shown->isOwner && !m_shown->selectionOpen);
}

// Redoes the tiles of the given players and then the heading. The ids work as card keys because
// m_players was built with player.id as its key; without a card view, only the heading is updated.
void CompetitionSelectionScreen::renderPlayers(const QList<qint64> &playerIds)
{
    // A pressed button may be in a tile discarded here: the tile goes once its signal is over.
    if (ui::CardView *cards = m_players->cards())
        cards->discard(QVector<ui::CardView::Key>(playerIds.cbegin(), playerIds.cend()));
    renderHeading();
}

// Builds a tile from the record and the screen's current state. An override changes the tint and
// the object name as well as the trailing button, so the whole tile is made again rather than just
// its end.
QWidget *CompetitionSelectionScreen::playerTile(const TeamSelectionPlayer &player)
{
    const bool editable = m_shown && m_shown->isOwner && m_shown->selectionOpen;
    const bool chosen = statutOf(player) == kSelected;
    auto *tile = new PersonTile(
        m_imageLoader.get(), player.name, player.avatar, postAndAgeLine(player.poste, player.age),
        trailingFor(player, editable),
        chosen ? ui::ColorRole([](const ui::ThemeData &t) { return ui::withAlpha(t.status.accent, kSelectedAlpha); })
               : ui::ColorRole());
    tile->setObjectName(chosen ? QStringLiteral("selectedPlayer") : QStringLiteral("player"));
    tile->setProperty("playerId", player.id);
    return tile;
}

QWidget *CompetitionSelectionScreen::trailingFor(const TeamSelectionPlayer &player, bool editable)
{
    const qint64 statut = statutOf(player);
    const bool chosen = statut == kSelected;
    // A read-only viewer sees a mark on selected players and nothing on the others.
    if (!editable)
        return chosen ? selectedMark() : nullptr;
    // The spinner takes the button's place, so this tile offers nothing to press while it is
    // shown.
    if (m_inFlight == player.id) {
        auto *spinner = new ui::Spinner(kSelectionSpinnerSize);
        spinner->setObjectName(QStringLiteral("selectionSpinner"));
        return spinner;
    }
    auto *button =
        ui::Button::icon(chosen ? QStringLiteral("check_circle") : QStringLiteral("add_circle"),
                         chosen ? QStringLiteral("Retirer de la sélection") : QStringLiteral("Sélectionner"));
    button->setObjectName(QStringLiteral("selectionToggle"));
    button->setColors(
        {.foreground = ui::ColorRole::status(chosen ? &ui::StatusColors::accent : &ui::StatusColors::neutral)});
    // The statut is fixed when the tile is built. Rebuilding the tile after a successful change is
    // what makes the next press go the other way.
    connect(button, &QAbstractButton::clicked, this, [this, id = player.id, statut] { toggle(id, statut); });
    return button;
}

void CompetitionSelectionScreen::toggle(qint64 playerId, qint64 statut)
{
    // A statut other than 0 and 1 reads as not selected: the press adds the player.
    const bool add = statut != kSelected;
    // Two tiles can change at once. If player 4 is under way and 9 is pressed, `touched` is {9,
    // 4}: 9 gets the spinner and 4 gets its button back.
    QList<qint64> touched{playerId};
    if (m_inFlight)
        touched.append(*m_inFlight);
    // Must come before renderPlayers, since trailingFor compares against it to choose the spinner.
    m_inFlight = playerId;
    renderPlayers(touched);
    ui::ScreenAction change(this,
                            {.setBusy =
                                 [this, playerId](bool busy) {
                                     // The end of the request clears the spinner through settle,
                                     // whether it succeeded or failed. After a failure no override
                                     // was stored, so the tile returns to its former state.
                                     if (!busy)
                                         settle(playerId);
                                 },
                             .showError =
                                 [this](const QString &message) {
                                     if (!message.isEmpty())
                                         ui::showSnack(this, message, true);
                                 },
                             // Logged, not shown.
                             .showUnexpected = false});
    // The page changes its count and tint only once the request has succeeded; until then, only
    // the spinner shows the press.
    change.run(container()
                   .read(competitionExtrasRepositoryProvider)
                   ->setPlayerSelected(m_key.competitionId, m_key.teamId, playerId, add),
               [this, playerId, add] {
                   // Stored before the tile is redone, because statutOf reads it while the tile is
                   // built.
                   m_overrides.insert(playerId, add ? kSelected : kNotSelected);
                   renderPlayers({playerId});
               });
}

void CompetitionSelectionScreen::settle(qint64 playerId)
{
    // A later press made another player the one under way: its spinner stays.
    if (m_inFlight != playerId)
        return;
    // Cleared before the tile is redone, or trailingFor would build the spinner again.
    m_inFlight.reset();
    renderPlayers({playerId});
}

} // namespace kelza
