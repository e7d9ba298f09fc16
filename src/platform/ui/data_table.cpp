#include "platform/ui/data_table.h"

#include "platform/async/detached_task.h"
#include "platform/media/network_image_loader.h"
#include "platform/ui/color_math.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/plain_tool_tip.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"

#include <QAbstractButton>
#include <QEvent>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QRegion>
#include <QScreen>
#include <QScrollBar>
#include <QSet>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QTextLayout>
#include <QVBoxLayout>
#include <QVariantAnimation>
#include <QtMath>

#include <algorithm>

namespace kelza::ui {

namespace {

constexpr int kDefaultRowHeight = 56;
constexpr int kHeaderHeight = 40;
constexpr int kRowHoverAlpha = 12;
constexpr int kHoverFadeMs = 120;
constexpr int kCurrentAlpha = 20;
constexpr int kSelectedRowAlpha = 36;
constexpr int kPaleBadgeAlpha = 28;
constexpr int kSortIconSize = 14;
constexpr int kBadgeIconSize = 13;
constexpr qreal kHeaderLetterSpacing = 0.6;
constexpr qreal kCellInitialsSize = 0.36;
const QString kEmptyCell = QStringLiteral("—");

TextStyle badgeStyle(const ThemeData &theme)
{
    TextStyle style = theme.textTheme.labelSmall;
    style.size = 11.5;
    style.weight = 700;
    return style;
}

QColor mutedText(const ThemeData &theme)
{
    return theme.textTheme.bodySmall.color;
}

QColor cellText(const QModelIndex &index, const ThemeData &theme)
{
    const QVariant color = index.data(TableModel::ColorRole);
    return color.isValid() ? color.value<QColor>() : theme.colorScheme.onSurface;
}

// The width of each column in `available`: the fixed ones theirs; the shared ones split the rest
// by their stretch, except that one whose share falls short of its least width takes that width,
// and the others split what is then left. The last shared column takes what rounding left.
QList<int> columnWidths(const QList<TableModel::ColumnInfo> &columns, int available)
{
    QList<int> widths(columns.size(), 0);
    QList<int> shared;
    int free = available;
    for (int i = 0; i < columns.size(); ++i) {
        if (columns.at(i).width > 0) {
            widths[i] = columns.at(i).width;
            free -= widths.at(i);
        } else {
            shared.append(i);
        }
    }
    free = qMax(0, free);
    const auto stretch = [&columns](int i) { return qMax(1, columns.at(i).stretch); };
    const auto sharesOf = [&stretch](const QList<int> &indexes) {
        int shares = 0;
        for (const int i : indexes)
            shares += stretch(i);
        return qMax(1, shares);
    };
    for (auto it = shared.begin(); it != shared.end();) {
        const int least = columns.at(*it).minimumWidth;
        if (least > 0 && free * stretch(*it) / sharesOf(shared) < least) {
            widths[*it] = least;
            free = qMax(0, free - least);
            shared.erase(it);
            it = shared.begin(); // every share shrank: look at the others again
        } else {
            ++it;
        }
    }
    int used = 0;
    const int shares = sharesOf(shared);
    for (const int i : shared) {
        widths[i] = i == shared.last() ? free - used : free * stretch(i) / shares;
        used += widths.at(i);
    }
    return widths;
}

} // namespace

QColor paleBadgeLabel(const QColor &color, const ThemeData &theme)
{
    const QColor pill = blend(theme.card.color, withAlpha(color, kPaleBadgeAlpha));
    return readableOn(color, pill, theme.colorScheme.onSurface);
}

namespace {

// The cell's content box inside its padding.
QRect contentBox(const QRect &cell)
{
    return cell.adjusted(AppSpacing::sm, 0, -AppSpacing::sm, 0);
}

// Where a column's content sits across its cells and header.
Qt::Alignment alignmentOf(const TableModel::ColumnInfo &info)
{
    if (info.alignment & Qt::AlignHorizontal_Mask)
        return info.alignment & Qt::AlignHorizontal_Mask;
    return info.kind == CellKind::Number ? Qt::AlignRight : Qt::AlignLeft;
}

bool isInteractive(CellKind kind)
{
    return kind == CellKind::Actions || kind == CellKind::Widget;
}

// A line of text cut with an ellipsis, and the width it takes.
struct ElidedLine
{
    QString text;
    int advance = 0;
};

struct ElidedLineKey
{
    QString text;
    QFont font;
    int width = 0;
    int dpi = 0;

