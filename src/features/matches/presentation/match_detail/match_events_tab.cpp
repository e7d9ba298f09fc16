#include "features/matches/presentation/match_detail/match_events_tab.h"

#include "features/matches/presentation/match_detail/match_event_row.h"
#include "platform/ui/async_view.h"
#include "platform/ui/card_view.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/surface_card.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace kelza {

namespace {

// The height counted for a row not built yet: its icon tile and its margins.
constexpr int kEventRowEstimate = AppAvatarSize::lg + 2 * AppSpacing::xs;

// The clubs of `match`, all an event's row reads of it.
MatchGame sidesOf(const MatchGame &match)
{
    MatchGame sides;
    sides.idEquipeDomicile = match.idEquipeDomicile;
    sides.idEquipeExterieur = match.idEquipeExterieur;
    sides.homeTeam = match.homeTeam;
    sides.awayTeam = match.awayTeam;
    return sides;
}

} // namespace

MatchEventsTab::MatchEventsTab(media::NetworkImageLoader *loader, const MatchOverview &overview, bool canEdit,
                               SetEvent onSetEvent, QWidget *parent)
    : QWidget(parent)
    , m_loader(loader)
    , m_onSetEvent(std::move(onSetEvent))
    , m_view(new ui::AsyncView)
    , m_rows(new ui::CardView)
    , m_canEdit(canEdit)
{
    setObjectName(QStringLiteral("eventsTab"));
    m_rows->setColumns(ui::singleColumn());
    m_rows->setSpacing(AppSpacing::xxs);
    m_rows->setEstimatedHeight(kEventRowEstimate);
    m_rows->setBuilder([this](ui::CardView::Key id) { return row(id); });
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::xxs);
    column->addWidget(cardTitle(QStringLiteral("Statistiques de jeu")));
    column->addWidget(m_rows);
    m_view->setEmptyState(QStringLiteral("timeline"), QStringLiteral("Aucun évènement"),
                          QStringLiteral("Les évènements du match s'afficheront ici en direct."));
    m_view->setDataView(new SurfaceCard(content));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_sides = sidesOf(overview.match);
    setOverview(overview, canEdit);
}

void MatchEventsTab::setOverview(const MatchOverview &overview, bool canEdit)
{
    QHash<qint64, GameEvent> events;
    QVector<ui::CardView::Key> keys;
    for (const GameEvent &event : overview.events) {
        if (events.contains(event.id))
            continue;
        events.insert(event.id, event);
        keys.append(event.id);
    }
    const MatchGame sides = sidesOf(overview.match);
    const bool everyRow = sides != m_sides || canEdit != m_canEdit;
    // The rows of the events that changed or went are built again when they show.
    QVector<ui::CardView::Key> changed;
    for (auto it = m_events.cbegin(); it != m_events.cend() && !everyRow; ++it) {
        const auto now = events.constFind(it.key());
        if (now == events.cend() || *now != *it)
            changed.append(it.key());
    }
    m_events = std::move(events);
    m_sides = sides;
    m_canEdit = canEdit;

    const bool none = keys.isEmpty();
    m_rows->setKeys(std::move(keys));
    if (everyRow)
        m_rows->discardAll();
    else if (!changed.isEmpty())
        m_rows->discard(changed);
    keepOrder();
    if (none)
        m_view->showEmpty();
    else
        m_view->showData();
}

QWidget *MatchEventsTab::row(qint64 id) const
{
    const auto found = m_events.constFind(id);
    if (found == m_events.cend())
        return nullptr;
    std::function<void(bool)> setValidity;
    if (m_canEdit)
        setValidity = [onSetEvent = m_onSetEvent, event = *found](bool valid) { onSetEvent(event, valid); };
    return new MatchEventRow(m_loader, m_sides, *found, setValidity);
}

void MatchEventsTab::keepOrder()
{
    QWidget *previous = nullptr;
    for (const ui::CardView::Key key : m_rows->keys()) {
        QWidget *card = m_rows->cardOf(key);
        if (card)
            card->raise();
        for (QAbstractButton *button : card ? card->findChildren<QAbstractButton *>() : QList<QAbstractButton *>()) {
            if (previous)
                QWidget::setTabOrder(previous, button);
            previous = button;
        }
    }
}

} // namespace kelza
