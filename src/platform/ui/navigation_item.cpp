/*
 * Paints navigation destinations and keeps at most one of them selected in each bar. NavigationBar
 * registers its items in an exclusive button group under their index, so a click travels from the
 * item through the group to itemChosen, while a selection made in code stays silent. Items and bar
 * look up their theme part again for each measure and paint instead of storing it, and the item's
 * size hint and painting share the same constants, which must change together.
 */
#include "platform/ui/navigation_item.h"

#include "platform/ui/count_badge.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"

#include <QBoxLayout>
#include <QButtonGroup>
#include <QFontMetricsF>
#include <QPainter>

namespace kelza::ui {

namespace {

constexpr int kIndicatorWidth = 56;
constexpr int kIndicatorHeight = 32;
constexpr int kNavigationIconSize = 24;
constexpr int kLabelGap = 4;
constexpr int kNavigationPaddingV = 8;

const NavigationThemeData &navigationTheme(NavigationItem::Place place)
{
    const ThemeData &t = currentTheme();
    return place == NavigationItem::Place::Rail ? t.navigationRail : t.navigationBar;
}

} // namespace

NavigationItem::NavigationItem(Place place, const QString &iconName, const QString &selectedIconName,
                               const QString &label, QWidget *parent)
    : PressableButton(parent)
    , m_place(place)
    , m_icon(iconName)
    , m_selectedIcon(selectedIconName.isEmpty() ? iconName : selectedIconName)
{
    setText(label);
    setAccessibleName(label);
    setCheckable(true);
    // Items of a bottom bar share its width evenly, while those of a rail keep their preferred
    // width; the height is fixed in both.
    setSizePolicy(place == Place::Bar ? QSizePolicy::Expanding : QSizePolicy::Preferred, QSizePolicy::Fixed);
    // Another theme may bring another label font, which changes the size hint.
    onThemeChanged(this, [this] { updateGeometry(); });
}

void NavigationItem::setBadgeCount(int count)
{
    // Negative counts are stored as 0. The badge plays no part in the size hint, so a repaint is
    // enough.
    m_badge = qMax(0, count);
    update();
}

QSize NavigationItem::sizeHint() const
{
    const NavigationThemeData &n = navigationTheme(m_place);
    // Measured with the selected style whatever the state, so selecting an item does not move its
    // neighbours. A label 70.2 wide and 16 high gives 71 + 8 = 79 by 16 + 32 + 4 + 16 = 68; a
    // short label falls back to the minimum width of 72.
    const qreal labelHeight = QFontMetricsF(n.selectedLabelStyle.font()).height();
    const qreal labelWidth = QFontMetricsF(n.selectedLabelStyle.font()).horizontalAdvance(text());
    return {qMax(kIndicatorWidth + 16, qCeil(labelWidth) + 8),
            2 * kNavigationPaddingV + kIndicatorHeight + kLabelGap + qCeil(labelHeight)};
}

void NavigationItem::paintEvent(QPaintEvent *)
{
    const NavigationThemeData &n = navigationTheme(m_place);
    const bool selected = isChecked();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);

    QRectF indicator(0, 0, kIndicatorWidth, kIndicatorHeight);
    // The centre lies at 8 + 16 = 24, so the indicator spans 8 to 40 vertically and the label
    // starts at 44.
    indicator.moveCenter(QPointF(width() / 2.0, kNavigationPaddingV + kIndicatorHeight / 2.0));
    // Half the height, 16, is the largest radius that still fits; a larger theme value gives a
    // full pill.
    const qreal radius = qMin(n.indicatorRadius, indicator.height() / 2);
    if (selected || underMouse()) {
        QColor fill = n.indicatorColor;
        // Hovering an unselected item shows the same colour at half its opacity, for example alpha
        // 255 becomes 127.
        if (!selected)
            fill.setAlpha(fill.alpha() / 2);
        painter.setPen(Qt::NoPen);
        painter.setBrush(fill);
        painter.drawRoundedRect(indicator, radius, radius);
    }
    QRectF icon(0, 0, kNavigationIconSize, kNavigationIconSize);
    icon.moveCenter(indicator.center());
    paintMaterialIcon(painter, icon, selected ? m_selectedIcon : m_icon,
                      selected ? n.selectedIconColor : n.unselectedIconColor);
    paintCountBadge(painter, QPointF(icon.right() + 8, icon.top() - 4), m_badge);
    // The ring lies 2 pixels outside the indicator, and its radius grows by the same 2 so that the
    // corners stay parallel.
    if (showsKeyboardFocus(*this))
        paintFocusRing(painter, indicator.adjusted(-2, -2, 2, 2), radius + 2);