    bool operator==(const ElidedLineKey &) const = default;
};

size_t qHash(const ElidedLineKey &key, size_t seed = 0)
{
    return qHashMulti(seed, key.text, key.font, key.width, key.dpi);
}

// How many cut lines are remembered, enough for several screens of cells.
constexpr qsizetype kElidedLinesKept = 4096;

// `text` cut with an ellipsis at `width` in `font` on `device` (the screen without). Each cut
// shapes the whole text, and the same rows are painted again and again (a hover, a refresh,
// a page coming back): the lines cut are remembered.
ElidedLine elidedLine(const QString &text, const QFont &font, int width, const QPaintDevice *device = nullptr)
{
    static QHash<ElidedLineKey, ElidedLine> lines;
    // A font installed since may draw the same text otherwise.
    static const QMetaObject::Connection forget =
        QObject::connect(qGuiApp, &QGuiApplication::fontDatabaseChanged, qGuiApp, [] { lines.clear(); });
    ElidedLineKey key{text, font, width, device ? device->logicalDpiY() : 0};
    if (const auto found = lines.constFind(key); found != lines.cend())
        return *found;
    if (lines.size() >= kElidedLinesKept)
        lines.clear();
    const QFontMetrics metrics = device ? QFontMetrics(font, device) : QFontMetrics(font);
    ElidedLine line;
    line.text = metrics.elidedText(text, Qt::ElideRight, width);
    line.advance = metrics.horizontalAdvance(line.text);
    lines.insert(std::move(key), line);
    return line;
}

// `text` broken on at most `maxLines` lines of `width`, the last cut with an ellipsis.
QStringList wrappedLines(const QString &text, const QFont &font, int width, int maxLines)
{
    if (maxLines <= 1)
        return {elidedLine(text, font, width).text};
    QStringList lines;
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.beginLayout();
    while (lines.size() < maxLines) {
        QTextLine line = layout.createLine();
        if (!line.isValid())
            break;
        line.setLineWidth(width);
        if (lines.size() == maxLines - 1) {
            lines.append(elidedLine(text.mid(line.textStart()).trimmed(), font, width).text);
            break;
        }
        lines.append(text.mid(line.textStart(), line.textLength()).trimmed());
    }
    layout.endLayout();
    return lines;
}

// Lines of text one under the other, centred as a block in `box`: the first in `font` and
// `color`, then an optional line under them in the muted small style.
void paintTextBlock(QPainter &painter, const QRect &box, const QStringList &lines, const QFont &font,
                    const QColor &color, const QString &secondary, Qt::Alignment alignment, const ThemeData &theme)
{
    const QFontMetrics metrics(font);
    const QFont secondFont = theme.textTheme.bodySmall.font();
    const QFontMetrics secondMetrics(secondFont);
    const int total = int(lines.size()) * metrics.height() + (secondary.isEmpty() ? 0 : secondMetrics.height());
    int top = box.center().y() - total / 2 + 1;
    painter.setFont(font);
    painter.setPen(color);
    for (const QString &line : lines) {
        painter.drawText(QRect(box.left(), top, box.width(), metrics.height()), int(alignment | Qt::AlignVCenter),
                         line);
        top += metrics.height();
    }
    if (secondary.isEmpty())
        return;
    painter.setFont(secondFont);
    painter.setPen(theme.textTheme.bodySmall.color);
    painter.drawText(QRect(box.left(), top, box.width(), secondMetrics.height()), int(alignment | Qt::AlignVCenter),
                     elidedLine(secondary, secondFont, box.width()).text);
}

// A square of `side` logical pixels in the device pixels of the sharpest screen.
QSize devicePixelSquare(int side)
{
    const qreal ratio = qMax<qreal>(1.0, qGuiApp ? qGuiApp->devicePixelRatio() : 1.0);
    const int pixels = qCeil(side * ratio);
    return QSize(pixels, pixels);
}

QCoro::Task<> fetchPicture(QPointer<QWidget> viewport, media::NetworkImageLoader *loader, QUrl address, QSize box)
{
    co_await loader->load(address, box);
    if (viewport)
        viewport->update();
}

} // namespace

// The view: hover and current-row tints, Enter on a row or on its buttons.
class TableView : public QTableView
{
public:
    explicit TableView(QWidget *parent)
        : QTableView(parent)
    {
        m_fade.setDuration(kHoverFadeMs);
        m_fade.setStartValue(0.0);
        m_fade.setEndValue(1.0);
        connect(&m_fade, &QVariantAnimation::valueChanged, viewport(), [this] { viewport()->update(); });
    }

    int hoveredRow() const { return m_hoveredRow; }
    // How much of the hover tint `row` shows: the row under the pointer grows to all of it,
    // the row it left fades out.
    qreal hoverTint(int row) const
    {
        const qreal grown = m_fade.state() == QAbstractAnimation::Running ? m_fade.currentValue().toReal() : 1.0;
        if (row == m_hoveredRow)
            return grown;
        return row == m_leftRow ? 1.0 - grown : 0.0;
    }
    std::function<void(int row)> activate;
    // Enter on a cell of components: they take it (true), or the row is activated.
    std::function<bool(const QModelIndex &)> enterCell;

protected:
    void mouseMoveEvent(QMouseEvent *event) override
    {
        setHovered(rowAt(event->position().toPoint().y()));
        QTableView::mouseMoveEvent(event);
    }
    void leaveEvent(QEvent *event) override
    {
        setHovered(-1);
        QTableView::leaveEvent(event);
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        const QModelIndex current = currentIndex();
        if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && current.isValid()) {
            if (!enterCell(current))
                activate(current.row());
            event->accept();
            return;
        }
        QTableView::keyPressEvent(event);
    }
    void currentChanged(const QModelIndex &current, const QModelIndex &previous) override
    {
        QTableView::currentChanged(current, previous);
        viewport()->update();
    }

private:
    void setHovered(int row)
    {
        if (row == m_hoveredRow)
            return;
        m_leftRow = m_hoveredRow;
        m_hoveredRow = row;
        m_fade.stop();
        m_fade.start();
        viewport()->update();
    }

