#pragma once

#include "features/admin/data/models/plan.h"
#include "features/admin/presentation/widgets/admin_scaffold.h"
#include "platform/ui/record_list.h"

namespace kelza {

class ProviderContainer;

namespace ui {
class Button;
}

// The administrators' catalogue of subscription plans, active or not, as a grid of cards in
// the server's order, with the button that creates one. The cards shown stay while the list
// is read again.
class AdminPlansScreen : public AdminScaffold
{
    Q_OBJECT

public:
    // The widest card before the grid takes another column.
    static constexpr int kPlanColumnWidth = 380; // kit: allow the width of a plan card
    static constexpr int kMaxPlanColumns = 4;

    explicit AdminPlansScreen(ProviderContainer &container, QWidget *parent = nullptr);

    // Columns for a content `width`: one per 380 pixels, from 1 to 4.
    static int columnsFor(int width);

    ui::RecordList<Plan> *list() const { return m_list; }
    ui::Button *createButton() const { return m_create; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *header();
    void placeBody();

    ProviderContainer &m_container;
    ui::RecordList<Plan> *m_list;
    ui::Button *m_create = nullptr;
    QMargins m_margins;
};

} // namespace kelza
