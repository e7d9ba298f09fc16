#pragma once

#include "platform/ui/color_role.h"

#include <QColor>
#include <QWidget>

#include <optional>

namespace kelza {

class NetworkPicture;

namespace media {
class NetworkImageLoader;
}

// The two colours of an initials tile, drawn from the top-left to the bottom-right corner.
struct AvatarColors
{
    QColor first;
    QColor second;

    friend bool operator==(const AvatarColors &, const AvatarColors &) = default;
};

// What picks the colours of a name: the name with its accents composed one way and its blanks
// collapsed, so that one person or team has one colour wherever its name comes from.
QString avatarColorKey(const QString &name);
// The palette entry (0..5) of a name: a hash of the characters of its key that is the same on
// every run and every machine, modulo the palette's size.
int avatarPaletteIndex(const QString &name);
// The gradient of a name in the current theme or in `theme`. On a dark surface a gradient as
// dark as the surface (the navy one on the dark theme's cards) is lifted until it stands out.
AvatarColors avatarColorsFor(const QString &name);
AvatarColors avatarColorsFor(const QString &name, const ui::ThemeData &theme);

// A person's or a team's picture, `size` square: a circle, or a rounded square when
// `rounded`. Until the picture arrives, and when there is none or it cannot be loaded,
// the initials of `name` stand in its place on a gradient picked from the name.
class AppAvatar : public QWidget
{
    Q_OBJECT

public:
    // `loader`: where the picture comes from (none: the initials only).
    AppAvatar(media::NetworkImageLoader *loader, const std::optional<QString> &url, const QString &name, int size,
              bool rounded = false, ui::BorderRole border = {}, QWidget *parent = nullptr);

    QString initials() const { return m_initials; }
    // The gradient of the initials in the current theme.
    AvatarColors colors() const;
    // Whether a picture is loading, and whether one is shown in place of the initials.
    bool isLoadingPicture() const;
    bool showsPicture() const;

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    QString m_initials;
    QString m_name;
    int m_size;
    qreal m_radius;
    ui::BorderRole m_border;
    NetworkPicture *m_picture;
};

} // namespace kelza
