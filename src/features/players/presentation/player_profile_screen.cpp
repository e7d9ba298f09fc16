#include "features/players/presentation/player_profile_screen.h"

#include "features/players/presentation/player_profile_body.h"
#include "platform/routing/back_button.h"
#include "platform/ui/refresh_action.h"
#include "platform/ui/themed_label.h"
#include "shared/widgets/page_layout.h"

#include <QHBoxLayout>
#include <QPushButton>

namespace kelza {

PlayerProfileScreen::PlayerProfileScreen(ProviderContainer &container, qint64 id, QWidget *parent)
    : QWidget(parent)
    , m_body(new PlayerProfileBody(container, id))
{
    auto *bar = new QHBoxLayout;
    bar->setContentsMargins(8, 8, 16, 8);
    bar->addWidget(new BackButton(container, this));
    m_title = new ui::ThemedLabel(QStringLiteral("Profil"), [](const ui::ThemeData &t) {
        return t.textTheme.titleLarge.withColor(t.appBar.foreground);
    });
    m_title->setObjectName(QStringLiteral("screenTitle"));
    bar->addWidget(m_title, 1);
    bar->addWidget(m_body->refreshAction()->createButton(this));

    layOutPage(this, bar, m_body);

    connect(m_body, &PlayerProfileBody::userChanged, this, [this] { updateTitle(); });
    updateTitle();
}

QString PlayerProfileScreen::title() const
{
    return m_title->text();
}

void PlayerProfileScreen::updateTitle()
{
    if (const std::optional<QString> name = m_body->lastUserName())
        m_title->setText(*name);
}

} // namespace kelza
