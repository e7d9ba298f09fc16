#pragma once

#include "shared/models/player_user.h"
#include "shared/widgets/url_opener.h"

#include <QList>
#include <QUrl>
#include <QWidget>

#include <optional>

namespace kelza {

namespace ui {
class Button;
}

// The user's social profiles as compact buttons (Facebook, Twitter, Instagram, LinkedIn,
// those given). Nothing (no space) when the user has none. A press opens the profile in
// the browser; a link that cannot be opened shows "Impossible d'ouvrir ce lien.".
class SocialLinks : public QWidget
{
    Q_OBJECT

public:
    // `opener` defaults to the desktop's URL handler; either is kept behind the allow-list
    // of external addresses.
    explicit SocialLinks(const PlayerUser &user, UrlOpener opener = {}, QWidget *parent = nullptr);

    // The address a stored link opens: "https://" is put before a link that does not begin
    // with "http". Only a valid http or https address with a host is opened; none otherwise.
    static std::optional<QUrl> linkAddress(const QString &link);

    QList<ui::Button *> buttons() const { return m_buttons; }

private:
    void open(const QString &link);

    UrlOpener m_opener;
    QList<ui::Button *> m_buttons;
};

} // namespace kelza
