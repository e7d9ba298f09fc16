/*
 * Draws and measures standard Qt widgets from the current theme, as a proxy laid over the Fusion
 * style. The drawing and measuring overrides of ThemeStyle handle the elements they theme and
 * break out of the switch for the rest, which then go to QProxyStyle. The free functions before
 * them hold the geometry and the painting, and predicates on the widget's class, parent and "kind"
 * property decide which look it gets. Painting and measuring share their constants, so a changed
 * padding must still agree between a paint function and the size, metric or rectangle method that
 * reserves its room.
 */
#include "platform/ui/theme_style.h"

#include "platform/ui/button_look.h"
#include "platform/ui/color_math.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/selection_indicators.h"
#include "platform/ui/theme_manager.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QFontMetrics>
#include <QFrame>
#include <QLineEdit>
#include <QMenu>
#include <QPainter>
#include <QStyleFactory>
#include <QStyleOption>
#include <QTabBar>
#include <QTableView>
#include <QToolButton>

namespace kelza::ui {

namespace {

// Bare line edits: padding around the text, inside a one-pixel border.
constexpr int kLineEditPaddingH = 10;
constexpr int kLineEditPaddingV = 6;
// Caps the theme's field radius for bare line edits: a theme radius of 28 is drawn as 14 here, one
// of 4 stays 4.
constexpr qreal kLineEditMaxRadius = 14;
// Thin scroll bars without arrows: the bar's width with its margins, the handle's inset.
constexpr int kScrollBarExtent = 10;
constexpr int kScrollBarMargin = 1; // across
constexpr int kScrollBarEndMargin = 2; // along
// Across the bar, 10 pixels less a margin of 1 and an inset of 1 on both sides leave a handle 6
// pixels thick.
constexpr int kScrollHandleInset = 1;
constexpr int kScrollHandleMinLength = 28;
constexpr int kScrollHandleAlpha = 110;
constexpr int kScrollHandleHotAlpha = 180;
// Menus: around the items, and inside each one.
constexpr int kMenuPadding = 6;
constexpr int kMenuItemPaddingV = 8;
constexpr int kMenuItemPaddingLeft = 12;
constexpr int kMenuItemPaddingRight = 28;
constexpr int kMenuIconLeft = 6;
// Fixed, whatever the icon's width. An icon of side 20 drawn from 6 ends at 26 and leaves a gap of
// 6 before the text; a side above 26 would run into it.
constexpr int kMenuTextAfterIcon = 32;
constexpr int kMenuSeparatorMarginV = 6;
constexpr int kMenuSeparatorMarginH = 8;
// About 38 % opacity. The palette fades its disabled text with the same number written out, so a
// change here needs the same change there to keep disabled texts alike.
constexpr int kDisabledTextAlpha = 97;
// Tabs: padding and the selected tab's underline.
constexpr int kTabPaddingH = 16;
constexpr int kTabPaddingV = 10;
// This height is added below the tab's contents by sizeFromContents() and kept free of the label
// by paintTabLabel().
constexpr int kTabUnderline = 3;
constexpr int kTabHoverAlpha = 15;
constexpr int kTabScrollButtonWidth = 32;
constexpr int kTabIconGap = 4;
// Tables: cell and header padding, selection tints.
constexpr int kCellPaddingH = 12;
constexpr int kHeaderPaddingV = 8;
// Out of 255, 30 is about 12 % and the 60 for other item views about 24 %: both are light enough
// for the item's normal text colour to stay on top.
constexpr int kTableSelectionAlpha = 30;
constexpr int kListSelectionAlpha = 60;
constexpr qreal kTableRadius = 14;
// Tool tips: a text margin of three pixels past the label's own, and four more across.
constexpr int kToolTipFrame = 3;
constexpr int kToolTipExtraH = 4;
// Sliders.
constexpr int kSliderTrack = 4;
// The diameter of the painted circle only. Its centre comes from the base style's handle
// rectangle, which is also what the mouse grabs.
constexpr int kSliderHandle = 16;

// A widget without the property yields an empty byte array, so an untagged widget is no field, and
// neither is a null one.
bool isField(const QWidget *widget)
{
    return widget && widget->property("kind").toByteArray() == "field";
}

// The window around a decorated field's drop-down list.
bool isFieldList(const QWidget *widget)
{
    // The container is a class private to Qt, so it can only be recognised by its name. Its parent
    // is the combo box, and that is the widget that carries the kind.
    return widget && widget->inherits("QComboBoxPrivateContainer") && isField(widget->parentWidget());
}

// Menus of this kind have a shadow margin around their panel. menuPanelRect() and the menu margins
// in pixelMetric() both ask here; if they disagreed, the items would not sit inside the painted
// panel.
bool isPopupMenu(const QWidget *widget)
{
    return widget && widget->property("kind").toByteArray() == "popup";
}

// A line edit the style draws as a themed field: editable, not the bare input of a
// decorated field, not part of a spin box or combo box.
bool isThemedLineEdit(const QWidget *widget)
{
    const auto *edit = qobject_cast<const QLineEdit *>(widget);
    // The cast turns a null widget into a null edit, which ends here. Read-only is asked anew on
    // every call, so an edit that becomes read-only falls back to Fusion's frame and sizes.
    if (!edit || edit->isReadOnly() || isField(edit))
        return false;
    // Only the direct parent counts, which is where spin boxes and editable combo boxes keep their
    // editor. An edit without a parent fails both casts and is themed.
    const QWidget *parent = edit->parentWidget();
    return !qobject_cast<const QAbstractSpinBox *>(parent) && !qobject_cast<const QComboBox *>(parent);
}

// The parent is looked at only once the first cast has succeeded, so a null widget gives false.
// Callers may therefore use the widget without a check of their own after a true result.
bool isTabScrollButton(const QWidget *widget)
{
    return qobject_cast<const QToolButton *>(widget) && qobject_cast<const QTabBar *>(widget->parentWidget());
}

// True for QTableWidget too, which derives from QTableView; list and tree views are not tables
// here and get the stronger selection tint and no row lines.
bool isTable(const QWidget *widget)
{
    return qobject_cast<const QTableView *>(widget);
}

BorderSide lineEditBorder(const InputDecorationThemeData &d, bool focused, const QColor &fill)
{
    if (focused)
        return d.focusedBorder;
    return d.border.visible() ? d.border : BorderSide{fill, 1};
}

// An unfilled field keeps its colour at alpha 0 instead of having no colour, which is what lets
// lineEditBorder() derive an invisible border from it.
QColor lineEditFill(const InputDecorationThemeData &d)
{
    return d.filled ? d.fillColor : withAlpha(d.fillColor, 0);
}

void paintLineEditPanel(QPainter &painter, const QStyleOption &option, const ThemeData &theme)
{
    const InputDecorationThemeData &d = theme.inputDecoration;
    const QColor fill = lineEditFill(d);
    const BorderSide border = lineEditBorder(d, option.state & QStyle::State_HasFocus, fill);
    // Whole pixels, and at least one: 1.4 gives 1 and 1.5 gives 2. The pen is centred on the
    // outline, so the box is pulled in by half the width; a stroke of 2 then runs along 1 and
    // covers 0 to 2, where without the inset its outer half would be clipped.
    const qreal w = std::max<qreal>(1, std::round(border.width));
    const QRectF box = QRectF(option.rect).adjusted(w / 2, w / 2, -w / 2, -w / 2);
    const qreal radius = std::min(d.radius, kLineEditMaxRadius);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(border.visible() ? QPen(border.color, w) : QPen(Qt::NoPen));
    painter.setBrush(fill);
    painter.drawRoundedRect(box, radius, radius);
    painter.restore();
}

// The wider of the resting and the focused border, so the text does not move when focus arrives:
// with widths 1 and 2 the frame is 2 in both states. The size hint and the contents rectangle both
// build on this value.
int lineEditFrame(const ThemeData &theme)
{
    const InputDecorationThemeData &d = theme.inputDecoration;
    return int(std::max<qreal>(1, std::round(std::max(d.border.width, d.focusedBorder.width))));
}

// Takes the shadow's room off the menu's rectangle. With a margin of 10, a popup menu 220 wide
// paints a panel of 200; other menus fill their whole rectangle.
QRect menuPanelRect(const QRect &rect, const QWidget *widget, const ThemeData &theme)
{
    const int margin = isPopupMenu(widget) ? theme.popup.shadowMargin : 0;
    return rect.adjusted(margin, margin, -margin, -margin);
}

void paintMenuPanel(QPainter &painter, const QRect &rect, const PopupThemeData &popup)
{
    // The theme's border decides only whether there is a line and in which colour: any visible
    // width is drawn as one pixel, the room PM_MenuPanelWidth reserves. The half-pixel inset puts
    // that line on whole pixels.
    const qreal w = popup.border.visible() ? 1 : 0;
    const QRectF box = QRectF(rect).adjusted(w / 2, w / 2, -w / 2, -w / 2);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(w > 0 ? QPen(popup.border.color, w) : QPen(Qt::NoPen));
    painter.setBrush(popup.background);
    painter.drawRoundedRect(box, popup.radius, popup.radius);
    painter.restore();
}

// Measuring and painting both take the font from here, not from the menu widget. With two
// different fonts, the widths from menuItemSize() would no longer fit the text.
QFont menuFont(const ThemeData &theme)
{
    return theme.popup.itemStyle.font();
}

void paintMenuItem(QPainter &painter, const QStyleOptionMenuItem &item, const ThemeData &theme)
{
    const PopupThemeData &popup = theme.popup;
    const QRect r = item.rect;
    if (item.menuItemType == QStyleOptionMenuItem::Separator) {
        painter.fillRect(QRect(r.left() + kMenuSeparatorMarginH, r.top() + kMenuSeparatorMarginV,
                               r.width() - 2 * kMenuSeparatorMarginH, 1),
                         theme.divider.color);
        return;
    }
    if (item.menuItemType == QStyleOptionMenuItem::EmptyArea)
        return;
    const bool enabled = item.state & QStyle::State_Enabled;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // A disabled item gets no highlight even while it is the selected one.
    if (enabled && (item.state & QStyle::State_Selected)) {
        // The highlight lies inside the panel, so its corners are 4 tighter: 8 for a panel radius
        // of 12. The lower bound keeps a panel radius under 4 from giving a negative one.
        const qreal radius = std::max<qreal>(0, popup.radius - 4);
        painter.setPen(Qt::NoPen);
        painter.setBrush(popup.hoverColor);
        painter.drawRoundedRect(QRectF(r), radius, radius);
    }
    int textLeft = r.left() + kMenuItemPaddingLeft;
    // maxIconWidth belongs to the whole menu, not to this item. An item without an icon still
    // moves its text when a neighbour has one, so the labels line up.
    if (item.maxIconWidth > 0) {
        if (!item.icon.isNull()) {
            // The widest icon's room holds a small icon and a gap.
            const int side = item.maxIconWidth - 4;
            const QRect icon(r.left() + kMenuIconLeft, r.top() + (r.height() - side) / 2, side, side);
            item.icon.paint(&painter, icon, Qt::AlignCenter, enabled ? QIcon::Normal : QIcon::Disabled);
        }
        textLeft = r.left() + kMenuTextAfterIcon;
    }
    const QColor color = enabled ? popup.itemStyle.color : withAlpha(popup.itemStyle.color, kDisabledTextAlpha);
    painter.setFont(menuFont(theme));
    painter.setPen(color);
    // Qt puts the shortcut behind a tab: "Copy\tCtrl+C" splits into "Copy" and "Ctrl+C". Without a
    // tab the second part is empty and nothing is drawn on the right.
    const QString text = item.text.section(QLatin1Char('\t'), 0, 0);
    const QString shortcut = item.text.section(QLatin1Char('\t'), 1);
    // QRect::right() is the last pixel inside, hence the + 1. For an item from 0 with width 200
    // and text at 12, the line is 199 - 12 - 12 + 1 = 176 wide and leaves 12 free at the right.
    // Label and shortcut share it, aligned to opposite ends.
    const QRect line(textLeft, r.top(), r.right() - textLeft - kMenuItemPaddingLeft + 1, r.height());
    painter.drawText(line, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, text);
    if (!shortcut.isEmpty())
        painter.drawText(line, Qt::AlignRight | Qt::AlignVCenter, shortcut);
    if (item.menuItemType == QStyleOptionMenuItem::SubMenu) {
        // The arrow is as tall as the font and starts 4 pixels into the right padding that
        // menuItemSize() adds, so it stays clear of the label.
        const int side = QFontMetrics(menuFont(theme)).height();
        paintMaterialIcon(
            painter, QRectF(r.right() - kMenuItemPaddingRight + 4, r.top() + (r.height() - side) / 2.0, side, side),
            QStringLiteral("chevron_right"), popup.iconColor);
    }
    painter.restore();
}

QSize menuItemSize(const QStyleOptionMenuItem &item, const QSize &contents, const ThemeData &theme)
{
    // 6 above, the line and 6 below make 13 pixels, matching where paintMenuItem() puts the line.
    if (item.menuItemType == QStyleOptionMenuItem::Separator)
        return {contents.width(), 2 * kMenuSeparatorMarginV + 1};
    const QFontMetrics metrics(menuFont(theme));
    const QString text = item.text.section(QLatin1Char('\t'), 0, 0);
    const QString shortcut = item.text.section(QLatin1Char('\t'), 1);
    // A text of 80 without icons needs 12 + 80 + 28 = 120; a shortcut of 40 adds another 28 + 40,
    // for 188. TextShowMnemonic leaves the ampersand of a mnemonic out of the width, as the
    // painting does.
    int width = (item.maxIconWidth > 0 ? kMenuTextAfterIcon : kMenuItemPaddingLeft) +
        metrics.size(Qt::TextShowMnemonic, text).width() + kMenuItemPaddingRight;
    if (!shortcut.isEmpty())
        width += kMenuItemPaddingRight + metrics.horizontalAdvance(shortcut);
    return {width, metrics.height() + 2 * kMenuItemPaddingV};
}

QRect scrollBarGroove(const QStyleOptionSlider &bar)
{
    return bar.orientation == Qt::Horizontal
        ? bar.rect.adjusted(kScrollBarEndMargin, kScrollBarMargin, -kScrollBarEndMargin, -kScrollBarMargin)
        : bar.rect.adjusted(kScrollBarMargin, kScrollBarEndMargin, -kScrollBarMargin, -kScrollBarEndMargin);
}

// Computes the one geometry of the scroll bar: subControlRect() hands it out for mouse handling
// and paintScrollBar() draws from it, so the handle is grabbed where it is seen. Page areas and
// handle fill the groove without gaps or overlaps.
QRect scrollBarPart(const QStyleOptionSlider &bar, QStyle::SubControl part)
{
    const QRect groove = scrollBarGroove(bar);
    const bool horizontal = bar.orientation == Qt::Horizontal;
    const int length = horizontal ? groove.width() : groove.height();
    const int range = bar.maximum - bar.minimum;
    // With nothing to scroll the handle fills the groove. Otherwise its share is the page against
    // the whole content: a groove of 296, a range of 600 and a page of 400 give 296 * 400 / 1000 =
    // 118. The product is taken in 64 bits because a long document could overflow an int.
    int handle = length;
    if (range > 0)
        handle = std::max(kScrollHandleMinLength, int(qint64(length) * bar.pageStep / (range + bar.pageStep)));
    // In a groove shorter than 28 the minimum length would stick out. The handle then takes the
    // whole groove, and the travel passed on below is 0 instead of negative.
    handle = std::min(handle, length);
    // Maps the value onto the free travel. With a groove of 296 and a handle of 118 the travel is
    // 178, so position 300 of 0 to 600 starts the handle at 89, leaving 89 for each page area.
    // upsideDown counts from the other end.
    const int start =
        QStyle::sliderPositionFromValue(bar.minimum, bar.maximum, bar.sliderPosition, length - handle, bar.upsideDown);
    const auto along = [&](int from, int size) {
        return horizontal ? QRect(groove.left() + from, groove.top(), size, groove.height())
                          : QRect(groove.left(), groove.top() + from, groove.width(), size);
    };
    switch (part) {
    case QStyle::SC_ScrollBarGroove:
        return groove;
    case QStyle::SC_ScrollBarSlider:
        return along(start, handle);
    case QStyle::SC_ScrollBarSubPage:
        return along(0, start);
    case QStyle::SC_ScrollBarAddPage:
        return along(start + handle, length - start - handle);
    // The arrow buttons end up here. Their empty rectangles leave nothing to press and give the
    // groove the full length.
    default:
        return {};
    }
}

void paintScrollBar(QPainter &painter, const QStyleOptionSlider &bar, const ThemeData &theme)
{
    // A bar that cannot scroll stays blank: neither groove nor handle is painted, though the bar
    // keeps its width if it is shown.
    if (bar.maximum <= bar.minimum)
        return;
    const QRect slider = scrollBarPart(bar, QStyle::SC_ScrollBarSlider);
    const QRectF handle = bar.orientation == Qt::Horizontal
        ? QRectF(slider).adjusted(0, kScrollHandleInset, 0, -kScrollHandleInset)
        : QRectF(slider).adjusted(kScrollHandleInset, 0, -kScrollHandleInset, 0);
    // The handle darkens only when it is itself the active part; a pointer over the page areas
    // leaves it at rest.
    const bool hot = (bar.activeSubControls & QStyle::SC_ScrollBarSlider) &&
        (bar.state & (QStyle::State_MouseOver | QStyle::State_Sunken));
    const qreal radius = std::min(handle.width(), handle.height()) / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(withAlpha(theme.colorScheme.outline, hot ? kScrollHandleHotAlpha : kScrollHandleAlpha));
    painter.drawRoundedRect(handle, radius, radius);
    painter.restore();
}

void paintTabShape(QPainter &painter, const QStyleOptionTab &tab, const ThemeData &theme)
{
    const QColor primary = theme.colorScheme.primary;
    if (tab.state & QStyle::State_MouseOver)
        painter.fillRect(tab.rect, withAlpha(primary, kTabHoverAlpha));
    // The underline takes the last three pixel rows: in a tab 40 high from 0, bottom() is 39 and
    // the line starts at 37. It is filled after the hover tint so that it stays solid.
    if (tab.state & QStyle::State_Selected)
        painter.fillRect(QRect(tab.rect.left(), tab.rect.bottom() - kTabUnderline + 1, tab.rect.width(), kTabUnderline),
                         primary);
}

void paintTabLabel(QPainter &painter, const QStyleOptionTab &tab, const QWidget *widget, const ThemeData &theme)
{
    const bool selected = tab.state & QStyle::State_Selected;
    // The bottom gives up the underline's height as well, so the label is centred in the space
    // above the line. Unselected tabs do the same, and the text does not jump when the selection
    // moves.
    const QRect box = tab.rect.adjusted(kTabPaddingH, kTabPaddingV, -kTabPaddingH, -kTabPaddingV - kTabUnderline);
    const QFont font = widget ? widget->font() : painter.font();
    const QFontMetrics metrics(font);
    const bool hasIcon = !tab.icon.isNull();
    const int textWidth = metrics.horizontalAdvance(tab.text);
    const int width = (hasIcon ? tab.iconSize.width() + kTabIconGap : 0) + textWidth;
    // Icon, gap and text are centred as one block: an icon of 16, the gap of 4 and a text of 60
    // make 80, which starts 20 into a box of 120.
    int x = box.left() + (box.width() - width) / 2;
    if (hasIcon) {
        const QRect icon(x, box.top() + (box.height() - tab.iconSize.height()) / 2, tab.iconSize.width(),
                         tab.iconSize.height());
        tab.icon.paint(&painter, icon, Qt::AlignCenter,
                       tab.state & QStyle::State_Enabled ? QIcon::Normal : QIcon::Disabled,
                       selected ? QIcon::On : QIcon::Off);
        x += tab.iconSize.width() + kTabIconGap;
    }
    painter.save();
    painter.setFont(font);
    painter.setPen(selected ? theme.colorScheme.primary : theme.navigationRail.unselectedIconColor);
    painter.drawText(QRect(x, box.top(), box.right() - x + 1, box.height()),
                     Qt::AlignLeft | Qt::AlignVCenter | Qt::TextShowMnemonic, tab.text);
    painter.restore();
}

// The arrows that scroll a tab bar too narrow for its tabs, over the page's background.
void paintTabScrollButton(QPainter &painter, const QStyleOptionToolButton &button, const QWidget *widget,
                          const ThemeData &theme)
{
    const QRectF box(button.rect);
    // The button lies over tabs that scroll beneath it, so it first covers them with the
    // background. The widget cannot be null here: isTabScrollButton() has accepted it.
    painter.fillRect(button.rect, widget->palette().color(widget->backgroundRole()));
    const bool enabled = button.state & QStyle::State_Enabled;
    const IconButtonThemeData &i = theme.iconButton;
    if (enabled && (button.state & (QStyle::State_MouseOver | QStyle::State_Sunken))) {
        // The halo stays 2 pixels clear of the nearer edges: a button of 32 by 40 gets a circle of
        // 28. Its alpha is about 12 % when pressed and 8 % when hovered.
        const qreal side = std::min(box.width(), box.height()) - 4;
        QRectF halo(0, 0, side, side);
        halo.moveCenter(box.center());
        painter.save();
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(withAlpha(i.iconColor, button.state & QStyle::State_Sunken ? 31 : 20));
        painter.drawEllipse(halo);
        painter.restore();
    }
    QRectF glyph(0, 0, 20, 20);
    glyph.moveCenter(box.center());
    paintMaterialIcon(painter, glyph,
                      button.arrowType == Qt::LeftArrow ? QStringLiteral("chevron_left")
                                                        : QStringLiteral("chevron_right"),
                      enabled ? i.iconColor : i.disabledIconColor);
}

void paintProgressBar(QPainter &painter, const QStyleOptionProgressBar &bar, const QWidget *widget,
                      const ThemeData &theme)
{
    const QRectF track(bar.rect);
    const qreal radius = std::min(track.height(), track.width()) / 2;
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    // The divider's colour: a track that shows on a card in both themes (the light surface
    // variant is the card's own white).
    painter.setBrush(theme.divider.color);
    painter.drawRoundedRect(track, radius, radius);
    // Widened before subtracting, so a minimum and maximum far apart do not overflow. A range of
    // 0, which QProgressBar uses for a busy state, leaves the plain track and avoids dividing by
    // zero.
    const qint64 range = qint64(bar.maximum) - bar.minimum;
    if (range > 0 && bar.progress > bar.minimum) {
        // From 0 to 200, a progress of 50 gives 0.25, which fills 75 pixels of a track of 300. The
        // upper limit keeps a progress beyond the maximum inside the track.
        const qreal share = std::min<qreal>(1, qreal(bar.progress - bar.minimum) / range);
        QRectF filled = track;
        filled.setWidth(track.width() * share);
        const auto *own = qobject_cast<const ProgressBar *>(widget);
        // A kit progress bar may bring its own colour, given as a function of the theme. It is
        // evaluated at each paint, so it follows a theme change without the bar being told.
        painter.setBrush(own && !own->barColor().isNull() ? own->barColor()(theme) : theme.colorScheme.primary);
        // While the filled part is narrower than the track's round ends, its horizontal radius
        // shrinks along: 4 pixels filled in a track 8 high get 2 across and 4 down.
        painter.drawRoundedRect(filled, std::min(radius, filled.width() / 2), radius);
    }
    painter.restore();
}

// The track spans the whole widget, and the handle is a circle centred on the rectangle the caller
// got from subControlRect(), so it is painted where the base style places it for the mouse.
void paintSlider(QPainter &painter, const QStyleOptionSlider &slider, const QRect &handleRect, const ThemeData &theme)
{
    const bool horizontal = slider.orientation == Qt::Horizontal;
    const QRectF box(slider.rect);
    const QPointF centre = QRectF(handleRect).center();
    QRectF track = horizontal ? QRectF(box.left(), box.center().y() - kSliderTrack / 2.0, box.width(), kSliderTrack)
                              : QRectF(box.center().x() - kSliderTrack / 2.0, box.top(), kSliderTrack, box.height());
    const bool enabled = slider.state & QStyle::State_Enabled;
    const QColor active =
        enabled ? theme.colorScheme.primary : withAlpha(theme.colorScheme.onSurface, kDisabledTextAlpha);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(theme.colorScheme.surfaceVariant);
    painter.drawRoundedRect(track, kSliderTrack / 2.0, kSliderTrack / 2.0);
    // The done part starts as a copy of the track, and one edge is moved to the handle's centre:
    // it runs from the left end when horizontal and up from the bottom when vertical. The circle
    // is drawn last and hides the joint.
    QRectF done = track;
    if (horizontal)
        done.setRight(centre.x());
    else
        done.setTop(centre.y());
    painter.setBrush(active);
    painter.drawRoundedRect(done, kSliderTrack / 2.0, kSliderTrack / 2.0);
    QRectF handle(0, 0, kSliderHandle, kSliderHandle);
    handle.moveCenter(centre);
    painter.drawEllipse(handle);
    painter.restore();
}

void paintHeaderSection(QPainter &painter, const QStyleOption &option, const ThemeData &theme)
{
    painter.fillRect(option.rect, theme.colorScheme.surface);
    // The section's last pixel row carries the line towards the cells; CT_HeaderSection counts one
    // pixel for it, and the label's box stops above it.
    painter.fillRect(QRect(option.rect.left(), option.rect.bottom(), option.rect.width(), 1),
                     theme.colorScheme.outlineVariant);
}

void paintHeaderLabel(QPainter &painter, const QStyleOptionHeader &header, const ThemeData &theme)
{
    const QRect box = header.rect.adjusted(kCellPaddingH, 0, -kCellPaddingH, -1);
    painter.save();
    painter.setPen(theme.textTheme.labelLarge.color);
    painter.drawText(box, int(header.textAlignment | Qt::AlignVCenter), header.text);
    painter.restore();
}

void paintSortArrow(QPainter &painter, const QStyleOptionHeader &header, const ThemeData &theme)
{
    // Without an indicator the arrow is left out entirely, so Fusion does not draw one of its own
    // either.
    if (header.sortIndicator == QStyleOptionHeader::None)
        return;
    const QString glyph = header.sortIndicator == QStyleOptionHeader::SortUp ? QStringLiteral("arrow_drop_up")
                                                                             : QStringLiteral("arrow_drop_down");
    paintMaterialIcon(painter, QRectF(header.rect), glyph, theme.textTheme.labelLarge.color);
}

void paintTableFrame(QPainter &painter, const QStyleOption &option, const ThemeData &theme)
{
    // The half-pixel inset makes the stroke cover exactly the outermost pixels, the ring that a
    // frame width of 1 for tables keeps clear of the cells.
    const QRectF box = QRectF(option.rect).adjusted(0.5, 0.5, -0.5, -0.5);
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(theme.colorScheme.outlineVariant, 1));
    painter.setBrush(theme.colorScheme.surface);
    painter.drawRoundedRect(box, kTableRadius, kTableRadius);
    painter.restore();
}

} // namespace

