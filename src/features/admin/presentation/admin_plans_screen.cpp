/*
 * Lists the subscription plans as cards under a header with a create button. The record list
 * watches plansListProvider itself and builds an AdminPlanCard for a plan through the callback
 * given here, so this class holds no plan data of its own. Pulling in fresh data goes through the
 * list's refresh(), and the create button opens the new plan's path. The side margins depend on
 * the page's width: placeBody() picks them at construction and again on each resize.
 */
#include "features/admin/presentation/admin_plans_screen.h"

#include "core/constants/app_theme.h"
#include "features/admin/application/admin_providers.h"
#include "features/admin/presentation/widgets/admin_plan_card.h"
#include "features/admin/presentation/widgets/admin_width.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/label.h"
#include "shared/paths/admin_paths.h"

#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

#include <algorithm>

namespace kelza {

namespace {

constexpr int kAdminPlanSkeletons = 3;
constexpr int kAdminPlanSkeletonHeight = 120; // kit: allow the height of a plan card's placeholder

} // namespace

AdminPlansScreen::AdminPlansScreen(ProviderContainer &container, QWidget *parent)
    : AdminScaffold(container, AdminSection::plans, parent)
    , m_container(container)
    , m_list(new ui::RecordList<Plan>([](const Plan &plan) { return plan.id; }))
{
    m_list->setObjectName(QStringLiteral("adminPlansList"));
    // header() also sets m_create, so it is called once; a second call would point createButton()
    // at another button.
    m_list->addHeader(header(), AppSpacing::md);
    m_list->setSkeleton(kAdminPlanSkeletons, kAdminPlanSkeletonHeight, AppSpacing::sm);
    m_list->setEmptyState(QStringLiteral("card_membership"), QStringLiteral("Aucun plan pour le moment"),
                          QStringLiteral("Créez votre premier plan d'abonnement."));
    // The cards are built through `this`, with the member reference to the container, because the
    // callback outlives the constructor's own parameters.
    ui::CardView *cards = m_list->showCards([this](const Plan &plan) { return new AdminPlanCard(m_container, plan); },
                                            &AdminPlansScreen::columnsFor);
    cards->setSpacing(AppSpacing::md);
    m_list->watch(container, plansListProvider);
    addSection(m_list);
    setRefresh([this] { m_list->refresh(); });
    // Gives the body its margins now, without waiting for a first resize event.
    placeBody();
}

// Integer division counts the full columns that fit, then the clamp bounds it: 379 gives 0 and
// becomes 1, 1000 gives 2, and 1900 gives 5 and becomes 4. A width of 0 still yields one column.
int AdminPlansScreen::columnsFor(int width)
{
    return std::clamp(width / kPlanColumnWidth, 1, kMaxPlanColumns);
}

QWidget *AdminPlansScreen::header()
{
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::sm);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpacing::xxs);
    texts->addWidget(new ui::Label(QStringLiteral("Plans d'abonnement"),
                                   [](const ui::ThemeData &t) { return t.textTheme.headlineSmall; }));
    auto *subtitle = new ui::Label(QStringLiteral("Offres proposées aux équipes."),
                                   [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; });
    subtitle->setMaxLines(2);
    texts->addWidget(subtitle);
    // The texts take the spare width through their stretch of 1, which leaves the button at its
    // own size on the right in a left-to-right layout.
    layout->addLayout(texts, 1);
    m_create = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Créer un plan"));
    m_create->setObjectName(QStringLiteral("createPlan"));
    m_create->setIconName(QStringLiteral("add"));
    connect(m_create, &QPushButton::clicked, this, [this] { Navigation(m_container).open(admin_paths::newPlan()); });
    layout->addWidget(m_create, 0, Qt::AlignVCenter);
    return row;
}

// A new width may cross the limit isAdminWide() tests, so the margins are chosen again after the
// base has handled the event.
void AdminPlansScreen::resizeEvent(QResizeEvent *event)
{
    ui::Page::resizeEvent(event);
    placeBody();
}

void AdminPlansScreen::placeBody()
{
    const int side = isAdminWide(this) ? AppSpacing::xl : AppSpacing::md;
    const QMargins margins(side, AppSpacing::md, side, AppSpacing::xl);
    // Most resizes stay on the same side of the limit; comparing first avoids setting equal
    // margins again on each of them.
    if (margins != m_margins) {
        m_margins = margins;
        setBodyMargins(margins);
    }
}

} // namespace kelza
