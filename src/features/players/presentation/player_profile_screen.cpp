#include "features/players/presentation/player_profile_screen.h"

namespace kelza {

PlayerProfileScreen::PlayerProfileScreen(ProviderContainer &container, qint64 id, QWidget *parent)
    : PlayerProfileBody(container, id, {}, {}, parent)
{
    setTitle(QStringLiteral("Profil"));
    connect(this, &PlayerProfileBody::userChanged, this, &PlayerProfileScreen::updateTitle);
    updateTitle();
}

void PlayerProfileScreen::updateTitle()
{
    if (const std::optional<QString> name = lastUserName())
        setTitle(*name);
}

} // namespace kelza