// Fusion is asked for by name, so everything passed on looks alike on each platform. QProxyStyle
// takes ownership of the style it is given.
ThemeStyle::ThemeStyle()
    : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion")))
{ }

void ThemeStyle::polish(QWidget *widget)
{
    QProxyStyle::polish(widget);
    // A font set on the edit itself before it is polished wins over the theme's. Other line edits
    // are given the larger body style here, since the application font is the medium one.
    if (isThemedLineEdit(widget) && !widget->testAttribute(Qt::WA_SetFont))
        widget->setFont(currentTheme().textTheme.bodyLarge.font());
    // The tool tip's label is another private Qt class known only by name.
    // PM_ToolTipLabelFrameWidth sets its frame on every side; this adds room left and right only.
    if (widget->inherits("QTipLabel"))
        widget->setContentsMargins(kToolTipExtraH, 0, kToolTipExtraH, 0);
}

void ThemeStyle::drawPrimitive(PrimitiveElement element, const QStyleOption *option, QPainter *painter,
                               const QWidget *widget) const
{
    const ThemeData &theme = currentTheme();
    switch (element) {
    case PE_FrameFocusRect:
        // Kit buttons draw their own ring, and only for a focus the keyboard brought.
        if (buttonKind(widget) != ButtonKind::None)
            return;
        break;
    // A decorated field paints no panel here, as the decoration around it supplies the look. Line
    // edits that are neither fields nor themed, such as read-only ones, get Fusion's.
    case PE_PanelLineEdit:
        if (isField(widget))
            return;
        if (isThemedLineEdit(widget)) {
            paintLineEditPanel(*painter, *option, theme);
            return;
        }
        break;
    // paintLineEditPanel() has drawn fill and border as one shape, so a separate frame would put
    // Fusion's outline on top of it.
    case PE_FrameLineEdit:
        if (isField(widget) || isThemedLineEdit(widget))
            return;
        break;
    // The colour comes through the palette, where buildPalette() has stored the scheme's inverse
    // surface.
    case PE_PanelTipLabel:
        painter->fillRect(option->rect, option->palette.toolTipBase());
        return;
    case PE_PanelMenu:
        paintMenuPanel(*painter, menuPanelRect(option->rect, widget, theme), theme.popup);
        return;
    // The border was drawn together with the panel.
    case PE_FrameMenu:
        return;
    case PE_IndicatorCheckBox: {
        QRectF box(0, 0, kSelectionIndicatorSize, kSelectionIndicatorSize);
        box.moveCenter(QRectF(option->rect).center());
        // State_NoChange is how Qt reports a partly checked box, and it is tested first so that
        // such a box cannot show as checked or empty.
        const Qt::CheckState state = option->state & State_NoChange ? Qt::PartiallyChecked
            : option->state & State_On                              ? Qt::Checked
                                                                    : Qt::Unchecked;
        paintCheckIndicator(*painter, box, state, option->state & State_Enabled);
        return;
    }
    case PE_IndicatorRadioButton: {
        QRectF box(0, 0, kSelectionIndicatorSize, kSelectionIndicatorSize);
        box.moveCenter(QRectF(option->rect).center());
        paintRadioIndicator(*painter, box, option->state & State_On, option->state & State_Enabled);
        return;
    }
    // Only selected items are tinted here. The others, hovered ones included, keep the base
    // style's background.
    case PE_PanelItemViewItem:
        if (const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option);
            item && (item->state & State_Selected)) {
            painter->fillRect(
                item->rect,
                withAlpha(theme.colorScheme.primary, isTable(widget) ? kTableSelectionAlpha : kListSelectionAlpha));
            return;
        }
        break;
    case PE_IndicatorHeaderArrow:
        if (const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option)) {
            paintSortArrow(*painter, *header, theme);
            return;
        }
        break;
    case PE_Frame:
        // The drop-down list of a field looks like a menu but has no shadow margin, so its panel
        // takes the full rectangle.
        if (isFieldList(widget)) {
            paintMenuPanel(*painter, option->rect, theme.popup);
            return;
        }
        if (isTable(widget)) {
            paintTableFrame(*painter, *option, theme);
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawPrimitive(element, option, painter, widget);
}