    int m_hoveredRow = -1;
    int m_leftRow = -1;
    QVariantAnimation m_fade;
};

namespace {

// The header strip: upper-case labels, the sorted column in the accent colour with its arrow,
// the other sortable ones with a neutral double arrow.
TextStyle headingStyle(const ThemeData &theme)
{
    TextStyle style = theme.textTheme.labelSmall;
    style.weight = 800;
    style.letterSpacing = kHeaderLetterSpacing;
    return style;
}

// The width a heading's text has in its section's box, beside the sort glyph when sortable.
int headingTextWidth(const QRect &box, bool sortable)
{
    return sortable ? box.width() - kSortIconSize - AppSpacing::xxs : box.width();
}

// The columns, each shared one at least as wide as its heading needs to show whole.
QList<TableModel::ColumnInfo> withWholeHeadings(QList<TableModel::ColumnInfo> columns)
{
    const QFontMetrics metrics(headingStyle(currentTheme()).font());
    for (TableModel::ColumnInfo &info : columns) {
        if (info.width > 0)
            continue;
        const int glyph = info.sortable ? kSortIconSize + AppSpacing::xxs : 0;
        const int heading = 2 * AppSpacing::sm + glyph + metrics.horizontalAdvance(info.title.toUpper());
        info.minimumWidth = qMax(info.minimumWidth, heading);
    }
    return columns;
}

// Whether every column has its width, or its least width when shared, in `available`.
bool leastWidthsFit(const QList<TableModel::ColumnInfo> &columns, int available)
{
    int least = 0;
    for (const TableModel::ColumnInfo &info : columns)
        least += info.width > 0 ? info.width : info.minimumWidth;
    return least <= available;
}

class TableHeader : public QHeaderView
{
public:
    TableHeader(const DataTable *table, QWidget *parent)
        : QHeaderView(Qt::Horizontal, parent)
        , m_table(table)
    {
        setSectionsClickable(true);
        setHighlightSections(false);
        setSectionResizeMode(QHeaderView::Fixed);
        setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        setFixedHeight(kHeaderHeight);
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter painter(viewport());
        painter.fillRect(viewport()->rect(), currentTheme().inputDecoration.fillColor);
        painter.end();
        QHeaderView::paintEvent(event);
    }

