#pragma once

#include "platform/ui/pressable_button.h"

#include <QString>

#include <optional>

class QMenu;
class QHBoxLayout;

namespace kelza {

class ElidedLabel;

namespace media {
class NetworkImageLoader;
}

namespace ui {
class GlyphIcon;
}

// The account block at the bottom of the sidebar: the user's avatar and, extended, the
// name, the e-mail and an unfold glyph. It opens the account menu ("Mon profil",
// "Paramètres", "Déconnexion").
class UserFooter : public ui::PressableButton
{
    Q_OBJECT

public:
    explicit UserFooter(QWidget *parent = nullptr);

    // Empty texts and no avatar while nobody is signed in.
    // Where the user's picture comes from (none: the initials only); before setUser().
    void setImageLoader(media::NetworkImageLoader *loader) { m_imageLoader = loader; }
    void setUser(const QString &fullName, const QString &email, const std::optional<QString> &avatar);
    void setExtended(bool extended);
    bool isExtended() const { return m_extended; }

    QString fullName() const;
    QString email() const;
    QMenu *accountMenu() const { return m_menu; }

Q_SIGNALS:
    // "Mon profil" or "Paramètres" was chosen.
    void navigate(const QString &path);
    // "Déconnexion" was chosen.
    void logoutRequested();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void showMenu();

    QHBoxLayout *m_layout;
    QWidget *m_avatar = nullptr;
    ElidedLabel *m_name;
    ElidedLabel *m_email;
    ui::GlyphIcon *m_unfold;
    QMenu *m_menu;
    QString m_fullName;
    std::optional<QString> m_avatarPath;
    bool m_extended = true;
    media::NetworkImageLoader *m_imageLoader = nullptr;
};

} // namespace kelza
