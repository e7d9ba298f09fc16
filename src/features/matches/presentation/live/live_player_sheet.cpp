/*
 * Offers the players who may be named for an event and reports the one picked. candidatesFor
 * narrows a team's selection, and choose puts a LivePlayerSheet built from such a list in a bottom
 * sheet. A click on a PlayerChoice emits the row's index, which becomes the result of the sheet
 * and is turned back into a player when the sheet finishes. The index is a position in the
 * candidates, so the rows and the final lookup must use the same list in the same order.
 */
#include "features/matches/presentation/live/live_player_sheet.h"

#include "features/matches/presentation/match_detail/match_detail_rules.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/color_math.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/pressable_button.h"
#include "platform/ui/see_through_scroll.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/match_palette.h"
#include "shared/widgets/person_tile.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kelza {

namespace {

// Parts of the window's height.
constexpr qreal kSheetStartFraction = 0.6;
constexpr qreal kSheetEndFraction = 0.9;
constexpr int kPlayerSheetIconSize = AppAvatarSize::xxs;
constexpr qreal kRowRadius = AppRadius::md;
// The tint of the row the keyboard is on, as an alpha of 255.
constexpr int kFocusTintAlpha = 48;

// A candidate's row, pressed to choose them. Under the keyboard it stands out: tinted, and
// ringed outside its tile.
class PlayerChoice : public ui::PressableButton
{
public:
    PlayerChoice(media::NetworkImageLoader *loader, const SelectedPlayer &player)
    {
        setObjectName(QStringLiteral("playerChoice"));
        // Named as the events name their players: first names, then surname.
        setText(player.fullName);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(AppSpacing::hair, AppSpacing::hair, AppSpacing::hair, AppSpacing::hair);
        m_tile = new PersonTile(
            loader, player.fullName, player.avatar, player.poste, nullptr, [this](const ui::ThemeData &t) {
                // Decided when the tile asks for its colour, which is why a change of focus has to
                // update the tile too.
                return ui::showsKeyboardFocus(*this)
                    ? ui::blend(t.colorScheme.surface, ui::withAlpha(t.colorScheme.primary, kFocusTintAlpha))
                    : t.colorScheme.surface;
            });
        // Lets presses on the tile go through to the button beneath, which is what emits clicked.
        m_tile->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(m_tile);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    // The height is fixed to this hint, so it is taken from the layout that holds the tile.
    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    // The base class is not called, so the text given to setText is not painted here; the tile
    // shows the name.
    void paintEvent(QPaintEvent *) override
    {
        if (!ui::showsKeyboardFocus(*this))
            return;
        QPainter painter(this);
        // The tile is inset by hair on each side, so the radius grows by the same amount to keep
        // the ring parallel to its corners.
        ui::paintFocusRing(painter, QRectF(rect()), kRowRadius + AppSpacing::hair);
    }

    void focusInEvent(QFocusEvent *event) override
    {
        ui::PressableButton::focusInEvent(event);
        // Two repaints are needed: the button draws the ring, the tile its tint.
        update();
        m_tile->update();
    }

    void focusOutEvent(QFocusEvent *event) override
    {
        ui::PressableButton::focusOutEvent(event);
        update();
        m_tile->update();
    }

private:
    PersonTile *m_tile;
};

} // namespace

namespace live_console {

// An id other than the home team's gets the away selection, so the caller must pass one of the
// two. The order of the selection is kept. With 18 players of whom 11 have statut 1, the 11 are
// returned; with none at 1, all 18; an empty selection gives an empty list.
QList<SelectedPlayer> candidatesFor(const MatchOverview &overview, qint64 teamId)
{
    const QList<SelectedPlayer> &selection =
        teamId == overview.match.idEquipeDomicile ? overview.homeSelection : overview.awaySelection;
    QList<SelectedPlayer> convoked;
    for (const SelectedPlayer &player : selection) {
        if (player.statut == 1)
            convoked.append(player);
    }
    return convoked.isEmpty() ? selection : convoked;
}

} // namespace live_console

LivePlayerSheet::LivePlayerSheet(media::NetworkImageLoader *loader, const QString &type,
                                 const QList<SelectedPlayer> &candidates, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("playerSheet"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(AppSpacing::md, 0, AppSpacing::md, 0);
    column->setSpacing(AppSpacing::sm);
    const match_detail::EventStyle style = match_detail::eventStyle(type);
    auto *head = new QHBoxLayout;
    head->setSpacing(AppSpacing::xs);
    head->addWidget(new ui::GlyphIcon(style.icon, kPlayerSheetIconSize,
                                      [color = style.color](const ui::ThemeData &t, QIcon::Mode, QIcon::State) {
                                          // The event's own colour is passed through eventOnCard
                                          // with the current theme, so the icon is coloured for
                                          // the card and not with the raw value.
                                          return match_palette::eventOnCard(color(t), t);
                                      }));
    auto *title = new ui::Label(type + QStringLiteral(" — choisir le joueur"),
                                [](const ui::ThemeData &t) { return t.textTheme.titleMedium; });
    title->setObjectName(QStringLiteral("sheetTitle"));
    title->setWordWrap(true);
    head->addWidget(title, 1);
    column->addLayout(head);

    if (candidates.isEmpty()) {
        auto *none = new ui::Label(QStringLiteral("Aucun joueur dans cette équipe."), [](const ui::ThemeData &t) {
            return t.textTheme.bodyMedium.withColor(t.colorScheme.onSurfaceVariant);
        });
        none->setObjectName(QStringLiteral("noPlayer"));
        column->addWidget(none);
        column->addStretch(1);
        // With nobody to choose, no list or scroll area is built and chosen is not emitted.
        return;
    }
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(AppSpacing::xs);
    for (qsizetype index = 0; index < candidates.size(); ++index) {
        auto *choice = new PlayerChoice(loader, candidates.at(index));
        // The index is captured by value, so each row keeps its own position after the loop has
        // moved on.
        connect(choice, &QAbstractButton::clicked, this, [this, index] { Q_EMIT chosen(int(index)); });
        rows->addWidget(choice);
    }
    // Takes the spare height, so a short list stays at the top.
    rows->addStretch(1);
    QScrollArea *scroll = ui::seeThroughScroll(list);
    // The keyboard goes to the rows, not to the area around them.
    scroll->setFocusPolicy(Qt::NoFocus);
    column->addWidget(scroll, 1);
}

void LivePlayerSheet::choose(QWidget *context, media::NetworkImageLoader *loader, const QString &type,
                             const QList<SelectedPlayer> &candidates,
                             std::function<void(const SelectedPlayer &)> onChosen)
{
    auto *content = new LivePlayerSheet(loader, type, candidates);
    ui::BottomSheet *sheet = ui::BottomSheet::open(context, content);
    sheet->setHeights(kSheetStartFraction, kSheetEndFraction);
    // The click only ends the sheet with the index; onChosen is left to the finished handler
    // below.
    connect(content, &LivePlayerSheet::chosen, sheet, [sheet](int index) { sheet->done(index); });
    // With context as the receiver, the connection goes when context is destroyed and onChosen no
    // longer runs. The candidates are captured by value, so the caller's list need not outlive
    // this call.
    connect(sheet, &ui::BottomSheet::finished, context, [candidates, onChosen](const QVariant &result) {
        // Tested before toInt, which gives 0 for an invalid result and would pick the first player
        // when the sheet is closed without a choice.
        if (!result.isValid())
            return;
        const int index = result.toInt();
        if (index >= 0 && index < candidates.size())
            onChosen(candidates.at(index));
    });
}

} // namespace kelza
