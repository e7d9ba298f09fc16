#include "features/matches/presentation/match_detail/match_events_tab.h"

#include "features/matches/presentation/match_detail/match_event_row.h"
#include "platform/ui/async_view.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/surface_card.h"

#include <QVBoxLayout>

namespace kelza {

namespace {

QWidget *eventsCard(media::NetworkImageLoader *loader, const MatchOverview &overview, bool canEdit,
                    const MatchEventsTab::SetEvent &onSetEvent)
{
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::xxs);
    column->addWidget(cardTitle(QStringLiteral("Statistiques de jeu")));
    for (const GameEvent &event : overview.events) {
        std::function<void(bool)> setValidity;
        if (canEdit)
            setValidity = [onSetEvent, event](bool valid) { onSetEvent(event, valid); };
        column->addWidget(new MatchEventRow(loader, overview.match, event, setValidity));
    }
    return new SurfaceCard(content);
}

} // namespace

MatchEventsTab::MatchEventsTab(media::NetworkImageLoader *loader, const MatchOverview &overview, bool canEdit,
                               SetEvent onSetEvent, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("eventsTab"));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto *view = new ui::AsyncView;
    view->setEmptyState(QStringLiteral("timeline"), QStringLiteral("Aucun évènement"),
                        QStringLiteral("Les évènements du match s'afficheront ici en direct."));
    if (overview.events.isEmpty()) {
        view->showEmpty();
    } else {
        view->setDataView(eventsCard(loader, overview, canEdit, onSetEvent));
        view->showData();
    }
    layout->addWidget(view);
}

} // namespace kelza
