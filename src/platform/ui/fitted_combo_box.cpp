#include "platform/ui/fitted_combo_box.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QIcon>
#include <QStyle>
#include <QStyleOptionComboBox>
#include <QtMath>

#include <algorithm>
#include <utility>

namespace kelza::ui {

namespace {

// The gap Qt leaves between an item's icon and its text.
constexpr int kComboIconGap = 4;
// The smallest text height Qt counts in a combo box.
constexpr int kComboMinimumTextHeight = 14;
// The width of an empty combo box, in widths of an "x".
constexpr int kComboEmptyWidthInX = 7;

} // namespace

FittedComboBox::FittedComboBox(QWidget *parent)
    : QComboBox(parent)
{
    watchModel();
}

void FittedComboBox::setModel(QAbstractItemModel *model)
{
    QComboBox::setModel(model);
    watchModel();
    itemsChanged();
}

void FittedComboBox::watchModel()
{
    for (const QMetaObject::Connection &connection : std::as_const(m_watching))
        disconnect(connection);
    m_watching.clear();
    const QAbstractItemModel *items = model();
    if (!items)
        return;
    const auto changed = [this] { itemsChanged(); };
    m_watching = {
        connect(items, &QAbstractItemModel::rowsInserted, this, changed),
        connect(items, &QAbstractItemModel::rowsRemoved, this, changed),
        connect(items, &QAbstractItemModel::rowsMoved, this, changed),
        connect(items, &QAbstractItemModel::dataChanged, this, changed),
        connect(items, &QAbstractItemModel::modelReset, this, changed),
        connect(items, &QAbstractItemModel::layoutChanged, this, changed),
    };
}

void FittedComboBox::itemsChanged()
{
    // Nothing read the size since it was last worked out: no layout holds it.
    if (!m_hint.isValid())
        return;
    m_hint = QSize();
    updateGeometry();
}

void FittedComboBox::changeEvent(QEvent *event)
{
    QComboBox::changeEvent(event);
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        itemsChanged();
}

int FittedComboBox::textWidth(const QString &text) const
{
    // The advance is what the text takes where it is drawn (and what its ellipsis counts): with
    // letter spacing the inked box is narrower, and a box that wide cuts the text.
    const QFontMetrics metrics = fontMetrics();
    return std::max(metrics.horizontalAdvance(text), metrics.boundingRect(text).width());
}

QSize FittedComboBox::sizeHint() const
{
    if (!m_hint.isValid() || m_hintPlaceholder != placeholderText()) {
        m_hint = fittedSize();
        m_hintPlaceholder = placeholderText();
    }
    return m_hint;
}

QSize FittedComboBox::minimumSizeHint() const
{
    // With a minimum length of contents, Qt's measures no item.
    return minimumContentsLength() > 0 ? QComboBox::minimumSizeHint() : sizeHint();
}

QSize FittedComboBox::fittedSize() const
{
    const QAbstractItemModel *items = model();
    const int count = this->count();
    // One pass over the items, reading their texts' lengths and whether they have an icon.
    struct Item
    {
        qsizetype length;
        int row;
        bool icon;
    };
    QList<Item> all;
    all.reserve(count);
    bool hasIcon = false;
    for (int row = 0; row < count; ++row) {
        const QModelIndex index = items->index(row, modelColumn(), rootModelIndex());
        const QVariant decoration = items->data(index, Qt::DecorationRole);
        const bool icon = decoration.isValid() && !qvariant_cast<QIcon>(decoration).isNull();
        hasIcon |= icon;
        all.append({items->data(index, Qt::DisplayRole).toString().size(), row, icon});
    }
    // The longest texts, the measured ones, first.
    const qsizetype measured = std::min<qsizetype>(measuredTexts, all.size());
    std::nth_element(all.begin(), all.begin() + measured, all.end(),
                     [](const Item &a, const Item &b) { return a.length > b.length; });
    const QFontMetrics metrics = fontMetrics();
    int width = count == 0 ? kComboEmptyWidthInX * metrics.horizontalAdvance(u'x') : 0;
    for (qsizetype i = 0; i < measured; ++i) {
        const Item &item = all.at(i);
        const int iconWidth = item.icon ? iconSize().width() + kComboIconGap : 0;
        width = std::max(width, textWidth(itemText(item.row)) + iconWidth);
    }
    if (minimumContentsLength() > 0)
        width = std::max(width,
                         minimumContentsLength() * metrics.horizontalAdvance(u'X') +
                             (hasIcon ? iconSize().width() + kComboIconGap : 0));
    if (!placeholderText().isEmpty())
        width = std::max(width, textWidth(placeholderText()));
    int height = std::max(qCeil(QFontMetricsF(metrics).height()), kComboMinimumTextHeight) + 2;
    if (hasIcon)
        height = std::max(height, iconSize().height() + 2);
    QStyleOptionComboBox option;
    initStyleOption(&option);
    return style()->sizeFromContents(QStyle::CT_ComboBox, &option, QSize(width, height), this);
}

} // namespace kelza::ui
