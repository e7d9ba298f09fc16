#include "features/matches/presentation/live/live_recent_events.h"

#include "features/matches/presentation/match_detail/match_event_row.h"
#include "platform/ui/label.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/section_header.h"
#include "shared/widgets/surface_card.h"

#include <QAbstractButton>
#include <QVBoxLayout>

namespace kelza {

LiveRecentEvents::LiveRecentEvents(media::NetworkImageLoader *loader, const MatchOverview &overview,
                                   std::function<void(const GameEvent &event, bool valid)> onSetEvent, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("recentEvents"));
    auto *inner = new QWidget;
    auto *rows = new QVBoxLayout(inner);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(AppSpacing::xxs);
    const QList<GameEvent> &events = overview.events;
    for (qsizetype index = events.size() - 1; index >= 0 && index >= events.size() - shownEvents; --index) {
        const GameEvent event = events.at(index);
        std::function<void(bool)> setValidity;
        if (event.idEquipe != 0)
            setValidity = [onSetEvent, event](bool valid) { onSetEvent(event, valid); };
        rows->addWidget(new MatchEventRow(loader, overview.match, event, setValidity, false));
    }
    if (events.isEmpty()) {
        auto *none = new ui::Label(QStringLiteral("Aucun évènement pour le moment."), [](const ui::ThemeData &t) {
            return t.textTheme.bodyMedium.withColor(t.colorScheme.onSurfaceVariant);
        });
        none->setObjectName(QStringLiteral("noEvent"));
        rows->addWidget(none);
    }
    m_card = new SurfaceCard(inner);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new SectionHeader(QStringLiteral("Derniers évènements")));
    column->addWidget(m_card);
}

void LiveRecentEvents::setButtonsEnabled(bool enabled)
{
    for (QAbstractButton *button : m_card->findChildren<QAbstractButton *>())
        button->setEnabled(enabled);
}

} // namespace kelza
