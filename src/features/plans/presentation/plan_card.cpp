/*
 * Builds the whole card once, in the constructor, from top to bottom: picture, name, price,
 * description, button. The popular flag chooses the border, shadow, badge and button kind there,
 * and nothing changes them afterwards, so a plan whose details or popularity change needs a new
 * card. A click on the button leaves as `subscribed`, which carries no plan: whoever connects to
 * it must know which plan the card stands for.
 */
#include "features/plans/presentation/plan_card.h"

#include "core/constants/app_theme.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "shared/widgets/app_cover.h"
#include "shared/widgets/status_badge.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kPlanCoverHeight = 120; // kit: allow the picture band of a plan
constexpr int kPlanDescriptionLines = 6;
constexpr int kPopularShadowBlur = 24;
constexpr int kPopularShadowAlpha = 70;

// A function of the theme rather than a fixed value, so the colour follows whichever theme it is
// called with.
ui::BorderSide popularBorder(const ui::ThemeData &theme)
{
    return {theme.colorScheme.primary, 2};
}

ui::BorderSide plainPlanBorder(const ui::ThemeData &theme)
{
    return {theme.card.border.color, 1};
}

} // namespace

PlanCard::PlanCard(const PlanInfo &plan, bool popular, media::NetworkImageLoader *loader, QWidget *parent)
    : ui::Card(parent)
    , m_popular(popular)
    , m_subscribe(
          new ui::Button(popular ? ui::Button::Kind::Filled : ui::Button::Kind::Outlined, QStringLiteral("Souscrire")))
{
    setObjectName(popular ? QStringLiteral("popularPlanCard") : QStringLiteral("planCard"));
    setBorder(popular ? &popularBorder : &plainPlanBorder);
    if (popular) {
        auto *shadow = new QGraphicsDropShadowEffect(this);
        QColor green = AppColors::primary;
        // An alpha of 70 out of 255 is about 27 % opaque. Unlike the border, this colour is fixed
        // when the card is built.
        green.setAlpha(kPopularShadowAlpha);
        shadow->setColor(green);
        shadow->setBlurRadius(kPopularShadowBlur);
        shadow->setOffset(0, 6);
        setGraphicsEffect(shadow);
    }

    // The card itself has no padding so that the picture reaches its edges; the margins of `body`
    // inset the texts instead.
    setPadding({});
    auto *outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    outer->setSpacing(0);
    if (plan.image)
        outer->addWidget(new AppCover(loader, plan.image, kPlanCoverHeight, nullptr,
                                      CornerRadii{AppRadius::lg, AppRadius::lg, 0, 0}));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md);
    body->setSpacing(AppSpacing::sm);
    outer->addLayout(body);

    auto *nameRow = new QHBoxLayout;
    auto *name = new ui::Label(plan.nom, [](const ui::ThemeData &t) { return t.textTheme.titleLarge; });
    name->setObjectName(QStringLiteral("planName"));
    name->setMaxLines(2);
    // The name takes the spare width and the badge keeps its own. Aligned to the top, the badge
    // stays beside the first line when the name wraps onto a second.
    nameRow->addWidget(name, 1);
    if (popular) {
        auto *badge = new StatusBadge(
            QStringLiteral("Populaire"), [](const ui::ThemeData &t) { return t.colorScheme.primary; },
            QStringLiteral("star"), true);
        badge->setObjectName(QStringLiteral("popularBadge"));
        nameRow->addWidget(badge, 0, Qt::AlignTop);
    }
    body->addLayout(nameRow);

    auto *priceRow = new QHBoxLayout;
    priceRow->setSpacing(AppSpacing::xs);
    auto *price =
        new ui::Label(isFree(plan) ? QStringLiteral("Gratuit") : priceLabel(plan), [](const ui::ThemeData &t) {
            return t.textTheme.headlineSmall.withWeight(700).withColor(t.colorScheme.primary);
        });
    price->setObjectName(QStringLiteral("planPrice"));
    priceRow->addWidget(price, 0, Qt::AlignBaseline);
    // The period is a label of its own so that it can be smaller than the price; both sit on one
    // baseline.
    if (!isFree(plan)) {
        auto *month =
            new ui::Label(QStringLiteral("/ mois"), [](const ui::ThemeData &t) { return t.textTheme.bodySmall; });
        month->setObjectName(QStringLiteral("planPerMonth"));
        priceRow->addWidget(month, 0, Qt::AlignBaseline);
    }
    priceRow->addStretch(1);
    body->addLayout(priceRow);

    auto *description = new ui::Label(plan.description.value_or(QString()),
                                      [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; });
    description->setObjectName(QStringLiteral("planDescription"));
    description->setMaxLines(kPlanDescriptionLines);
    body->addWidget(description);
    // Takes any height beyond what the texts need, which keeps the button at the bottom of a card
    // made taller by its neighbours in the row.
    body->addStretch(1);

    m_subscribe->setObjectName(QStringLiteral("subscribePlan"));
    connect(m_subscribe, &QPushButton::clicked, this, &PlanCard::subscribed);
    body->addWidget(m_subscribe);
}

QString PlanCard::priceText(const PlanInfo &plan)
{
    // Composes the text anew instead of reading the labels, so a change of wording in the
    // constructor's price row has to be made here too.
    return isFree(plan) ? QStringLiteral("Gratuit") : priceLabel(plan) + QStringLiteral(" / mois");
}

} // namespace kelza