void ThemeStyle::drawControl(ControlElement element, const QStyleOption *option, QPainter *painter,
                             const QWidget *widget) const
{
    const ThemeData &theme = currentTheme();
    switch (element) {
    case CE_PushButton:
    case CE_PushButtonBevel:
    case CE_PushButtonLabel:
        if (const ButtonKind kind = buttonKind(widget); kind != ButtonKind::None) {
            const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option);
            // A kit button with an option of another type is left unpainted; falling through would
            // give it Fusion's look.
            if (!button)
                return;
            const ButtonLook look = buttonLook(kind, theme, *option, widget);
            // CE_PushButton passes both tests and draws bevel and label in that order, while the
            // two partial elements draw one each. The look is computed once, so the two halves
            // match.
            if (element != CE_PushButtonLabel)
                paintButtonBevel(*painter, QRectF(option->rect), look);
            if (element != CE_PushButtonBevel)
                paintButtonLabel(*painter, *button, look);
            // Kit buttons draw their own ring; chips and segments show the same one.
            if (element == CE_PushButton && (kind == ButtonKind::Chip || kind == ButtonKind::Segment) &&
                (option->state & State_HasFocus) && (option->state & State_KeyboardFocusChange))
                paintFocusRing(*painter, QRectF(option->rect), std::min(look.radius, option->rect.height() / 2.0));
            return;
        }
        break;
    case CE_ShapedFrame:
        // A line between sections, in the divider's colour and thickness.
        if (const auto *frame = qstyleoption_cast<const QStyleOptionFrame *>(option);
            frame && (frame->frameShape == QFrame::HLine || frame->frameShape == QFrame::VLine)) {
            // At least one pixel, so a theme thickness of 0.4 still shows. The line is centred in
            // the frame: in a height of 16 it sits below 7 empty rows.
            const int thickness = std::max(1, qRound(theme.divider.thickness));
            const QRect &r = frame->rect;
            const QRect line = frame->frameShape == QFrame::HLine
                ? QRect(r.left(), r.top() + (r.height() - thickness) / 2, r.width(), thickness)
                : QRect(r.left() + (r.width() - thickness) / 2, r.top(), thickness, r.height());
            painter->fillRect(line, theme.divider.color);
            return;
        }
        break;
    case CE_MenuItem:
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option)) {
            paintMenuItem(*painter, *item, theme);
            return;
        }
        break;
    // The panel already colours this area.
    case CE_MenuEmptyArea:
        return;
    case CE_TabBarTabShape:
        if (const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option)) {
            paintTabShape(*painter, *tab, theme);
            return;
        }
        break;
    case CE_TabBarTabLabel:
        if (const auto *tab = qstyleoption_cast<const QStyleOptionTab *>(option)) {
            paintTabLabel(*painter, *tab, widget, theme);
            return;
        }
        break;
    case CE_ProgressBar:
    case CE_ProgressBarGroove:
    case CE_ProgressBarContents:
        if (const auto *bar = qstyleoption_cast<const QStyleOptionProgressBar *>(option)) {
            // paintProgressBar() draws track and filled part in one go, so a groove asked for on
            // its own is skipped; otherwise the track would be painted twice.
            if (element != CE_ProgressBarGroove)
                paintProgressBar(*painter, *bar, widget, theme);
            return;
        }
        break;
    // No percentage is written on the thin bar.
    case CE_ProgressBarLabel:
        return;
    case CE_HeaderSection:
        paintHeaderSection(*painter, *option, theme);
        return;
    case CE_HeaderEmptyArea:
        painter->fillRect(option->rect, theme.colorScheme.surface);
        return;
    case CE_HeaderLabel:
        if (const auto *header = qstyleoption_cast<const QStyleOptionHeader *>(option)) {
            paintHeaderLabel(*painter, *header, theme);
            return;
        }
        break;
    case CE_ComboBoxLabel:
        if (isField(widget)) {
            if (const auto *combo = qstyleoption_cast<const QStyleOptionComboBox *>(option)) {
                painter->save();
                // The option's palette already stands on the group of the widget's state, so a
                // disabled field picks up the faded text colour from buildPalette() without a test
                // here.
                painter->setPen(combo->palette.color(QPalette::ButtonText));
                // A choice longer than the field is cut with an ellipsis before the arrow.
                painter->drawText(
                    combo->rect, Qt::AlignLeft | Qt::AlignVCenter,
                    combo->fontMetrics.elidedText(combo->currentText, Qt::ElideRight, combo->rect.width()));
                painter->restore();
            }
            return;
        }
        break;
    case CE_ItemViewItem:
        if (const auto *item = qstyleoption_cast<const QStyleOptionViewItem *>(option)) {
            // A selected row keeps its text colour on the tinted background.
            QStyleOptionViewItem copy = *item;
            copy.palette.setColor(QPalette::HighlightedText, copy.palette.color(QPalette::Text));
            // The base style asks for PE_PanelItemViewItem while it draws, which brings in the
            // selection tint from drawPrimitive(). The changed palette lives only in the copy, and
            // the view's own option stays as it was.
            QProxyStyle::drawControl(element, &copy, painter, widget);
            // Drawn after the item, so the tint of a selected cell does not cover the line between
            // rows.
            if (isTable(widget))
                painter->fillRect(QRect(item->rect.left(), item->rect.bottom(), item->rect.width(), 1),
                                  theme.colorScheme.outlineVariant);
            return;
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawControl(element, option, painter, widget);
}

