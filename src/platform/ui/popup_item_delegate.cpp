#include "platform/ui/popup_item_delegate.h"

#include <QApplication>
#include <QIcon>
#include <QStyleOptionMenuItem>

namespace kelza::ui {

namespace {

// The room an icon takes before the text: the icon and a small gap.
constexpr int kIconGap = 4;

QStyle *styleOf(const QStyleOptionViewItem &option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}

QStyleOptionMenuItem menuItemFor(const QStyleOptionViewItem &option, const QModelIndex &index)
{
    QStyleOptionMenuItem item;
    item.rect = option.rect;
    item.direction = option.direction;
    item.palette = option.palette;
    item.fontMetrics = option.fontMetrics;
    item.state = option.state & (QStyle::State_Enabled | QStyle::State_Selected | QStyle::State_HasFocus);
    if (!(index.flags() & Qt::ItemIsEnabled))
        item.state &= ~QStyle::State_Enabled;
    item.menuItemType = QStyleOptionMenuItem::Normal;
    item.text = index.data(Qt::DisplayRole).toString();
    item.icon = index.data(Qt::DecorationRole).value<QIcon>();
    item.maxIconWidth = item.icon.isNull() ? 0 : option.decorationSize.width() + kIconGap;
    item.font = option.font;
    return item;
}

} // namespace

void PopupItemDelegate::paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QStyleOptionMenuItem item = menuItemFor(option, index);
    styleOf(option)->drawControl(QStyle::CE_MenuItem, &item, painter, option.widget);
}

QSize PopupItemDelegate::sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QStyleOptionMenuItem item = menuItemFor(option, index);
    return styleOf(option)->sizeFromContents(QStyle::CT_MenuItem, &item, QSize(), option.widget);
}

} // namespace kelza::ui
