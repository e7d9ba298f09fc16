#include "platform/ui/chip.h"

#include "platform/ui/material_icon.h"

#include <QEvent>

namespace kelza::ui {

Chip::Chip(const QString &label, Variant variant, QWidget *parent)
    : QPushButton(label, parent)
    , m_variant(variant)
{
    setProperty("kind", "chip");
    setCheckable(true);
    setCursor(Qt::PointingHandCursor);
    setIconSize(QSize(16, 16));
    connect(this, &QAbstractButton::toggled, this, &Chip::updateIcon);
}

void Chip::setIconName(const QString &name)
{
    m_iconName = name;
    updateIcon();
}

void Chip::setColors(ChipColors colors)
{
    m_colors = std::move(colors);
    updateGeometry();
    update();
}

void Chip::changeEvent(QEvent *event)
{
    // A theme's chips may differ from the last one's in padding and type size.
    if (event->type() == QEvent::PaletteChange)
        updateGeometry();
    QPushButton::changeEvent(event);
}

void Chip::updateIcon()
{
    const QString name = m_variant == Variant::Filter && isChecked() ? QStringLiteral("check") : m_iconName;
    if (name.isEmpty()) {
        setIcon(QIcon());
        return;
    }
    // A checked button draws its icon in the "on" state.
    setIcon(materialIcon(name, [](const ThemeData &theme, QIcon::Mode, QIcon::State state) {
        return state == QIcon::On ? theme.chip.secondaryLabelStyle.color : theme.chip.labelStyle.color;
    }));
}

} // namespace kelza::ui
