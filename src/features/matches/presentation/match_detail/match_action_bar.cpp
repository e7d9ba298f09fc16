#include "features/matches/presentation/match_detail/match_action_bar.h"

#include "features/matches/application/matches_providers.h"
#include "platform/providers/provider_container.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/keyboard_focus.h"
#include "platform/ui/screen_action.h"
#include "platform/ui/tokens.h"
#include "platform/ui/wrap_layout.h"
#include "shared/paths/matches_paths.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/follow_button.h"

namespace kelza {

namespace {

ui::Button *actionButton(ui::Button::Kind kind, const QString &text, const QString &icon, const QString &name)
{
    auto *button = new ui::Button(kind, text);
    button->setObjectName(name);
    button->setIconName(icon);
    return button;
}

} // namespace

MatchActionBar::MatchActionBar(ProviderContainer &container, const MatchGame &match, const match_detail::Viewer &viewer,
                               QWidget *parent)
    : QWidget(parent)
    , m_container(container)
    , m_row(new ui::WrapLayout(AppSpacing::xs, AppSpacing::xs, this))
{
    setObjectName(QStringLiteral("actionBar"));
    m_row->setContentsMargins(0, 0, 0, 0);
    setMatch(match, viewer);
}

void MatchActionBar::setMatch(const MatchGame &match, const match_detail::Viewer &viewer)
{
    const match_detail::ActionButtons shown = match_detail::actionButtons(match, viewer);
    const bool sameButtons = m_shown == shown && m_match.id == match.id;
    m_match = match;
    if (sameButtons)
        return;
    m_shown = shown;
    const QWidget *focus = ui::focusWithin(this);
    const QString focusName = focus ? focus->objectName() : QString();
    clearLayout(m_row);
    buildButtons(shown);
    if (focus)
        ui::focusTakerIn(this, focusName)->setFocus(Qt::OtherFocusReason);
}

void MatchActionBar::buildButtons(const match_detail::ActionButtons &shown)
{
    ProviderContainer &container = m_container;
    const qint64 id = m_match.id;
    if (shown.follow) {
        m_row->addWidget(new FollowButton(container, QStringLiteral("matchs"), id, QStringLiteral("Suivre ce match"),
                                          QStringLiteral("Ne plus suivre"), false));
    }
    if (shown.announce) {
        auto *announce = actionButton(ui::Button::Kind::Filled, QStringLiteral("Annoncer ce match"),
                                      QStringLiteral("campaign"), QStringLiteral("announceButton"));
        connect(announce, &QPushButton::clicked, this,
                [&container, id] { Navigation(container).open(matches_paths::live(id)); });
        m_row->addWidget(announce);
    }
    if (shown.media) {
        auto *media = actionButton(ui::Button::Kind::Outlined, QStringLiteral("Médiater ce match"),
                                   QStringLiteral("photo_camera"), QStringLiteral("mediaButton"));
        connect(media, &QPushButton::clicked, this,
                [&container, id] { Navigation(container).open(matches_paths::media(id)); });
        m_row->addWidget(media);
    }
    if (shown.edit) {
        auto *editButton = actionButton(ui::Button::Kind::Outlined, QStringLiteral("Modifier"), QStringLiteral("edit"),
                                        QStringLiteral("editButton"));
        connect(editButton, &QPushButton::clicked, this,
                [this, &container] { ui::ScreenAction::detached(this, edit(&container, m_match)); });
        m_row->addWidget(editButton);
    }
}

QCoro::Task<> MatchActionBar::edit(ProviderContainer *container, MatchGame match)
{
    co_await Navigation(*container).push(matches_paths::edit(match.id), match);
    matchChanged(*container, match.id);
}

} // namespace kelza
