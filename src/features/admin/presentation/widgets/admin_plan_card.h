#pragma once

#include "features/admin/data/models/plan.h"
#include "platform/ui/card.h"
#include "platform/ui/screen_action.h"

#include <QString>

namespace kelza {

class ProviderContainer;
class StatusBadge;

namespace ui {
class Button;
class Label;
} // namespace ui

// A plan's price: rounded to whole francs CFA, grouped by three ("15 000 F CFA").
QString formatPlanPrice(double prix);

// One plan of the administrators' catalogue: its cover with the "Actif" or "Inactif" badge,
// name, price and description, and its actions: "Modifier" opens the plan form over the page,
// "Activer"/"Désactiver" switches its status at once, the bin deletes it once confirmed. The
// card keeps no busy state: its buttons stay enabled while a request runs. A refusal shows its
// message in a snack bar; a success reads the plans list again.
class AdminPlanCard : public ui::Card
{
    Q_OBJECT

public:
    AdminPlanCard(ProviderContainer &container, const Plan &plan, QWidget *parent = nullptr);

    const Plan &plan() const { return m_plan; }
    static bool isActive(const Plan &plan) { return plan.statut == 1; }

    StatusBadge *statusBadge() const { return m_badge; }
    ui::Label *descriptionLabel() const { return m_description; }
    ui::Button *editButton() const { return m_edit; }
    ui::Button *toggleButton() const { return m_toggle; }
    ui::Button *deleteButton() const { return m_delete; }

    void edit();
    void toggle();
    void confirmDeletion();

private:
    ProviderContainer &m_container;
    Plan m_plan;
    StatusBadge *m_badge;
    ui::Label *m_description;
    ui::Button *m_edit;
    ui::Button *m_toggle;
    ui::Button *m_delete;
    ui::ScreenAction m_deletion;
};

} // namespace kelza