    void paintSection(QPainter *painter, const QRect &rect, int section) const override
    {
        const auto *model = static_cast<const TableModel *>(this->model());
        if (!model)
            return;
        const ThemeData &theme = currentTheme();
        const TableModel::ColumnInfo info = model->columnInfo(section);
        const bool active = m_table->sortColumn() == section;
        const QColor labelColor = active ? theme.colorScheme.primary : theme.textTheme.labelMedium.color;
        const TextStyle style = headingStyle(theme);
        QRect box = contentBox(rect);
        if (info.sortable) {
            QRect icon(box.right() - kSortIconSize + 1, rect.center().y() - kSortIconSize / 2, kSortIconSize,
                       kSortIconSize);
            if (m_table->sortGlyphAfterLabel() && !(alignmentOf(info) & (Qt::AlignRight | Qt::AlignHCenter))) {
                const int label = QFontMetrics(style.font()).horizontalAdvance(info.title.toUpper());
                icon.moveLeft(qMin(box.left() + label + AppSpacing::xxs, icon.left()));
            }
            const QString glyph = !active                    ? QStringLiteral("unfold_more")
                : m_table->sortOrder() == Qt::AscendingOrder ? QStringLiteral("arrow_upward")
                                                             : QStringLiteral("arrow_downward");
            paintMaterialIcon(*painter, icon, glyph, active ? theme.colorScheme.primary : mutedText(theme));
            box.setRight(icon.left() - AppSpacing::xxs);
        }
        painter->save();
        const QFont font = style.font();
        painter->setFont(font);
        painter->setPen(labelColor);
        const Qt::Alignment alignment = alignmentOf(info);
        painter->drawText(box, int(alignment | Qt::AlignVCenter),
                          elidedLine(info.title.toUpper(), font, box.width(), painter->device()).text);
        painter->restore();
    }

private:
    const DataTable *m_table;
};

// Paints the cells of their kinds, reading the theme when it paints.
class CellDelegate : public QStyledItemDelegate
{
public:
    CellDelegate(const TableModel *model, const TableView *view, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_model(model)
        , m_view(view)
    { }

    void setImageLoader(media::NetworkImageLoader *loader) { m_loader = loader; }

    // The cells the view lets go of that the table keeps (for a row that shows them again).
    std::function<bool(const QWidget *)> keeps;

    void destroyEditor(QWidget *editor, const QModelIndex &index) const override
    {
        if (!keeps || !keeps(editor))
            QStyledItemDelegate::destroyEditor(editor, index);
    }

    void paint(QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const ThemeData &theme = currentTheme();
        painter->save();
        const bool selected = option.state.testFlag(QStyle::State_Selected);
        paintBackground(*painter, option.rect, index, selected, theme);
        // Straight lines and text need no smoothing; the rounded shapes of the other kinds do.
        const TableModel::ColumnInfo info = m_model->columnInfo(index.column());
        if (info.kind != CellKind::Text && info.kind != CellKind::Number && info.kind != CellKind::Date)
            painter->setRenderHint(QPainter::Antialiasing);
        switch (info.kind) {
        case CellKind::Text:
        case CellKind::Date:
        case CellKind::Number:
            paintText(*painter, contentBox(option.rect), index, info, theme);
            break;
        case CellKind::Badge:
            paintBadge(*painter, contentBox(option.rect), index, info, theme);
            break;
        case CellKind::Avatar:
            paintAvatar(*painter, contentBox(option.rect), index, info, theme);
            break;
        case CellKind::Painted:
            painter->save();
            m_model->paintCell(*painter,
                               CellPaint{contentBox(option.rect), theme, index.row() == m_view->hoveredRow(), selected},
                               index.row(), index.column());
            painter->restore();
            break;
        case CellKind::Actions:
        case CellKind::Widget:
            break;
        }
        painter->restore();
    }

private:
    void paintBackground(QPainter &painter, const QRect &cell, const QModelIndex &index, bool selected,
                         const ThemeData &theme) const
    {
        const int row = index.row();
        if (selected)
            painter.fillRect(cell, withAlpha(theme.colorScheme.primary, kSelectedRowAlpha));
        if (const qreal tint = m_view->hoverTint(row); tint > 0)
            painter.fillRect(cell, withAlpha(theme.colorScheme.primary, qRound(kRowHoverAlpha * tint)));
        const QModelIndex current = m_view->currentIndex();
        if (m_view->hasFocus() && current.isValid() && current.row() == row) {
            painter.fillRect(cell, withAlpha(theme.colorScheme.primary, kCurrentAlpha));
            if (current.column() == index.column()) {
                painter.save();
                painter.setRenderHint(QPainter::Antialiasing);
                paintFocusRing(painter, QRectF(cell), AppRadius::sm);
                painter.restore();
            }
        }
        if (row + 1 < m_model->rowCount()) {
            painter.setPen(QPen(theme.divider.color, 1));
            painter.drawLine(cell.bottomLeft(), cell.bottomRight());
        }
    }

    // The font of a style, made once while the style stays the same (a font per cell would
    // cost more than the cell's text).
    const QFont &fontOf(const TextStyle &style) const
    {
        if (style.family != m_fontStyle.family || style.size != m_fontStyle.size ||
            style.weight != m_fontStyle.weight || style.letterSpacing != m_fontStyle.letterSpacing ||
            style.italic != m_fontStyle.italic || m_font.family().isEmpty()) {
            m_fontStyle = style;
            m_font = style.font();
        }
        return m_font;
    }

    void paintText(QPainter &painter, const QRect &box, const QModelIndex &index, const TableModel::ColumnInfo &info,
                   const ThemeData &theme) const
    {
        const QString text = index.data().toString();
        const QString secondary = index.data(TableModel::SecondaryTextRole).toString();
        TextStyle style = theme.textTheme.bodyMedium;
        if (index.data(TableModel::BoldRole).toBool())
            style.weight = 700;
        const QColor color = text.isEmpty() ? mutedText(theme) : cellText(index, theme);
        const QString shown = text.isEmpty() ? kEmptyCell : text;
        const Qt::Alignment alignment = alignmentOf(info);
        if (info.maxLines <= 1 && secondary.isEmpty()) {
            const QFont &font = fontOf(style);
            painter.setFont(font);
            painter.setPen(color);
            painter.drawText(box, int(alignment | Qt::AlignVCenter),
                             elidedLine(shown, font, box.width(), painter.device()).text);
            return;
        }
        const QFont font = style.font();
        paintTextBlock(painter, box, wrappedLines(shown, font, box.width(), info.maxLines), font, color, secondary,
                       alignment, theme);
    }

    static void paintBadge(QPainter &painter, const QRect &box, const QModelIndex &index,
                           const TableModel::ColumnInfo &info, const ThemeData &theme)
    {
        const QString label = index.data().toString();
        if (label.isEmpty()) {
            painter.setFont(theme.textTheme.bodyMedium.font());
            painter.setPen(mutedText(theme));
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, kEmptyCell);
            return;
        }
        const QColor color = cellText(index, theme);
        const QFont font = badgeStyle(theme).font();
        painter.setFont(font);
        const QFontMetrics metrics = painter.fontMetrics();
        const QString rowIcon = index.data(TableModel::BadgeIconRole).toString();
        const QString icon = rowIcon.isEmpty() ? info.badgeIcon : rowIcon;
        const bool hasIcon = !icon.isEmpty();
        const int iconSpace = hasIcon ? kBadgeIconSize + AppSpacing::xxs : 0;
        const int maxText = qMax(0, box.width() - 2 * AppSpacing::grid - iconSpace);
        const ElidedLine text = elidedLine(label, font, maxText, painter.device());
        const int width = qMin(box.width(), 2 * AppSpacing::grid + iconSpace + text.advance);
        const int height = metrics.height() + 2 * AppSpacing::xxs;
        const QRectF pill(box.left(), box.center().y() - height / 2.0 + 0.5, width, height);
        painter.setPen(Qt::NoPen);
        painter.setBrush(info.solidBadge ? color : withAlpha(color, kPaleBadgeAlpha));
        painter.drawRoundedRect(pill, height / 2.0, height / 2.0);
        const QColor content = info.solidBadge ? theme.colorScheme.onError : paleBadgeLabel(color, theme);
        qreal x = pill.left() + AppSpacing::grid;
        if (hasIcon) {
            paintMaterialIcon(painter,
                              QRectF(x, pill.center().y() - kBadgeIconSize / 2.0, kBadgeIconSize, kBadgeIconSize), icon,
                              content);
            x += iconSpace;
        }
        painter.setPen(content);
        painter.drawText(QRectF(x, pill.top(), pill.right() - x, pill.height()), Qt::AlignLeft | Qt::AlignVCenter,
                         text.text);
    }

