#include "features/activities/presentation/widgets/activity_status_actions.h"

#include "core/constants/app_theme.h"
#include "features/activities/data/models/activity.h"
#include "features/activities/presentation/widgets/activity_status_style.h"
#include "platform/ui/button.h"
#include "platform/ui/color_math.h"
#include "platform/ui/theme_data.h"

#include <QBoxLayout>

namespace kelza {

namespace {

struct StatusStep
{
    QString label;
    QString icon;
    qint64 statut;
};

// The steps offered from `statut`, in the order they show.
QList<StatusStep> stepsFrom(qint64 statut)
{
    QList<StatusStep> steps;
    if (statut == 0)
        steps.append({QStringLiteral("Commencer"), QStringLiteral("play_arrow"), 1});
    if (statut == 1)
        steps.append({QStringLiteral("Terminer"), QStringLiteral("check"), 3});
    if (statut == 0)
        steps.append({QStringLiteral("Annuler"), QStringLiteral("close"), 2});
    return steps;
}

// White, as on the other filled buttons, where it reaches the 3:1 their bold labels need;
// navy on a colour as light as the amber of "Commencer".
QColor labelOn(const QColor &background, const ui::ThemeData &theme)
{
    constexpr qreal kBoldLabelContrast = 3.0;
    const QColor white = theme.brand.onGradient;
    return ui::contrastRatio(white, background) >= kBoldLabelContrast ? white : theme.status.ink;
}

} // namespace

ActivityStatusActions::ActivityStatusActions(const Activity &activity, std::function<void(qint64 statut)> onChange,
                                             bool compact, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("statusActions"));
    const QList<StatusStep> steps = stepsFrom(activity.statut);
    if (steps.isEmpty()) {
        setFixedSize(0, 0);
        return;
    }
    auto *layout = new QBoxLayout(compact ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::xs);
    for (const StatusStep &step : steps) {
        auto *button = new ui::Button(ui::Button::Kind::Filled, step.label);
        button->setIconName(step.icon);
        const ui::ColorRole background = ActivityStatusStyle::of(step.statut).color;
        button->setColors({.background = background,
                           .foreground = [background](const ui::ThemeData &t) { return labelOn(background(t), t); }});
        connect(button, &QPushButton::clicked, this, [onChange, statut = step.statut] { onChange(statut); });
        layout->addWidget(button, compact ? 1 : 0);
        m_buttons.append(button);
    }
}

} // namespace kelza
