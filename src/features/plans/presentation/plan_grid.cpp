/*
 * Turns a list of plans into cards and lays them out row by row. `setPlans` matches the new list
 * against the cards on show, builds what is lacking, deletes what is left over, then calls
 * `place`; a resize calls `place` only when the number of columns changes. `m_shown` and `m_cards`
 * hold the same cards in the same order, and `m_columns` is the number used for the last placing.
 */
#include "features/plans/presentation/plan_grid.h"

#include "core/constants/app_theme.h"
#include "features/plans/presentation/plan_card.h"

#include <QGridLayout>
#include <QResizeEvent>
#include <QSet>

#include <algorithm>

namespace kelza {

namespace {

constexpr int kThreePlanColumnsWidth = 900; // kit: allow the grid's own breakpoints
constexpr int kTwoPlanColumnsWidth = 600; // kit: allow the grid's own breakpoints

} // namespace

PlanGrid::PlanGrid(media::NetworkImageLoader *loader, Subscribe subscribe, QWidget *parent)
    : QWidget(parent)
    , m_loader(loader)
    , m_subscribe(std::move(subscribe))
    , m_layout(new QGridLayout(this))
{
    setObjectName(QStringLiteral("planGrid"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(AppSpacing::md);
}

int PlanGrid::columnsFor(int width)
{
    // Both limits are inclusive: 900 gives 3 columns, 899 gives 2, 600 gives 2 and 599 gives 1.
    if (width >= kThreePlanColumnsWidth)
        return 3;
    return width >= kTwoPlanColumnsWidth ? 2 : 1;
}

std::optional<qint64> PlanGrid::popularId(const QList<PlanInfo> &plans)
{
    if (plans.size() < 3)
        return std::nullopt;
    // Positions count from 0 and the division drops the remainder: 3 plans give position 1, 4 and
    // 5 plans give position 2.
    return plans.at(plans.size() / 2).id;
}

void PlanGrid::setPlans(const QList<PlanInfo> &plans)
{
    const std::optional<qint64> popular = popularId(plans);
    // The card of a plan shown as it was stays; the others are built again.
    QList<Shown> next;
    QSet<PlanCard *> kept;
    for (const PlanInfo &plan : plans) {
        // With fewer than three plans `popular` is empty, and an empty optional equals no id, so
        // no card stands out.
        const bool isPopular = popular == plan.id;
        const auto same = std::find_if(m_shown.cbegin(), m_shown.cend(), [&](const Shown &shown) {
            // A card already kept is passed over, so two equal plans in the list get two cards
            // instead of sharing one.
            return shown.plan == plan && shown.popular == isPopular && !kept.contains(shown.card);
        });
        if (same != m_shown.cend()) {
            kept.insert(same->card);
            next.append(*same);
            continue;
        }
        auto *card = new PlanCard(plan, isPopular, m_loader, this);
        // The plan is captured by value, as the list it comes from may be gone by the time of the
        // click.
        connect(card, &PlanCard::subscribed, this, [this, plan] { m_subscribe(plan); });
        next.append({plan, isPopular, card});
    }
    // Deletion waits until the whole list is matched, since any old card may still be claimed by a
    // later plan. `m_cards` points to deleted cards until it is refilled below, so nothing may use
    // it in between.
    for (const Shown &shown : std::as_const(m_shown)) {
        if (!kept.contains(shown.card))
            delete shown.card;
    }
    m_shown = std::move(next);
    m_cards.clear();
    for (const Shown &shown : std::as_const(m_shown))
        m_cards.append(shown.card);
    place();
}

void PlanGrid::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    if (columnsFor(event->size().width()) != m_columns)
        place();
}

void PlanGrid::place()
{
    m_columns = columnsFor(width());
    // Removing a card from the layout only frees its cell; the card stays a child of the grid.
    for (PlanCard *card : m_cards)
        m_layout->removeWidget(card);
    // Columns no longer in use go back to stretch 0; otherwise a grid shrunk from 3 columns to 1
    // would still share its width with two empty ones.
    for (int column = 0; column < 3; ++column)
        m_layout->setColumnStretch(column, column < m_columns ? 1 : 0);
    // With 2 columns, the card at position 3 goes to row 1, column 1. `columnsFor` returns at
    // least 1, so the division is always defined.
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        m_layout->addWidget(m_cards.at(i), int(i / m_columns), int(i % m_columns));
}

} // namespace kelza