    void paintAvatar(QPainter &painter, const QRect &box, const QModelIndex &index, const TableModel::ColumnInfo &info,
                     const ThemeData &theme) const
    {
        // Nobody (a player without a team): the dash of an empty cell, no tile.
        if (index.data().toString().isEmpty()) {
            painter.setFont(theme.textTheme.bodyMedium.font());
            painter.setPen(mutedText(theme));
            painter.drawText(box, Qt::AlignLeft | Qt::AlignVCenter, kEmptyCell);
            return;
        }
        const int side = qMin(info.avatarSize, box.height() - AppSpacing::xs);
        const QRectF tile(box.left(), box.center().y() - side / 2.0 + 0.5, side, side);
        const qreal radius = info.roundedAvatar ? side * 0.28 : side / 2.0;
        painter.save();
        QPainterPath shape;
        shape.addRoundedRect(tile, radius, radius);
        painter.setClipPath(shape);
        const QImage picture = pictureOf(index, devicePixelSquare(info.avatarSize));
        if (picture.isNull()) {
            QLinearGradient gradient(tile.topLeft(), tile.bottomRight());
            const QVariant start = index.data(TableModel::GradientStartRole);
            const QVariant end = index.data(TableModel::GradientEndRole);
            gradient.setColorAt(0, start.isValid() ? start.value<QColor>() : theme.colorScheme.primary);
            gradient.setColorAt(1, end.isValid() ? end.value<QColor>() : theme.colorScheme.primary);
            painter.fillRect(tile, gradient);
            TextStyle initials = theme.textTheme.bodyMedium;
            initials.size = kCellInitialsSize * side;
            initials.weight = 800;
            painter.setFont(initials.font());
            painter.setPen(theme.brand.onGradient);
            painter.drawText(tile, Qt::AlignCenter, index.data(TableModel::InitialsRole).toString());
        } else {
            const QSizeF scaled = QSizeF(picture.size()).scaled(tile.size(), Qt::KeepAspectRatioByExpanding);
            QRectF target(QPointF(0, 0), scaled);
            target.moveCenter(tile.center());
            painter.drawImage(target, picture);
        }
        painter.restore();

        const QRect texts(int(tile.right()) + AppSpacing::sm, box.top(),
                          box.right() - int(tile.right()) - AppSpacing::sm, box.height());
        TextStyle name = theme.textTheme.titleSmall;
        name.weight = 700;
        const QFont font = name.font();
        paintTextBlock(painter, texts, wrappedLines(index.data().toString(), font, texts.width(), info.maxLines), font,
                       cellText(index, theme), index.data(TableModel::SecondaryTextRole).toString(), Qt::AlignLeft,
                       theme);
    }

    // The avatar's picture when it is loaded, decoded to cover `box` (device pixels); asks for
    // it once otherwise.
    QImage pictureOf(const QModelIndex &index, QSize box) const
    {
        const QString address = index.data(TableModel::ImageRole).toString();
        if (!m_loader || address.isEmpty())
            return {};
        const QUrl url(address);
        const QImage image = m_loader->cachedImage(url, box);
        if (image.isNull() && !m_requested.contains(address)) {
            m_requested.insert(address);
            startDetached(fetchPicture(QPointer<QWidget>(m_view->viewport()), m_loader, url, box),
                          "table picture load");
        }
        return image;
    }

    const TableModel *m_model;
    const TableView *m_view;
    media::NetworkImageLoader *m_loader = nullptr;
    mutable QSet<QString> m_requested;
    mutable TextStyle m_fontStyle;
    mutable QFont m_font;
};

} // namespace

