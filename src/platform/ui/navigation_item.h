#pragma once

#include "platform/ui/pressable_button.h"

class QBoxLayout;
class QButtonGroup;

namespace kelza::ui {

// One destination of a navigation rail or bottom navigation bar: a glyph on an
// indicator pill when selected, the label below, and an optional count badge on the glyph.
// The focus ring goes round the indicator.
class NavigationItem : public PressableButton
{
    Q_OBJECT

public:
    enum class Place { Rail, Bar };

    NavigationItem(Place place, const QString &iconName, const QString &selectedIconName, const QString &label,
                   QWidget *parent = nullptr);

    void setBadgeCount(int count);
    int badgeCount() const { return m_badge; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Place m_place;
    QString m_icon;
    QString m_selectedIcon;
    int m_badge = 0;
};

// A row (bottom bar) or column (rail) of navigation items of which one is selected.
class NavigationBar : public QWidget
{
    Q_OBJECT

public:
    explicit NavigationBar(NavigationItem::Place place, QWidget *parent = nullptr);

    NavigationItem *addItem(const QString &iconName, const QString &selectedIconName, const QString &label);
    NavigationItem *item(int index) const;
    int count() const;
    // -1 selects nothing.
    void setCurrentIndex(int index);
    int currentIndex() const;

Q_SIGNALS:
    // The user chose the item at `index`.
    void itemChosen(int index);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    NavigationItem::Place m_place;
    QBoxLayout *m_layout;
    QButtonGroup *m_group;
};

} // namespace kelza::ui
