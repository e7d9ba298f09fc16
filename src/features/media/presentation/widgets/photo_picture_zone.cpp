/*
 * Draws the pressable picture zone: background, picture and focus ring are painted by paintEvent,
 * while the empty state's icon and hint are a child widget laid over it. The stored picture
 * decides which state shows. setPicture keeps it, toggles the prompt and asks for a repaint, and
 * painting then fits the picture to the current size.
 */
#include "features/media/presentation/widgets/photo_picture_zone.h"

#include "core/constants/app_theme.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"

#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kZoneHeight = 220; // kit: allow the picture zone's height
constexpr int kPictureZoneIconSize = 56; // kit: allow the zone's camera glyph

} // namespace

PhotoPictureZone::PhotoPictureZone(QWidget *parent)
    : ui::PressableButton(parent)
    , m_prompt(new QWidget(this))
{
    setObjectName(QStringLiteral("photoZone"));
    setAccessibleName(QStringLiteral("Choisir une photo"));
    setFixedHeight(kZoneHeight);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    setCursor(Qt::PointingHandCursor);

    // Mouse events pass through the prompt, so the button itself gets the presses made on the icon
    // or the hint.
    m_prompt->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto *prompt = new QVBoxLayout(m_prompt);
    prompt->setContentsMargins(0, 0, 0, 0);
    prompt->setSpacing(AppSpacing::xs);
    prompt->addStretch(1);
    prompt->addWidget(new ui::GlyphIcon(QStringLiteral("add_a_photo"), kPictureZoneIconSize,
                                        [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) {
                                            return t.colorScheme.onSurfaceVariant;
                                        }),
                      0, Qt::AlignHCenter);
    auto *hint = new ui::Label(QStringLiteral("JPG ou PNG, pas plus de 5 Mo"), [](const ui::ThemeData &t) {
        return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant);
    });
    hint->setObjectName(QStringLiteral("photoHint"));
    prompt->addWidget(hint, 0, Qt::AlignHCenter);
    prompt->addStretch(1);

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_prompt);
}

void PhotoPictureZone::setPicture(const QPixmap &picture)
{
    m_picture = picture;
    m_prompt->setVisible(m_picture.isNull());
    // The picture is painted by hand, so nothing would redraw it without this request.
    update();
}

void PhotoPictureZone::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const qreal radius = AppRadius::md;
    QPainterPath shape;
    shape.addRoundedRect(QRectF(rect()), radius, radius);
    painter.fillPath(shape, ui::currentTheme().inputDecoration.fillColor);
    if (!m_picture.isNull()) {
        painter.setClipPath(shape);
        // Scaled from the full picture at each paint, so it follows a resize. It covers the zone
        // and the excess is cut evenly: in a 440 by 220 zone a 400 by 400 picture becomes 440 by
        // 440 and is drawn at y = -110.
        const QPixmap scaled = m_picture.scaled(size(), Qt::KeepAspectRatioByExpanding, Qt::SmoothTransformation);
        painter.drawPixmap((width() - scaled.width()) / 2, (height() - scaled.height()) / 2, scaled);
        // The clip ends here so that the focus ring isn't cut to the rounded shape.
        painter.setClipping(false);
    }
    if (ui::showsKeyboardFocus(*this))
        ui::paintFocusRing(painter, QRectF(rect()), radius);
}

} // namespace kelza
