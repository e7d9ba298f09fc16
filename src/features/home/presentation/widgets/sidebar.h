#pragma once

#include "features/home/data/models/nav_model.h"

#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QPropertyAnimation;
class QScrollArea;
class QVBoxLayout;

namespace kelza {

class SidebarSearch;
class SidebarTile;
class UserFooter;

// The navigation column of wide windows: the logo, the search control, the groups with
// their tiles and the account footer. It is 264 wide when extended and 76 when narrow,
// moving between the two over 200 ms.
class Sidebar : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(int currentWidth READ currentWidth WRITE setCurrentWidth)

public:
    static constexpr int extendedWidth = 264;
    static constexpr int narrowWidth = 76;
    static constexpr int animationMs = 200;

    explicit Sidebar(QWidget *parent = nullptr);

    // Rebuilds the tiles when the groups differ from the shown ones.
    void setGroups(const QList<NavGroup> &groups);
    void setActiveItem(const std::optional<NavItem> &active);
    // The badge of the entry that shows the unread notifications.
    void setUnreadCount(int count);
    // Animated when the sidebar is shown, immediate otherwise.
    void setExtended(bool extended);
    bool isExtended() const { return m_extended; }

    int currentWidth() const { return width(); }
    void setCurrentWidth(int width);

    QList<SidebarTile *> tiles() const { return m_tiles; }
    SidebarSearch *search() const { return m_search; }
    UserFooter *footer() const { return m_footer; }
    // The titles shown above the groups (capitals when extended), in order.
    QStringList groupHeaders() const;

Q_SIGNALS:
    void navigate(const QString &path);
    void openPalette();

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    void rebuildGroups();
    void applyExtended();
    void refreshTiles();

    QList<NavGroup> m_groups;
    std::optional<NavItem> m_active;
    int m_unread = 0;
    bool m_extended = true;
    QLabel *m_logo;
    SidebarSearch *m_search;
    QScrollArea *m_scroll;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    UserFooter *m_footer;
    QList<SidebarTile *> m_tiles;
    QList<QWidget *> m_headers;
    QPropertyAnimation *m_animation;
};

} // namespace kelza