void ThemeStyle::drawComplexControl(ComplexControl control, const QStyleOptionComplex *option, QPainter *painter,
                                    const QWidget *widget) const
{
    const ThemeData &theme = currentTheme();
    switch (control) {
    case CC_ScrollBar:
        if (const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option)) {
            paintScrollBar(*painter, *bar, theme);
            return;
        }
        break;
    // Frame and arrow are left out for a decorated field; its text arrives separately as
    // CE_ComboBoxLabel.
    case CC_ComboBox:
        if (isField(widget))
            return;
        break;
    case CC_Slider:
        if (const auto *slider = qstyleoption_cast<const QStyleOptionSlider *>(option)) {
            // subControlRect() has no slider case of its own, so this is the base style's handle
            // rectangle.
            paintSlider(*painter, *slider, subControlRect(CC_Slider, slider, SC_SliderHandle, widget), theme);
            return;
        }
        break;
    case CC_ToolButton:
        if (isTabScrollButton(widget)) {
            if (const auto *button = qstyleoption_cast<const QStyleOptionToolButton *>(option)) {
                paintTabScrollButton(*painter, *button, widget, theme);
                return;
            }
        }
        break;
    default:
        break;
    }
    QProxyStyle::drawComplexControl(control, option, painter, widget);
}

QSize ThemeStyle::sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &contentsSize,
                                   const QWidget *widget) const
{
    const ThemeData &theme = currentTheme();
    switch (type) {
    case CT_PushButton:
        if (const ButtonKind kind = buttonKind(widget); kind != ButtonKind::None) {
            if (const auto *button = qstyleoption_cast<const QStyleOptionButton *>(option))
                return buttonSize(*button, buttonLook(kind, theme, *option, widget));
        }
        break;
    case CT_LineEdit:
        if (isField(widget))
            return contentsSize;
        if (isThemedLineEdit(widget)) {
            // With a frame of 2 the edit grows by 2 * (10 + 2) = 24 across and 2 * (6 + 2) = 16
            // down. SE_LineEditContents takes the same amounts off again; if only one of them
            // changes, the text is clipped or sits off centre.
            const int frame = lineEditFrame(theme);
            return contentsSize + QSize(2 * (kLineEditPaddingH + frame), 2 * (kLineEditPaddingV + frame));
        }
        break;
    case CT_ComboBox:
        if (isField(widget))
            return contentsSize;
        break;
    case CT_MenuItem:
        if (const auto *item = qstyleoption_cast<const QStyleOptionMenuItem *>(option))
            return menuItemSize(*item, contentsSize, theme);
        break;
    // The contents already include the tab padding, which QTabBar adds from PM_TabBarTabHSpace and
    // PM_TabBarTabVSpace, so only the underline is missing.
    case CT_TabBarTab:
        return contentsSize + QSize(0, kTabUnderline);
    // Width and height are each the larger of the base style's size and the contents with 12 on
    // both sides, 8 above and below and one pixel for the line.
    case CT_HeaderSection:
        return QProxyStyle::sizeFromContents(type, option, contentsSize, widget)
            .expandedTo(contentsSize + QSize(2 * kCellPaddingH, 2 * kHeaderPaddingV + 1));
    // Table cells gain 24 pixels of width over the base size; their height stays as it was.
    case CT_ItemViewItem:
        if (isTable(widget))
            return QProxyStyle::sizeFromContents(type, option, contentsSize, widget) + QSize(2 * kCellPaddingH, 0);
        break;
    default:
        break;
    }
    return QProxyStyle::sizeFromContents(type, option, contentsSize, widget);
}