DataTable::DataTable(TableModel *model, QWidget *parent)
    : QWidget(parent)
    , m_model(model)
{
    auto *view = new TableView(this);
    m_view = view;
    view->setModel(model);
    view->setHorizontalHeader(new TableHeader(this, view));
    auto *delegate = new CellDelegate(model, view, view);
    delegate->keeps = [this](const QWidget *cell) { return m_kept.contains(cell); };
    view->setItemDelegate(delegate);
    view->setFrameShape(QFrame::NoFrame);
    view->setSelectionMode(QAbstractItemView::NoSelection);
    view->setSelectionBehavior(QAbstractItemView::SelectRows);
    // The cells tint selected rows from the theme; the style's highlight under them stays clear.
    QPalette palette = view->palette();
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        palette.setColor(group, QPalette::Highlight, Qt::transparent);
    view->setPalette(palette);
    view->setEditTriggers(QAbstractItemView::NoEditTriggers);
    view->setTabKeyNavigation(false);
    view->setShowGrid(false);
    view->setWordWrap(false);
    view->setMouseTracking(true);
    view->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    view->verticalHeader()->hide();
    view->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    view->verticalHeader()->setDefaultSectionSize(kDefaultRowHeight);
    view->viewport()->setAutoFillBackground(false);
    view->setAutoFillBackground(false);
    view->viewport()->setCursor(Qt::PointingHandCursor);
    view->viewport()->installEventFilter(this);
    view->activate = [this](int row) { Q_EMIT rowActivated(row); };
    view->enterCell = [this](const QModelIndex &index) { return enterCell(index); };

    auto *layout = new QVBoxLayout(this);
    // Inside the panel's border.
    layout->setContentsMargins(1, 1, 1, 1);
    layout->setSpacing(0);
    layout->addWidget(view);

    connect(view, &QAbstractItemView::clicked, this, [this](const QModelIndex &index) {
        if (m_selection == Selection::None && !isInteractive(m_model->columnInfo(index.column()).kind))
            Q_EMIT rowActivated(index.row());
    });
    connect(view, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex &index) {
        if (m_selection != Selection::None && !isInteractive(m_model->columnInfo(index.column()).kind))
            Q_EMIT rowActivated(index.row());
    });
    connect(view->selectionModel(), &QItemSelectionModel::selectionChanged, this, &DataTable::selectionChanged);
    connect(view->horizontalHeader(), &QHeaderView::sectionClicked, this, &DataTable::headerClicked);
    connect(view->verticalScrollBar(), &QScrollBar::valueChanged, this, &DataTable::placeCellWidgets);
    connect(model, &QAbstractItemModel::modelAboutToBeReset, this, &DataTable::keepActionCells);
    connect(model, &QAbstractItemModel::modelReset, this, [this] {
        // The view let go of every component with the rows they belonged to.
        m_placedFirst = 0;
        m_placedLast = -1;
        placeCellWidgets();
        fitHeight();
    });
    placeCellWidgets();
    fitHeight();
}

void DataTable::setRowHeight(int height)
{
    m_view->verticalHeader()->setDefaultSectionSize(height);
    fitHeight();
    placeCellWidgets();
}

void DataTable::setFramed(bool framed)
{
    m_framed = framed;
    layout()->setContentsMargins(framed ? QMargins(1, 1, 1, 1) : QMargins());
    layout()->activate();
    clipToPanel();
    update();
}

int DataTable::badgeColumnWidth(const QStringList &labels, bool withIcon)
{
    const QFontMetrics metrics(badgeStyle(currentTheme()).font());
    int text = 0;
    for (const QString &label : labels)
        text = qMax(text, metrics.horizontalAdvance(label));
    // The cell's padding, the pill's padding, the glyph and its gap (as paintBadge draws them).
    const int iconSpace = withIcon ? kBadgeIconSize + AppSpacing::xxs : 0;
    return 2 * AppSpacing::sm + 2 * AppSpacing::grid + iconSpace + text + 1;
}

int DataTable::textColumnWidth(const QStringList &texts, bool bold)
{
    TextStyle style = currentTheme().textTheme.bodyMedium;
    if (bold)
        style.weight = 700;
    const QFontMetrics metrics(style.font());
    int text = 0;
    for (const QString &shown : texts)
        text = qMax(text, metrics.horizontalAdvance(shown));
    // The cell's padding (as paintText draws it).
    return 2 * AppSpacing::sm + text + 1;
}

void DataTable::setSortGlyphAfterLabel(bool after)
{
    m_sortGlyphAfterLabel = after;
    m_view->horizontalHeader()->viewport()->update();
}

void DataTable::setFitsRows(bool fits)
{
    m_fitsRows = fits;
    m_view->setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
    fitHeight();
}

void DataTable::setImageLoader(media::NetworkImageLoader *loader)
{
    static_cast<CellDelegate *>(m_view->itemDelegate())->setImageLoader(loader);
    m_view->viewport()->update();
}

void DataTable::setSortIndicator(int column, Qt::SortOrder order)
{
    m_sortColumn = column;
    m_sortOrder = order;
    m_view->horizontalHeader()->viewport()->update();
}

void DataTable::setSelection(Selection selection)
{
    m_selection = selection;
    m_view->clearSelection();
    m_view->setSelectionMode(selection == Selection::None         ? QAbstractItemView::NoSelection
                                 : selection == Selection::Single ? QAbstractItemView::SingleSelection
                                                                  : QAbstractItemView::ExtendedSelection);
}

