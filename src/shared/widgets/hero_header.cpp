#include "shared/widgets/hero_header.h"

#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/brand_gradient.h"

#include <QGraphicsDropShadowEffect>
#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr qreal kHeroHeaderRadius = AppRadius::hero;
constexpr int kSubtitleAlpha = 179; // 70 %

} // namespace

HeroHeader::HeroHeader(const QString &title, const QString &subtitle, QWidget *leading, QList<QWidget *> actions,
                       QWidget *chips, QWidget *parent)
    : QWidget(parent)
{
    auto *shadow = new QGraphicsDropShadowEffect(this);
    shadow->setColor(ui::currentTheme().brand.shadow);
    shadow->setOffset(0, 12);
    shadow->setBlurRadius(24);
    setGraphicsEffect(shadow);

    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(AppSpacing::lg, AppSpacing::lg, AppSpacing::lg, AppSpacing::lg);
    column->setSpacing(AppSpacing::md);
    auto *row = new QHBoxLayout;
    row->setSpacing(AppSpacing::form);
    if (leading)
        row->addWidget(leading);
    auto *texts = new QVBoxLayout;
    texts->setSpacing(AppSpacing::hair);
    auto *titleLabel = new ui::Label(
        title, [](const ui::ThemeData &t) { return t.textTheme.headlineSmall.withColor(t.brand.onGradient); }, this);
    titleLabel->setWordWrap(true);
    texts->addWidget(titleLabel);
    auto *subtitleLabel = new ui::Label(
        subtitle,
        [](const ui::ThemeData &t) {
            return t.textTheme.bodyMedium.withColor(ui::withAlpha(t.brand.onGradient, kSubtitleAlpha));
        },
        this);
    subtitleLabel->setWordWrap(true);
    texts->addWidget(subtitleLabel);
    row->addLayout(texts, 1);
    for (QWidget *action : actions)
        row->addWidget(action);
    column->addLayout(row);
    if (chips)
        column->addWidget(chips);
}

void HeroHeader::paintEvent(QPaintEvent *)
{
    paintBrandCard(this, kHeroHeaderRadius);
}

} // namespace kelza