int ThemeStyle::pixelMetric(PixelMetric metric, const QStyleOption *option, const QWidget *widget) const
{
    switch (metric) {
    case PM_ScrollBarExtent:
        return kScrollBarExtent;
    // The same minimum that scrollBarPart() applies, for code that asks for the metric instead of
    // the rectangle.
    case PM_ScrollBarSliderMin:
        return kScrollHandleMinLength;
    case PM_MenuPanelWidth:
        return 1;
    // For a popup menu with a shadow margin of 10 this gives 16, which starts the items 6 inside
    // the edge that menuPanelRect() draws, before the one pixel of panel width.
    case PM_MenuHMargin:
    case PM_MenuVMargin:
        return kMenuPadding + (isPopupMenu(widget) ? currentTheme().popup.shadowMargin : 0);
    case PM_MenuDesktopFrameWidth:
        return 0;
    // Qt expects the sum of both sides, 32 across and 20 down, of which paintTabLabel() takes half
    // at each side.
    case PM_TabBarTabHSpace:
        return 2 * kTabPaddingH;
    case PM_TabBarTabVSpace:
        return 2 * kTabPaddingV;
    case PM_TabBarScrollButtonWidth:
        return kTabScrollButtonWidth;
    // A selected tab neither shifts nor overlaps its surroundings; the underline and the text
    // colour alone mark it.
    case PM_TabBarBaseOverlap:
    case PM_TabBarTabShiftHorizontal:
    case PM_TabBarTabShiftVertical:
        return 0;
    case PM_ToolTipLabelFrameWidth:
        return kToolTipFrame;
    // Has to equal the box drawPrimitive() centres in the option's rectangle, or the indicators
    // would be cut or float in spare room.
    case PM_IndicatorWidth:
    case PM_IndicatorHeight:
    case PM_ExclusiveIndicatorWidth:
    case PM_ExclusiveIndicatorHeight:
        return kSelectionIndicatorSize;
    // One pixel for the outline of a table, and for a field's list the same padding around the
    // items as in a menu.
    case PM_DefaultFrameWidth:
        if (isTable(widget))
            return 1;
        if (isFieldList(widget))
            return kMenuPadding;
        break;
    default:
        break;
    }
    return QProxyStyle::pixelMetric(metric, option, widget);
}