    const TextStyle &label = selected ? n.selectedLabelStyle : n.unselectedLabelStyle;
    painter.setFont(label.font());
    painter.setPen(label.color);
    const QRectF line(0, indicator.bottom() + kLabelGap, width(), QFontMetricsF(label.font()).height());
    // A label wider than the item ends in an ellipsis instead of running into its neighbours.
    painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop,
                     QFontMetricsF(label.font()).elidedText(text(), Qt::ElideRight, width()));
}

NavigationBar::NavigationBar(NavigationItem::Place place, QWidget *parent)
    : QWidget(parent)
    , m_place(place)
    , m_layout(
          new QBoxLayout(place == NavigationItem::Place::Bar ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom, this))
    , m_group(new QButtonGroup(this))
{
    m_layout->setContentsMargins(8, place == NavigationItem::Place::Bar ? 4 : 12, 8, 4);
    m_layout->setSpacing(place == NavigationItem::Place::Bar ? 0 : 12);
    if (place == NavigationItem::Place::Rail)
        m_layout->addStretch(1);
    m_group->setExclusive(true);
    // idClicked follows clicks only, not setChecked, so an owner can call setCurrentIndex from its
    // itemChosen handler without a loop.
    connect(m_group, &QButtonGroup::idClicked, this, &NavigationBar::itemChosen);
}

NavigationItem *NavigationBar::addItem(const QString &iconName, const QString &selectedIconName, const QString &label)
{
    auto *item = new NavigationItem(m_place, iconName, selectedIconName, label);
    // The count before the insertion becomes the id, so ids run 0, 1, 2 in order of addition and
    // serve as indexes. Left to itself, the group would assign negative ids.
    m_group->addButton(item, count());
    // The rail's stretch must stay last to keep the items at the top: with two items and the
    // stretch, the third item goes in at position 2.
    if (m_place == NavigationItem::Place::Rail)
        m_layout->insertWidget(m_layout->count() - 1, item);
    else
        m_layout->addWidget(item);
    return item;
}

NavigationItem *NavigationBar::item(int index) const
{
    // Null for an index without an item, which setCurrentIndex takes as a request to clear the
    // selection.
    return qobject_cast<NavigationItem *>(m_group->button(index));
}

int NavigationBar::count() const
{
    return int(m_group->buttons().size());
}

void NavigationBar::setCurrentIndex(int index)
{
    if (NavigationItem *chosen = item(index)) {
        chosen->setChecked(true);
        return;
    }
    // An exclusive group never unchecks its last button by itself.
    m_group->setExclusive(false);
    for (QAbstractButton *button : m_group->buttons())
        button->setChecked(false);
    // Restored so that the next click unchecks the other items again.
    m_group->setExclusive(true);
}

int NavigationBar::currentIndex() const
{
    // The group gives -1 when nothing is checked, matching the value that clears the selection.
    return m_group->checkedId();
}

void NavigationBar::paintEvent(QPaintEvent *)
{
    const NavigationThemeData &n = navigationTheme(m_place);
    QPainter painter(this);
    painter.fillRect(rect(), n.background);
    if (n.surfaceTint.isValid() && n.elevation > 0) {
        // Material tints raised surfaces with the primary colour, stronger the higher they sit.
        QColor tint = n.surfaceTint;
        // Elevation 3 gives 0.05 + 0.06 = 0.11; from 4.5 upwards the opacity stays at 0.14.
        tint.setAlphaF(float(qMin(0.14, 0.05 + n.elevation * 0.02)));
        painter.fillRect(rect(), tint);
    }
}

} // namespace kelza::ui
