#include "features/admin/presentation/widgets/admin_plan_card.h"

#include "core/constants/app_theme.h"
#include "features/admin/application/plan_saving.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/snack_bar.h"
#include "platform/ui/wrap_layout.h"
#include "shared/paths/admin_paths.h"
#include "shared/utils/amount_text.h"
#include "shared/widgets/app_cover.h"
#include "shared/widgets/status_badge.h"

#include <QGridLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kAdminPlanCoverHeight = 140; // kit: allow the picture band of a plan card
constexpr int kAdminPlanDescriptionLines = 3;

QString planDescriptionText(const Plan &plan)
{
    const QString description = plan.description.value_or(QString());
    return description.isEmpty() ? QStringLiteral("Aucune description.") : description;
}

void showPlanFailure(QWidget *card, const QString &message)
{
    if (!message.isEmpty())
        ui::showSnack(card, message, true);
}

} // namespace

QString formatPlanPrice(double prix)
{
    return amountText(prix);
}

AdminPlanCard::AdminPlanCard(ProviderContainer &container, const Plan &plan, QWidget *parent)
    : ui::Card(parent)
    , m_container(container)
    , m_plan(plan)
    , m_deletion(this, {.showError = [this](const QString &message) { showPlanFailure(this, message); }})
{
    setObjectName(QStringLiteral("adminPlanCard"));
    setPadding({});
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);

    // The badge over the cover's top right corner.
    auto *coverArea = new QGridLayout;
    coverArea->setContentsMargins(0, 0, 0, 0);
    coverArea->addWidget(new AppCover(container.read(networkImageLoaderProvider).get(), plan.image,
                                      kAdminPlanCoverHeight, nullptr, CornerRadii{AppRadius::lg, AppRadius::lg, 0, 0}),
                         0, 0);
    const bool active = isActive(plan);
    m_badge = new StatusBadge(active ? QStringLiteral("Actif") : QStringLiteral("Inactif"),
                              active ? StatusBadge::ColorRole([](const ui::ThemeData &t) { return t.status.success; })
                                     : StatusBadge::ColorRole([](const ui::ThemeData &t) { return t.status.warning; }),
                              {}, true);
    m_badge->setObjectName(QStringLiteral("planStatusBadge"));
    auto *badgeCorner = new QVBoxLayout;
    badgeCorner->setContentsMargins(AppSpacing::grid, AppSpacing::grid, AppSpacing::grid, AppSpacing::grid);
    badgeCorner->addWidget(m_badge, 0, Qt::AlignTop | Qt::AlignRight);
    coverArea->addLayout(badgeCorner, 0, 0);
    outer->addLayout(coverArea);

    auto *body = new QVBoxLayout;
    body->setContentsMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md);
    body->setSpacing(AppSpacing::xs);
    outer->addLayout(body);

    auto *name = new ui::Label(plan.nom, [](const ui::ThemeData &t) { return t.textTheme.titleLarge; });
    name->setObjectName(QStringLiteral("planName"));
    name->setMaxLines(2);
    body->addWidget(name);
    auto *price = new ui::Label(formatPlanPrice(plan.prix), [](const ui::ThemeData &t) {
        ui::TextStyle style = t.textTheme.titleMedium;
        style.color = t.colorScheme.primary;
        return style;
    });
    price->setObjectName(QStringLiteral("planPrice"));
    body->addWidget(price);
    m_description =
        new ui::Label(planDescriptionText(plan), [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; });
    m_description->setObjectName(QStringLiteral("planDescription"));
    m_description->setMaxLines(kAdminPlanDescriptionLines);
    body->addWidget(m_description);

    auto *actions = new ui::WrapLayout(AppSpacing::xs, AppSpacing::xs);
    m_edit = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Modifier"));
    m_edit->setObjectName(QStringLiteral("editPlan"));
    m_edit->setIconName(QStringLiteral("edit"));
    connect(m_edit, &QPushButton::clicked, this, &AdminPlanCard::edit);
    actions->addWidget(m_edit);
    m_toggle =
        new ui::Button(ui::Button::Kind::Outlined, active ? QStringLiteral("Désactiver") : QStringLiteral("Activer"));
    m_toggle->setObjectName(QStringLiteral("togglePlan"));
    m_toggle->setIconName(active ? QStringLiteral("pause") : QStringLiteral("play_arrow"));
    connect(m_toggle, &QPushButton::clicked, this, &AdminPlanCard::toggle);
    actions->addWidget(m_toggle);
    m_delete = ui::Button::icon(QStringLiteral("delete_outline"), QStringLiteral("Supprimer"));
    m_delete->setObjectName(QStringLiteral("deletePlan"));
    m_delete->setToolTip(QStringLiteral("Supprimer"));
    m_delete->setColors({.foreground = [](const ui::ThemeData &t) { return t.colorScheme.error; }});
    connect(m_delete, &QPushButton::clicked, this, &AdminPlanCard::confirmDeletion);
    actions->addWidget(m_delete);
    body->addSpacing(AppSpacing::xs);
    body->addLayout(actions);
    body->addStretch(1);
}

void AdminPlanCard::edit()
{
    Navigation(m_container).open(admin_paths::editPlan(m_plan.id), m_plan);
}

void AdminPlanCard::toggle()
{
    ui::ScreenAction::detached(this, togglePlanStatus(&m_container, m_plan),
                               [this](const QString &message) { showPlanFailure(this, message); });
}

void AdminPlanCard::confirmDeletion()
{
    m_deletion.confirmThenRun({QStringLiteral("Supprimer ce plan ?"),
                               QStringLiteral("« ") + m_plan.nom + QStringLiteral(" » sera définitivement supprimé."),
                               QStringLiteral("Supprimer"), true},
                              [container = &m_container, id = m_plan.id] { return deletePlan(container, id); });
}

} // namespace kelza
