#include "features/matches/presentation/live/live_team_panel.h"

#include "features/matches/data/models/match_game.h"
#include "features/matches/presentation/live/live_event_types.h"
#include "features/matches/presentation/match_detail/match_detail_rules.h"
#include "platform/ui/button.h"
#include "platform/ui/color_math.h"
#include "platform/ui/expandable_section.h"
#include "platform/ui/label.h"
#include "platform/ui/tokens.h"
#include "platform/ui/wrap_layout.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/surface_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kLivePanelLogoSize = AppAvatarSize::lg;
// An event's colour that reads on the card as a brand or status accent (3:1) is kept; one that
// does not (the navy inks on the dark card, the amber on the light one) is mixed towards the
// text colour until it reads as body text.
constexpr qreal kAccentContrast = 3.0;
constexpr qreal kBodyContrast = 4.5;

QColor buttonInk(const QColor &color, const ui::ThemeData &t)
{
    if (ui::contrastRatio(color, t.card.color) >= kAccentContrast)
        return color;
    return ui::readableOn(color, t.card.color, t.colorScheme.onSurface, kBodyContrast);
}

} // namespace

LiveTeamPanel::LiveTeamPanel(media::NetworkImageLoader *loader, const QString &name, const std::optional<QString> &logo,
                             std::function<void(const QString &type)> onEvent, QWidget *parent)
    : QWidget(parent)
    , m_onEvent(std::move(onEvent))
{
    setObjectName(QStringLiteral("teamPanel"));
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::sm);
    auto *head = new QHBoxLayout;
    head->setSpacing(AppSpacing::sm);
    head->addWidget(new AppAvatar(loader, logo, name, kLivePanelLogoSize, true));
    auto *title = new ui::Label(name, [](const ui::ThemeData &t) { return t.textTheme.titleMedium; });
    title->setObjectName(QStringLiteral("panelName"));
    title->setElided(true);
    head->addWidget(title, 1);
    column->addLayout(head);
    column->addWidget(wrapOf(live_console::teamEvents(), true));
    m_statistics =
        new ui::ExpandableSection(QStringLiteral("Statistiques de jeu"), wrapOf(live_console::gameStatistics(), false));
    column->addWidget(m_statistics);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    // Beside a taller panel (its statistics open) the card keeps its own height, at the top.
    layout->addWidget(new SurfaceCard(inner), 0, Qt::AlignTop);
}

QWidget *LiveTeamPanel::wrapOf(const QStringList &types, bool shortLabels)
{
    auto *box = new QWidget;
    auto *wrap = new ui::WrapLayout(AppSpacing::xs, AppSpacing::xs, box);
    wrap->setContentsMargins(0, 0, 0, 0);
    for (const QString &type : types)
        wrap->addWidget(button(type, shortLabels ? GameEventType::label(type) : type));
    return box;
}

ui::Button *LiveTeamPanel::button(const QString &type, const QString &text)
{
    const match_detail::EventStyle style = match_detail::eventStyle(type);
    auto *button = new ui::Button(ui::Button::Kind::Outlined, text);
    button->setObjectName(QStringLiteral("eventType"));
    button->setProperty("eventType", type);
    button->setIconName(style.icon);
    const ui::ColorRole color = [eventColor = style.color](const ui::ThemeData &t) {
        return buttonInk(eventColor(t), t);
    };
    button->setColors({.foreground = color, .outline = color});
    connect(button, &QPushButton::clicked, this, [this, type] { m_onEvent(type); });
    m_buttons.append(button);
    return button;
}

void LiveTeamPanel::setButtonsEnabled(bool enabled)
{
    for (ui::Button *button : m_buttons)
        button->setEnabled(enabled);
}

} // namespace kelza