int ThemeStyle::styleHint(StyleHint hint, const QStyleOption *option, const QWidget *widget,
                          QStyleHintReturn *returnData) const
{
    switch (hint) {
    case SH_ComboBox_Popup:
        // A decorated field's list opens below it as a plain list.
        if (isField(widget))
            return 0;
        break;
    // Tool tips are fully opaque.
    case SH_ToolTipLabel_Opacity:
        return 255;
    default:
        break;
    }
    return QProxyStyle::styleHint(hint, option, widget, returnData);
}

QRect ThemeStyle::subControlRect(ComplexControl control, const QStyleOptionComplex *option, SubControl subControl,
                                 const QWidget *widget) const
{
    switch (control) {
    case CC_ScrollBar:
        if (const auto *bar = qstyleoption_cast<const QStyleOptionSlider *>(option))
            return scrollBarPart(*bar, subControl);
        break;
    // The text of a decorated field may use the whole rectangle, and the empty arrow part leaves
    // no button of its own. Every other part asked for, the list's included, gets the full
    // rectangle too.
    case CC_ComboBox:
        if (isField(widget))
            return subControl == SC_ComboBoxArrow ? QRect() : option->rect;
        break;
    default:
        break;
    }
    return QProxyStyle::subControlRect(control, option, subControl, widget);
}

QRect ThemeStyle::subElementRect(SubElement element, const QStyleOption *option, const QWidget *widget) const
{
    switch (element) {
    case SE_LineEditContents:
        // The decoration keeps the distances around a field, so its input uses every pixel it has,
        // in line with CT_LineEdit returning the bare contents size.
        if (isField(widget))
            return option->rect;
        if (isThemedLineEdit(widget)) {
            // The reverse of the CT_LineEdit size: an edit of 200 by 40 with a frame of 2 leaves
            // 176 by 24 for the text, starting at 12 across and 8 down.
            const int inset = lineEditFrame(currentTheme());
            return option->rect.adjusted(kLineEditPaddingH + inset, kLineEditPaddingV + inset,
                                         -kLineEditPaddingH - inset, -kLineEditPaddingV - inset);
        }
        break;
    default:
        break;
    }
    return QProxyStyle::subElementRect(element, option, widget);
}

} // namespace kelza::ui
