/*
 * Switches one page between two sections, the catalogue and the payment slot, by hiding one and
 * showing the other. Plans flow from the provider through `render` into the async view and on to
 * the grid; a click on a card comes back through the grid's callback to `choose`, which
 * `clearChoice` undoes. The catalogue stays built while hidden, whereas a payment view is made for
 * each choice and dropped with it.
 */
#include "features/plans/presentation/plans_screen.h"

#include "core/constants/app_theme.h"
#include "features/plans/application/plans_providers.h"
#include "features/plans/presentation/payment_view.h"
#include "features/plans/presentation/plan_grid.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/ui/async_view.h"
#include "platform/ui/material_icon.h"
#include "shared/widgets/hero_header.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kPlanSkeletonCount = 3;
constexpr int kPlanSkeletonHeight = 200; // kit: allow the height of a plan card
// Far above the stretches beside it: the payment view takes the width up to its own limit.
constexpr int kPaymentViewStretch = 100;
constexpr int kPlansHeroIconSize = 36; // kit: allow the hero header's icon
const QString kPlansTitle = QStringLiteral("Abonnements");

} // namespace

PlansScreen::PlansScreen(ProviderContainer &container, QWidget *parent)
    : ui::Page(container, parent)
    , m_container(container)
    , m_catalogue(new QWidget)
    , m_plansView(new ui::AsyncView)
    , m_grid(new PlanGrid(container.read(networkImageLoaderProvider).get(),
                          [this](const PlanInfo &plan) { choose(plan); }))
    , m_paymentSlot(new QWidget)
{
    setTitle(kPlansTitle);
    setMaxWidth(maxWidth);
    setRefresh([this] { reload(); });

    m_catalogue->setObjectName(QStringLiteral("plansCatalogue"));
    auto *column = new QVBoxLayout(m_catalogue);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::lg);
    auto *icon =
        new ui::GlyphIcon(QStringLiteral("workspace_premium"), kPlansHeroIconSize,
                          [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.brand.onGradient; });
    column->addWidget(new HeroHeader(QStringLiteral("Nos plans d'abonnement"),
                                     QStringLiteral("Choisissez la formule adaptée à votre club"), icon));
    m_plansView->setObjectName(QStringLiteral("plansView"));
    m_plansView->setStandardStates(kPlanSkeletonCount, kPlanSkeletonHeight, [this] { reload(); });
    m_plansView->setEmptyState(QStringLiteral("workspace_premium"), QStringLiteral("Aucun plan disponible"));
    m_plansView->setDataView(m_grid);
    column->addWidget(m_plansView);
    addSection(m_catalogue);

    m_paymentSlot->setObjectName(QStringLiteral("paymentSlot"));
    auto *paymentRow = new QHBoxLayout(m_paymentSlot);
    paymentRow->setContentsMargins(0, 0, 0, 0);
    // The two stretches take positions 0 and 2 once `choose` inserts the payment view at position
    // 1, so both must be in the row before any choice.
    paymentRow->addStretch(1);
    paymentRow->addStretch(1);
    m_paymentSlot->hide();
    addSection(m_paymentSlot);

    m_plans =
        container.listen(this, plansProvider, [this](const AsyncValue<QList<PlanInfo>> &plans) { render(plans); });
    // Shows the provider's present value at once, without waiting for the listener to be called.
    render(m_plans.read());
}

void PlansScreen::choose(const PlanInfo &plan)
{
    m_chosen = plan;
    // On a first choice this deletes null, which does nothing. When one choice follows another
    // directly, the old view leaves the row at once, so position 1 is again between the stretches.
    delete m_payment;
    m_payment = new PaymentView(plan);
    // Centred between two stretches: an aligned widget would lose the height its wrapped texts need.
    auto *row = static_cast<QHBoxLayout *>(m_paymentSlot->layout());
    // The view's share is 100 parts of 102, far more than its limit of 520. In a row 1000 wide,
    // the 480 left over is split into 240 on each side.
    row->insertWidget(1, m_payment, kPaymentViewStretch);
    m_catalogue->hide();
    m_paymentSlot->show();
    setTitle(QStringLiteral("Paiement"));
    // Set only while a plan is chosen; `clearChoice` removes it so that the next way back leaves
    // the page.
    setInnerBack([this] { clearChoice(); });
}

void PlansScreen::clearChoice()
{
    // Harmless when no plan is chosen: the catalogue is already on show and there is no view to
    // drop.
    m_chosen.reset();
    setInnerBack({});
    setTitle(kPlansTitle);
    m_paymentSlot->hide();
    if (m_payment) {
        // The deletion waits for the event loop, so a call that began inside the view can still
        // return through it. The pointer is cleared right away, so `paymentView` reports null from
        // here on.
        m_payment->deleteLater();
        m_payment = nullptr;
    }
    m_catalogue->show();
}

void PlansScreen::render(const AsyncValue<QList<PlanInfo>> &plans)
{
    // The first function fills the grid; the second tells the async view when a list that did
    // arrive counts as empty, for the "Aucun plan disponible" state.
    m_plansView->showValue(
        plans, [this](const QList<PlanInfo> &list) { m_grid->setPlans(list); },
        [](const QList<PlanInfo> &list) { return list.isEmpty(); });
}

void PlansScreen::reload()
{
    // Returns nothing to the caller: the new plans come in through the subscription made in the
    // constructor, which ends in `render`.
    m_container.invalidate(plansProvider);
}

} // namespace kelza
