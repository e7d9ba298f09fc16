#include "features/matches/presentation/live/live_recent_events.h"

#include "features/matches/presentation/match_detail/match_event_row.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/keyboard_focus.h"
#include "platform/ui/label.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/section_header.h"
#include "shared/widgets/surface_card.h"

#include <QAbstractButton>

#include <optional>
#include <utility>

namespace kelza {

LiveRecentEvents::LiveRecentEvents(media::NetworkImageLoader *loader,
                                   std::function<void(const GameEvent &event, bool valid)> onSetEvent, QWidget *parent)
    : QWidget(parent)
    , m_loader(loader)
    , m_onSetEvent(std::move(onSetEvent))
    , m_rows(new QVBoxLayout)
    , m_none(new ui::Label(QStringLiteral("Aucun évènement pour le moment."), [](const ui::ThemeData &t) {
        return t.textTheme.bodyMedium.withColor(t.colorScheme.onSurfaceVariant);
    }))
{
    setObjectName(QStringLiteral("recentEvents"));
    m_none->setObjectName(QStringLiteral("noEvent"));
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    m_rows->setContentsMargins(0, 0, 0, 0);
    m_rows->setSpacing(AppSpacing::xxs);
    column->addLayout(m_rows);
    column->addWidget(m_none);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(new SectionHeader(QStringLiteral("Derniers évènements")));
    layout->addWidget(new SurfaceCard(inner));
}

void LiveRecentEvents::showEvents(const MatchOverview &overview)
{
    const QList<GameEvent> &events = overview.events;
    QHash<qint64, Row> shown;
    QList<QWidget *> order;
    std::optional<std::pair<qint64, bool>> focusTaker; // the event and whether from the keyboard
    for (qsizetype index = events.size() - 1; index >= 0 && order.size() < shownEvents; --index) {
        const GameEvent &event = events.at(index);
        // An id given twice shows once, where it is newest.
        if (shown.contains(event.id))
            continue;
        // A row is kept while its event stays as it was; a new or changed event gets a new row,
        // which takes the keyboard focus the former one held.
        Row row = m_shown.take(event.id);
        if (!row.widget || row.event != event) {
            if (const QWidget *focused = row.widget ? ui::focusWithin(row.widget) : nullptr)
                focusTaker = {event.id, ui::focusFromKeyboard(*focused)};
            delete row.widget;
            row = {event, build(event)};
        }
        shown.insert(event.id, row);
        order.append(row.widget);
    }
    for (const Row &gone : std::as_const(m_shown))
        delete gone.widget;
    m_shown = std::move(shown);

    // Newest first: in the layout, among the children (as they are listed) and for the keyboard.
    // A row already in its place stays in the layout (the rows gone left it when deleted): put
    // back, it would be shown again, and the whole page laid out again with it.
    for (int index = 0; index < order.size(); ++index) {
        QWidget *row = order.at(index);
        const QLayoutItem *item = m_rows->itemAt(index);
        if (item && item->widget() == row)
            continue;
        if (m_rows->indexOf(row) >= 0)
            m_rows->removeWidget(row);
        m_rows->insertWidget(index, row);
    }
    QWidget *previous = nullptr;
    for (QWidget *row : std::as_const(order)) {
        row->raise();
        for (QAbstractButton *button : row->findChildren<QAbstractButton *>()) {
            if (previous)
                QWidget::setTabOrder(previous, button);
            previous = button;
        }
    }
    m_none->setVisible(order.isEmpty());
    if (focusTaker && m_shown.contains(focusTaker->first)) {
        if (QWidget *control = ui::firstFocusable(m_shown.value(focusTaker->first).widget))
            control->setFocus(focusTaker->second ? Qt::TabFocusReason : Qt::OtherFocusReason);
    }
}

QWidget *LiveRecentEvents::build(const GameEvent &event)
{
    ++m_built;
    std::function<void(bool)> setValidity;
    if (event.idEquipe != 0)
        setValidity = [onSetEvent = m_onSetEvent, event](bool valid) { onSetEvent(event, valid); };
    // The row names no team: the match it is given is not read.
    auto *row = new MatchEventRow(m_loader, MatchGame(), event, setValidity, false);
    for (QAbstractButton *button : row->findChildren<QAbstractButton *>())
        button->setEnabled(m_enabled);
    return row;
}

void LiveRecentEvents::setButtonsEnabled(bool enabled)
{
    m_enabled = enabled;
    for (const Row &row : std::as_const(m_shown)) {
        for (QAbstractButton *button : row.widget->findChildren<QAbstractButton *>())
            button->setEnabled(enabled);
    }
}

} // namespace kelza
