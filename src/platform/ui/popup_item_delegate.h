#pragma once

#include <QAbstractItemDelegate>

namespace kelza::ui {

// Draws the rows of a drop-down's list as the theme's menu items: the popup's text style, a
// rounded highlight on the row under the pointer or the keyboard, the row's icon when it has
// one, and a row that cannot be chosen dimmed.
class PopupItemDelegate : public QAbstractItemDelegate
{
    Q_OBJECT

public:
    using QAbstractItemDelegate::QAbstractItemDelegate;

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;
};

} // namespace kelza::ui
