#pragma once

#include "features/plans/data/plan_info.h"

#include "platform/ui/card.h"

namespace kelza {

namespace media {
class NetworkImageLoader;
}

namespace ui {
class Button;
class Label;
} // namespace ui

// One offered plan: its picture, name, monthly price ("Gratuit" when it costs exactly 0),
// description and "Souscrire". The popular plan stands out with a green border, a shadow,
// the "Populaire" badge and a filled button.
class PlanCard : public ui::Card
{
    Q_OBJECT

public:
    PlanCard(const PlanInfo &plan, bool popular, media::NetworkImageLoader *loader, QWidget *parent = nullptr);

    // "Gratuit", or the price label; the "/ mois" beside it unless free.
    static QString priceText(const PlanInfo &plan);
    static bool isFree(const PlanInfo &plan) { return plan.prix == 0; }

    bool isPopular() const { return m_popular; }
    ui::Button *subscribeButton() const { return m_subscribe; }

Q_SIGNALS:
    void subscribed();

private:
    bool m_popular;
    ui::Button *m_subscribe;
};

} // namespace kelza
