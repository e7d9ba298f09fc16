#pragma once

#include "features/plans/data/plan_info.h"
#include "platform/providers/async_value.h"
#include "platform/providers/provider_subscription.h"
#include "platform/screen/page.h"

#include <QList>

#include <optional>

namespace kelza {

class PaymentView;
class PlanGrid;
class ProviderContainer;

namespace ui {
class AsyncView;
}

// The plans offered to clubs ("Abonnements"): a header and the plan cards. "Souscrire" shows,
// in place of the catalogue, how to pay for that plan ("Paiement"); every way back then returns
// to the catalogue before it leaves the page.
class PlansScreen : public ui::Page
{
    Q_OBJECT

public:
    static constexpr int maxWidth = 1000;

    explicit PlansScreen(ProviderContainer &container, QWidget *parent = nullptr);

    const std::optional<PlanInfo> &chosenPlan() const { return m_chosen; }
    void choose(const PlanInfo &plan);
    void clearChoice();

    QWidget *catalogue() const { return m_catalogue; }
    ui::AsyncView *plansView() const { return m_plansView; }
    PlanGrid *grid() const { return m_grid; }
    // The payment view of the chosen plan, or null.
    PaymentView *paymentView() const { return m_payment; }

private:
    void render(const AsyncValue<QList<PlanInfo>> &plans);
    void reload();

    ProviderContainer &m_container;
    QWidget *m_catalogue;
    ui::AsyncView *m_plansView;
    PlanGrid *m_grid;
    QWidget *m_paymentSlot;
    PaymentView *m_payment = nullptr;
    std::optional<PlanInfo> m_chosen;
    ProviderSubscription<AsyncValue<QList<PlanInfo>>> m_plans;
};

} // namespace kelza
