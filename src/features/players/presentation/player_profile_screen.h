#pragma once

#include "features/players/presentation/player_profile_body.h"

namespace kelza {

class ProviderContainer;

// The page of "/users/:id": the user's profile under a top bar titled with the user's name
// ("Profil" until the user has loaded), with the back arrow and the refresh button.
class PlayerProfileScreen : public PlayerProfileBody
{
    Q_OBJECT

public:
    PlayerProfileScreen(ProviderContainer &container, qint64 id, QWidget *parent = nullptr);

private:
    void updateTitle();
};

} // namespace kelza
