#pragma once

#include "platform/ui/button.h"
#include "platform/ui/theme_data.h"
#include "platform/ui/theme_manager.h"

#include <QAbstractTableModel>
#include <QList>
#include <QRect>

#include <functional>
#include <optional>
#include <utility>

class QPainter;

namespace kelza::ui {

// What a table cell shows.
enum class CellKind {
    Text, // one line (or up to maxLines), cut with an ellipsis, with an optional line under it; "—" in the muted colour
          // when empty
    Avatar, // a picture (or initials on a gradient) and a name, with an optional line under it; "—" without a name
    Badge, // a pill with a short label; nothing when the label is empty
    Number, // right-aligned
    Date, // a written date
    Actions, // the row's buttons
    Painted, // drawn by the column's own paint function
    Widget, // an interactive component of the column (a switch, a button, a status editor)
};

// What a paint function of a column draws in: the cell's box inside its padding, the theme of
// the moment and the row's state. The painter is saved before and restored after.
struct CellPaint
{
    QRect box;
    const ThemeData &theme;
    bool hovered = false;
    bool selected = false;
};

// One button of a row.
struct RowActionView
{
    QString text;
    QString icon;
    Button::Kind kind = Button::Kind::Filled;
};

// The rows of a table as cells of kinds: the model a DataTable shows. It holds the rows of the
// page shown, in their order; sorting and paging belong to its owner (a list template), which
// gives the rows again.
class TableModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Role {
        SecondaryTextRole = Qt::UserRole + 1, // QString: the avatar's line under the name
        ImageRole, // QString: the avatar's picture address, empty for none
        InitialsRole, // QString
        GradientStartRole, // QColor: the avatar tile's gradient, read from the theme now
        GradientEndRole,
        ColorRole, // QColor: the badge's or the text's colour, read from the theme now
        BoldRole, // bool
        BadgeIconRole, // QString: the glyph of a row's badge, empty for the column's own
    };

    struct ColumnInfo
    {
        QString title;
        CellKind kind = CellKind::Text;
        int stretch = 1;
        int width = 0; // fixed width when above 0
        int minimumWidth = 0; // a shared column's least width (its badges whole)
        bool sortable = false;
        bool solidBadge = false;
        QString badgeIcon;
        bool roundedAvatar = false;
        int avatarSize = 36;
        int maxLines = 1;
        Qt::Alignment alignment; // the kind's own when empty
    };

    using QAbstractTableModel::QAbstractTableModel;

    virtual ColumnInfo columnInfo(int column) const = 0;
    // The buttons of a cell of the Actions kind.
    virtual QList<RowActionView> actions(int row, int column) const = 0;
    virtual void runAction(int row, int column, int action) = 0;
    // Draws a cell of the Painted kind.
    virtual void paintCell(QPainter &painter, const CellPaint &cell, int row, int column) const = 0;
    // Makes the component of a cell of the Widget kind (the table owns it); null for none.
    virtual QWidget *cellWidget(int row, int column) const = 0;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
};

// One column over rows of type Row. Only the functions of its kind are read.
template<typename Row>
struct TableColumn
{
    QString title;
    CellKind kind = CellKind::Text;
    int stretch = 1;
    int width = 0;
    // A shared column never narrower than this (the width its badges need whole): it takes its
    // least width first, and the other shared columns share what is left by their stretch.
    int minimumWidth = 0;
    // Text, Number, Date: what the cell writes; Badge: its label; Avatar: the name.
    std::function<QString(const Row &)> text;
    // Avatar: the line under the name.
    std::function<QString(const Row &)> secondary;
    // Avatar: the picture's address; the initials and the gradient stand in until it arrives.
    std::function<std::optional<QString>(const Row &)> image;
    std::function<QString(const Row &)> initials;
    std::function<std::pair<QColor, QColor>(const Row &, const ThemeData &)> gradient;
    // Text: its colour (the theme's text colour without); Badge: the pill's colour.
    std::function<QColor(const Row &, const ThemeData &)> color;
    bool bold = false;
    bool solidBadge = false;
    QString badgeIcon;
    // Badge: a glyph of each row's own (a status's), in place of `badgeIcon` when not empty.
    std::function<QString(const Row &)> rowBadgeIcon;
    bool roundedAvatar = false;
    int avatarSize = 36;
    // Text: the lines the text wraps on before it is cut (the rows must be tall enough).
    int maxLines = 1;
    // Where the content sits across the cell and its header: left, right for Number, without.
    Qt::Alignment alignment;
    // Painted: draws the cell; `text` then only gives what it says (tooltip, accessibility).
    std::function<void(QPainter &, const CellPaint &, const Row &)> paint;
    // Widget: makes the cell's component for a row. Components are made for the rows on
    // screen only and dropped when their row leaves it or the rows change; a press on them
    // acts on them and does not activate the row.
    std::function<QWidget *(const Row &)> widget;
    // The order of the column's values; a column with an order is sortable by its header.
    std::function<bool(const Row &, const Row &)> less;
    // Or the key the server sorts the column by (the owner asks the server for the order).
    QString sortKey;
    // Actions: the buttons, and which of them a row shows (all when not set).
    struct Action
    {
        RowActionView view;
        std::function<void(const Row &)> run;
        std::function<bool(const Row &)> shown;
    };
    QList<Action> actions;
};

