#include "shared/widgets/app_avatar.h"

#include "platform/ui/color_math.h"
#include "platform/ui/theme_manager.h"
#include "shared/utils/media_url.h"
#include "shared/widgets/network_picture.h"

#include <QPainter>
#include <QPainterPath>

namespace kelza {

namespace {

constexpr std::chrono::milliseconds kFadeIn{180};
constexpr qreal kRoundedRadius = 0.28; // kit: allow a share of the avatar's size
constexpr qreal kAvatarInitialsSize = 0.36; // kit: allow a share of the avatar's size
constexpr qreal kInitialsSpacing = 0.5; // kit: allow the initials' letter spacing
// The themes give six avatar gradients; the index of a name does not depend on the theme.
constexpr quint32 kGradientCount = 6;

// A graphic stands out from what surrounds it from 3:1.
constexpr qreal kTileContrast = 3.0;
constexpr int kTileLiftSteps = 20;

// 32-bit FNV-1a over the UTF-8 bytes: no per-process seed, no platform dependence.
quint32 stableHash(const QString &text)
{
    quint32 hash = 2166136261u;
    for (const char byte : text.toUtf8()) {
        hash ^= quint8(byte);
        hash *= 16777619u;
    }
    return hash;
}

// On a dark surface, a tile whose lighter end is as dark as the surface is lifted towards the
// surface's text colour, both ends alike, just enough for its lighter end to stand out.
AvatarColors standingOut(AvatarColors tile, const ui::ThemeData &theme)
{
    if (theme.brightness != ui::Brightness::Dark)
        return tile;
    const QColor &surface = theme.colorScheme.surface;
    const bool firstLighter = ui::relativeLuminance(tile.first) >= ui::relativeLuminance(tile.second);
    for (int step = 0; step <= kTileLiftSteps; ++step) {
        const QColor light = ui::withAlpha(theme.colorScheme.onSurface, 255 * step / kTileLiftSteps);
        const AvatarColors lifted{ui::blend(tile.first, light), ui::blend(tile.second, light)};
        if (ui::contrastRatio(firstLighter ? lifted.first : lifted.second, surface) >= kTileContrast)
            return lifted;
    }
    return tile;
}

} // namespace

QString avatarColorKey(const QString &name)
{
    return name.normalized(QString::NormalizationForm_C).simplified();
}

int avatarPaletteIndex(const QString &name)
{
    return int(stableHash(avatarColorKey(name)) % kGradientCount);
}

AvatarColors avatarColorsFor(const QString &name)
{
    return avatarColorsFor(name, ui::currentTheme());
}

AvatarColors avatarColorsFor(const QString &name, const ui::ThemeData &theme)
{
    const QList<std::pair<QColor, QColor>> &gradients = theme.brand.avatarGradients;
    if (gradients.isEmpty())
        return {theme.colorScheme.primary, theme.colorScheme.primary};
    const auto &[first, second] = gradients.at(avatarPaletteIndex(name) % gradients.size());
    return standingOut({first, second}, theme);
}

AppAvatar::AppAvatar(media::NetworkImageLoader *loader, const std::optional<QString> &url, const QString &name,
                     int size, bool rounded, ui::BorderRole border, QWidget *parent)
    : QWidget(parent)
    , m_initials(initialsOf(name))
    , m_name(name)
    , m_size(size)
    , m_radius(rounded ? kRoundedRadius * size : size / 2.0)
    , m_border(std::move(border))
    , m_picture(new NetworkPicture(loader, url, QSize(size, size), kFadeIn, this))
{
    setFixedSize(size, size);
    setAccessibleName(name);
    connect(m_picture, &NetworkPicture::changed, this, qOverload<>(&QWidget::update));
}

AvatarColors AppAvatar::colors() const
{
    return avatarColorsFor(m_name);
}

bool AppAvatar::isLoadingPicture() const
{
    return m_picture->isLoading();
}

bool AppAvatar::showsPicture() const
{
    return m_picture->hasPicture();
}

QSize AppAvatar::sizeHint() const
{
    return {m_size, m_size};
}

void AppAvatar::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box(rect());
    QPainterPath shape;
    shape.addRoundedRect(box, m_radius, m_radius);
    painter.setClipPath(shape);

    // The initials tile lies under the picture, which covers it once it has faded in.
    const AvatarColors tile = colors();
    QLinearGradient gradient(box.topLeft(), box.bottomRight());
    gradient.setColorAt(0, tile.first);
    gradient.setColorAt(1, tile.second);
    painter.fillRect(box, gradient);
    ui::TextStyle style = ui::currentTheme().textTheme.bodyMedium;
    style.size = kAvatarInitialsSize * m_size;
    style.weight = 800;
    style.letterSpacing = kInitialsSpacing;
    painter.setFont(style.font());
    painter.setPen(ui::currentTheme().brand.onGradient);
    painter.drawText(box, Qt::AlignCenter, m_initials);

    m_picture->paintCover(painter, box);

    const ui::BorderSide border = m_border ? m_border(ui::currentTheme()) : ui::BorderSide{};
    if (border.visible()) {
        painter.setClipping(false);
        const qreal w = border.width;
        const QRectF inner = box.adjusted(w / 2, w / 2, -w / 2, -w / 2);
        const qreal radius = qMax<qreal>(0, qMin(m_radius, inner.height() / 2) - w / 2);
        painter.setPen(QPen(border.color, w));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(inner, radius, radius);
    }
}

} // namespace kelza
