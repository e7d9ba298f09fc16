#pragma once

#include <QAbstractScrollArea>
#include <QHash>
#include <QMargins>
#include <QVector>

#include <functional>

namespace kelza::ui {

// A scrolling view of many items of one height that creates widgets only for the
// items on screen: rows leaving the screen are put aside and bound again to the
// items coming in. Items are laid out in rows of one or more columns.
class LazyView : public QAbstractScrollArea
{
    Q_OBJECT

public:
    // Creates an empty item widget; the view owns it.
    using Factory = std::function<QWidget *(QWidget *parent)>;
    // Shows item `index` in a widget made by the factory (maybe one that showed another item).
    using Binder = std::function<void(QWidget *item, int index)>;

    explicit LazyView(QWidget *parent = nullptr);

    void setDelegate(Factory create, Binder bind);
    // Sets the number of items and binds every visible one again.
    void setCount(int count);
    int count() const { return m_count; }
    void setItemHeight(int height);
    int itemHeight() const { return m_itemHeight; }
    void setSpacing(int spacing);
    void setPadding(const QMargins &padding);

    // Binds item `index` again if it is on screen (its data changed).
    void rebind(int index);
    // Binds every visible item again.
    void rebindAll();
    void scrollToIndex(int index);

    // The widgets made so far, shown or put aside.
    int createdWidgetCount() const { return m_created; }
    // The item shown by `widget`, or -1.
    int indexOf(const QWidget *widget) const;
    // The widget showing `index`, or nullptr when it is off screen.
    QWidget *widgetAt(int index) const { return m_live.value(index); }
    // The indices on screen, first and last (last < first when none).
    std::pair<int, int> visibleRange() const;

    QSize sizeHint() const override;

protected:
    // How many items sit side by side in a viewport this wide.
    virtual int columnsFor(int viewportWidth) const = 0;

    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent *event) override;
    void layoutItems();

private:
    int columns() const;
    int rowCount() const;
    int contentHeight() const;
    void updateScrollRange();
    QWidget *takeWidget();

    Factory m_create;
    Binder m_bind;
    int m_count = 0;
    int m_itemHeight = 56;
    int m_spacing = 0;
    QMargins m_padding;
    int m_created = 0;
    QHash<int, QWidget *> m_live;
    QVector<QWidget *> m_spare;
};

// One item per row.
class LazyList : public LazyView
{
    Q_OBJECT

public:
    explicit LazyList(QWidget *parent = nullptr);

protected:
    int columnsFor(int viewportWidth) const override;
};

// As many columns as fit with cells no wider than the given width (at least one).
class LazyGrid : public LazyView
{
    Q_OBJECT

public:
    explicit LazyGrid(int maxCellWidth, QWidget *parent = nullptr);
    void setMaxCellWidth(int width);

protected:
    int columnsFor(int viewportWidth) const override;

private:
    int m_maxCellWidth;
};

} // namespace kelza::ui