QList<int> DataTable::selectedRows() const
{
    QList<int> rows;
    for (const QModelIndex &index : m_view->selectionModel()->selectedRows())
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void DataTable::clearSelection()
{
    m_view->clearSelection();
}

QList<Button *> DataTable::actionButtons(int row, int column) const
{
    QWidget *cell = cellWidget(row, column);
    return cell ? cell->findChildren<Button *>(Qt::FindDirectChildrenOnly) : QList<Button *>();
}

QWidget *DataTable::cellWidget(int row, int column) const
{
    return m_view->indexWidget(m_model->index(row, column));
}

bool DataTable::headingFits(int column) const
{
    const TableModel::ColumnInfo info = m_model->columnInfo(column);
    const QRect section(0, 0, m_view->horizontalHeader()->sectionSize(column), kHeaderHeight);
    const QFontMetrics metrics(headingStyle(currentTheme()).font());
    return metrics.horizontalAdvance(info.title.toUpper()) <= headingTextWidth(contentBox(section), info.sortable);
}

QString DataTable::shownText(int row, int column) const
{
    const QString text = m_model->data(m_model->index(row, column)).toString();
    const CellKind kind = m_model->columnInfo(column).kind;
    return text.isEmpty() && !isInteractive(kind) && kind != CellKind::Painted ? kEmptyCell : text;
}

bool DataTable::eventFilter(QObject *watched, QEvent *event)
{
    // The viewport's width, once the scroll bar is placed, is the width to share.
    if (watched == m_view->viewport() && event->type() == QEvent::Resize) {
        fitColumns();
        schedulePlacement();
    }
    // A cell's tool tip repeats its text as written.
    if (watched == m_view->viewport() && event->type() == QEvent::ToolTip) {
        const auto *help = static_cast<QHelpEvent *>(event);
        const QModelIndex index = m_view->indexAt(help->pos());
        showPlainToolTip(help->globalPos(), index.isValid() ? index.data(Qt::ToolTipRole).toString() : QString(),
                         m_view->viewport());
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void DataTable::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // A table as tall as its rows is scrolled by the page around it: its rows on screen change
    // with every scroll of an area it is in.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget()) {
        auto *area = qobject_cast<QAbstractScrollArea *>(w);
        if (!area || m_watchedBars.contains(area->verticalScrollBar()))
            continue;
        m_watchedBars.append(area->verticalScrollBar());
        connect(area->verticalScrollBar(), &QScrollBar::valueChanged, this, &DataTable::schedulePlacement);
    }
    placeCellWidgets();
}

// A table as tall as its rows that grows, shrinks or moves in the page shows other rows.
void DataTable::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    clipToPanel();
    schedulePlacement();
}

void DataTable::moveEvent(QMoveEvent *event)
{
    QWidget::moveEvent(event);
    schedulePlacement();
}

void DataTable::clipToPanel()
{
    if (!m_framed) {
        m_view->clearMask();
        return;
    }
    // Inside the border: the panel's radius less its line.
    QPainterPath corners;
    corners.addRoundedRect(QRectF(m_view->rect()), AppRadius::lg - 1, AppRadius::lg - 1);
    m_view->setMask(QRegion(corners.toFillPolygon().toPolygon()));
}

void DataTable::paintEvent(QPaintEvent *)
{
    if (!m_framed)
        return;
    const ThemeData &theme = currentTheme();
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF box = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    // The panel's thin light border, as the cards have.
    painter.setPen(QPen(theme.divider.color, 1));
    painter.setBrush(theme.card.color);
    painter.drawRoundedRect(box, AppRadius::lg, AppRadius::lg);
}

void DataTable::fitColumns()
{
    QList<TableModel::ColumnInfo> columns;
    for (int i = 0; i < m_model->columnCount(); ++i)
        columns.append(m_model->columnInfo(i));
    const int available = m_view->viewport()->width();
    // Every heading shows whole where the table has room for all of them; a narrower table
    // shares its width by the columns' stretch alone.
    const QList<TableModel::ColumnInfo> headed = withWholeHeadings(columns);
    const QList<int> widths = columnWidths(leastWidthsFit(headed, available) ? headed : columns, available);
    for (int i = 0; i < widths.size(); ++i)
        m_view->setColumnWidth(i, widths.at(i));
}

void DataTable::fitHeight()
{
    if (!m_fitsRows) {
        m_view->setMinimumHeight(0);
        m_view->setMaximumHeight(QWIDGETSIZE_MAX);
        return;
    }
    const int rows = m_model->rowCount();
    m_view->setFixedHeight(m_view->horizontalHeader()->height() +
                           rows * m_view->verticalHeader()->defaultSectionSize());
}

bool DataTable::enterCell(const QModelIndex &index)
{
    if (!isInteractive(m_model->columnInfo(index.column()).kind))
        return false;
    QWidget *cell = cellWidget(index.row(), index.column());
    if (!cell)
        return false;
    auto *button = qobject_cast<QAbstractButton *>(cell);
    if (!button)
        button = cell->findChild<QAbstractButton *>();
    if (button)
        button->click();
    else
        cell->setFocus(Qt::TabFocusReason);
    return true;
}

std::optional<std::pair<int, int>> DataTable::rowsNearScreen() const
{
    const int rows = m_model->rowCount();
    if (rows == 0)
        return std::pair(0, -1);
    QWidget *viewport = m_view->viewport();
    QRect seen;
    if (viewport->isVisible())
        seen = viewport->visibleRegion().boundingRect();
    else
        seen = viewport->rect().intersected(QRect(0, 0, viewport->width(), screen()->size().height()));
    // Nothing seen is a layout on its way (a table that just shrank, a page not placed yet),
    // not a table out of sight.
    if (seen.isEmpty())
        return std::nullopt;
    int first = m_view->rowAt(seen.top());
    int last = m_view->rowAt(seen.bottom());
    first = first < 0 ? 0 : first;
    last = last < 0 ? rows - 1 : last;
    // A screen's worth of rows on each side, made before they scroll in.
    const int span = last - first + 1;
    return std::pair(qMax(0, first - span), qMin(rows - 1, last + span));
}

void DataTable::schedulePlacement()
{
    if (m_placementPending)
        return;
    m_placementPending = true;
    QMetaObject::invokeMethod(
        this,
        [this] {
            m_placementPending = false;
            placeCellWidgets();
        },
        Qt::QueuedConnection);
}

