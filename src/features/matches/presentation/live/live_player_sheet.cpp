#include "features/matches/presentation/live/live_player_sheet.h"

#include "features/matches/presentation/match_detail/match_detail_rules.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/pressable_button.h"
#include "platform/ui/see_through_scroll.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/match_palette.h"
#include "shared/widgets/person_tile.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr qreal kInitialHeight = 0.6;
constexpr qreal kMaximumHeight = 0.9;
constexpr int kPlayerSheetIconSize = 22;
constexpr qreal kRowRadius = AppRadius::md;

// A candidate's row, pressed to choose them.
class PlayerChoice : public ui::PressableButton
{
public:
    PlayerChoice(media::NetworkImageLoader *loader, const SelectedPlayer &player)
    {
        setObjectName(QStringLiteral("playerChoice"));
        setText(player.name);
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto *tile = new PersonTile(loader, player.name, player.avatar, player.poste);
        tile->setAttribute(Qt::WA_TransparentForMouseEvents);
        layout->addWidget(tile);
        setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    }

    QSize sizeHint() const override { return layout()->sizeHint(); }

protected:
    void paintEvent(QPaintEvent *) override
    {
        if (!ui::showsKeyboardFocus(*this))
            return;
        QPainter painter(this);
        ui::paintFocusRing(painter, QRectF(rect()), kRowRadius);
    }
};

} // namespace

namespace live_console {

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
        return;
    }
    auto *list = new QWidget;
    auto *rows = new QVBoxLayout(list);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(AppSpacing::xs);
    for (qsizetype index = 0; index < candidates.size(); ++index) {
        auto *choice = new PlayerChoice(loader, candidates.at(index));
        connect(choice, &QAbstractButton::clicked, this, [this, index] { Q_EMIT chosen(int(index)); });
        rows->addWidget(choice);
    }
    rows->addStretch(1);
    column->addWidget(ui::seeThroughScroll(list), 1);
}

void LivePlayerSheet::choose(QWidget *context, media::NetworkImageLoader *loader, const QString &type,
                             const QList<SelectedPlayer> &candidates,
                             std::function<void(const SelectedPlayer &)> onChosen)
{
    auto *content = new LivePlayerSheet(loader, type, candidates);
    ui::BottomSheet *sheet = ui::BottomSheet::open(context, content);
    sheet->setHeights(kInitialHeight, kMaximumHeight);
    connect(content, &LivePlayerSheet::chosen, sheet, [sheet](int index) { sheet->done(index); });
    connect(sheet, &ui::BottomSheet::finished, context, [candidates, onChosen](const QVariant &result) {
        if (!result.isValid())
            return;
        const int index = result.toInt();
        if (index >= 0 && index < candidates.size())
            onChosen(candidates.at(index));
    });
}

} // namespace kelza
