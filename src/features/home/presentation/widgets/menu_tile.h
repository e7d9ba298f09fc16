#pragma once

#include "features/home/presentation/more_menu_groups.h"
#include "platform/ui/pressable_button.h"

namespace kelza {

// One tile of the more menu: a card with the glyph on a green-tinted rounded square, the
// label below it, and the full count in a red circle at the top right when above 0.
class MenuTile : public ui::PressableButton
{
    Q_OBJECT

public:
    explicit MenuTile(MenuItem item, QWidget *parent = nullptr);

    const MenuItem &item() const { return m_item; }
    // The text of the badge; empty when there is none.
    QString badgeText() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    MenuItem m_item;
};

// The tiles of one section, in as many columns as fit (menuColumnCount of its width),
// each 1.35 times as wide as high, 10 apart both ways.
class MenuGrid : public QWidget
{
    Q_OBJECT

public:
    explicit MenuGrid(const QList<MenuItem> &items, QWidget *parent = nullptr);

    QList<MenuTile *> tiles() const { return m_tiles; }
    int columnCount() const;

    bool hasHeightForWidth() const override { return true; }
    int heightForWidth(int width) const override;
    QSize sizeHint() const override;

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QList<MenuTile *> m_tiles;
};

} // namespace kelza