void DataTable::placeCellWidgets()
{
    // A builder that gives the model other rows resets it under the placement: the placement
    // under way stops and starts again over the new rows.
    if (m_placing) {
        m_placeAgain = true;
        return;
    }
    m_placing = true;
    do {
        m_placeAgain = false;
        placeOnce();
    } while (m_placeAgain);
    m_placing = false;
    dropKeptCells();
}

void DataTable::keepActionCells()
{
    dropKeptCells();
    m_keptCells = std::exchange(m_actionCells, {});
    for (const ActionCell &cell : std::as_const(m_keptCells))
        if (cell.widget)
            m_kept.insert(cell.widget);
}

void DataTable::dropKeptCells()
{
    for (const ActionCell &cell : std::as_const(m_keptCells))
        if (cell.widget)
            cell.widget->deleteLater();
    m_keptCells.clear();
    m_kept.clear();
}

QWidget *DataTable::keptCell(int row, int column)
{
    const auto found = m_keptCells.constFind(std::pair(row, column));
    if (found == m_keptCells.cend())
        return nullptr;
    // The cell's buttons act on its row and column: they fit a row that shows the same ones.
    const ActionCell cell = *found;
    const QList<RowActionView> actions = m_model->actions(row, column);
    const bool same = std::equal(actions.cbegin(), actions.cend(), cell.actions.cbegin(), cell.actions.cend(),
                                 [](const RowActionView &a, const RowActionView &b) {
                                     return a.text == b.text && a.icon == b.icon && a.kind == b.kind;
                                 });
    if (!same || !cell.widget)
        return nullptr;
    m_keptCells.erase(found);
    m_kept.remove(cell.widget);
    return cell.widget;
}

void DataTable::placeOnce()
{
    QList<int> columns;
    for (int column = 0; column < m_model->columnCount(); ++column)
        if (isInteractive(m_model->columnInfo(column).kind))
            columns.append(column);
    if (columns.isEmpty())
        return;
    // While the rows on screen are not known, the components placed stay.
    const auto [first, last] =
        rowsNearScreen().value_or(std::pair(m_placedFirst, qMin(m_placedLast, m_model->rowCount() - 1)));
    for (int row = m_placedFirst; row <= m_placedLast; ++row) {
        if (row >= first && row <= last)
            continue;
        for (const int column : std::as_const(columns)) {
            const QModelIndex index = m_model->index(row, column);
            m_actionCells.remove(std::pair(row, column));
            if (QWidget *cell = m_view->indexWidget(index)) {
                // Deleted later by the view: out of sight until then.
                cell->hide();
                m_view->setIndexWidget(index, nullptr);
            }
        }
    }
    for (int row = first; row <= last; ++row)
        for (const int column : std::as_const(columns)) {
            const QModelIndex index = m_model->index(row, column);
            if (m_view->indexWidget(index))
                continue;
            const bool actions = m_model->columnInfo(column).kind == CellKind::Actions;
            QWidget *cell = actions ? keptCell(row, column) : nullptr;
            if (!cell)
                cell = makeCell(row, column);
            if (m_placeAgain) {
                // Made for a row that is gone.
                delete cell;
                return;
            }
            if (!cell)
                continue;
            m_view->setIndexWidget(index, cell);
            if (actions)
                m_actionCells.insert(std::pair(row, column), {cell, m_model->actions(row, column)});
        }
    m_placedFirst = first;
    m_placedLast = last;
}

QWidget *DataTable::makeCell(int row, int column)
{
    if (m_model->columnInfo(column).kind == CellKind::Widget) {
        QWidget *component = m_model->cellWidget(row, column);
        if (!component)
            return nullptr;
        auto *cell = new QWidget;
        auto *line = new QHBoxLayout(cell);
        line->setContentsMargins(AppSpacing::sm, 0, AppSpacing::sm, 0);
        line->addWidget(component, 0, alignmentOf(m_model->columnInfo(column)) | Qt::AlignVCenter);
        cell->setFocusProxy(component);
        return cell;
    }
    const QList<RowActionView> views = m_model->actions(row, column);
    auto *cell = new QWidget;
    auto *line = new QHBoxLayout(cell);
    line->setContentsMargins(AppSpacing::sm, 0, AppSpacing::sm, 0);
    line->setSpacing(AppSpacing::xs);
    for (int i = 0; i < views.size(); ++i) {
        const RowActionView &view = views.at(i);
        auto *button = view.kind == Button::Kind::Icon ? Button::icon(view.icon, view.text, cell)
                                                       : new Button(view.kind, view.text, cell);
        if (view.kind != Button::Kind::Icon && !view.icon.isEmpty())
            button->setIconName(view.icon);
        connect(button, &QPushButton::clicked, this, [this, row, column, i] { m_model->runAction(row, column, i); });
        line->addWidget(button);
    }
    line->addStretch();
    return cell;
}

void DataTable::headerClicked(int section)
{
    if (!m_model->columnInfo(section).sortable)
        return;
    const Qt::SortOrder order =
        section == m_sortColumn && m_sortOrder == Qt::AscendingOrder ? Qt::DescendingOrder : Qt::AscendingOrder;
    Q_EMIT sortRequested(section, order);
}

} // namespace kelza::ui