// A table model over records of one type, described by its columns.
template<typename Row>
class RecordTableModel : public TableModel
{
public:
    using Column = TableColumn<Row>;

    explicit RecordTableModel(QList<Column> columns, QObject *parent = nullptr)
        : TableModel(parent)
        , m_columns(std::move(columns))
    { }

    const QList<Column> &columns() const { return m_columns; }
    const QList<Row> &rows() const { return m_rows; }
    const Row &rowAt(int row) const { return m_rows.at(row); }

    void setRows(QList<Row> rows)
    {
        beginResetModel();
        m_rows = std::move(rows);
        endResetModel();
    }

    int rowCount(const QModelIndex &parent = {}) const override { return parent.isValid() ? 0 : int(m_rows.size()); }
    int columnCount(const QModelIndex &parent = {}) const override
    {
        return parent.isValid() ? 0 : int(m_columns.size());
    }

    ColumnInfo columnInfo(int column) const override
    {
        const Column &c = m_columns.at(column);
        return {c.title,      c.kind,         c.stretch,
                c.width,      c.minimumWidth, bool(c.less) || !c.sortKey.isEmpty(),
                c.solidBadge, c.badgeIcon,    c.roundedAvatar,
                c.avatarSize, c.maxLines,     c.alignment};
    }

    void paintCell(QPainter &painter, const CellPaint &cell, int row, int column) const override
    {
        const Column &c = m_columns.at(column);
        if (c.paint)
            c.paint(painter, cell, m_rows.at(row));
    }

    QWidget *cellWidget(int row, int column) const override
    {
        const Column &c = m_columns.at(column);
        if (!c.widget)
            return nullptr;
        // Copied: the builder may give the model other rows.
        const Row record = m_rows.at(row);
        return c.widget(record);
    }

    QVariant data(const QModelIndex &index, int role) const override
    {
        if (!index.isValid() || index.row() >= m_rows.size() || index.column() >= m_columns.size())
            return {};
        const Column &column = m_columns.at(index.column());
        const Row &row = m_rows.at(index.row());
        switch (role) {
        case Qt::DisplayRole:
        case Qt::ToolTipRole:
            return column.text ? column.text(row) : QString();
        case SecondaryTextRole:
            return column.secondary ? column.secondary(row) : QString();
        case ImageRole:
            return column.image ? column.image(row).value_or(QString()) : QString();
        case InitialsRole:
            return column.initials ? column.initials(row) : QString();
        case GradientStartRole:
        case GradientEndRole:
            if (!column.gradient)
                return {};
            return role == GradientStartRole ? column.gradient(row, currentTheme()).first
                                             : column.gradient(row, currentTheme()).second;
        case ColorRole:
            return column.color ? QVariant(column.color(row, currentTheme())) : QVariant();
        case BoldRole:
            return column.bold;
        case BadgeIconRole:
            return column.rowBadgeIcon ? column.rowBadgeIcon(row) : QString();
        default:
            return {};
        }
    }

    QList<RowActionView> actions(int row, int column) const override
    {
        QList<RowActionView> views;
        for (const typename Column::Action &action : m_columns.at(column).actions)
            if (!action.shown || action.shown(m_rows.at(row)))
                views.append(action.view);
        return views;
    }

    void runAction(int row, int column, int action) override
    {
        int shownIndex = 0;
        // Copied: the action may give the model other rows.
        const Row record = m_rows.at(row);
        for (const typename Column::Action &candidate : m_columns.at(column).actions) {
            if (candidate.shown && !candidate.shown(record))
                continue;
            if (shownIndex++ == action) {
                // Copied: the action may delete the table, and this model with it.
                const std::function<void(const Row &)> run = candidate.run;
                run(record);
                return;
            }
        }
    }

private:
    QList<Column> m_columns;
    QList<Row> m_rows;
};

} // namespace kelza::ui
