#pragma once

#include "features/home/data/models/nav_model.h"

#include <QAbstractButton>
#include <QList>
#include <QWidget>

#include <optional>

class QLabel;
class QPropertyAnimation;
class QScrollArea;
class QVBoxLayout;

namespace kelza {

class SidebarList;
class SidebarLogo;
class SidebarSearch;
class SidebarTile;
class UserFooter;

// A small pill at the edge of the sidebar's list pointing at the unread notifications
// entry while it is scrolled out of sight; a click scrolls it into view. It stands in a
// strip of its own, so it covers no entry (nor the marker of the selected one).
class OffscreenBadgeHint : public QAbstractButton
{
    Q_OBJECT

public:
    explicit OffscreenBadgeHint(QWidget *parent = nullptr);

    // Points down (the entry is below the visible part) or up.
    void setDirection(bool down);
    bool pointsDown() const { return m_down; }
    void setCount(int count);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    bool m_down = true;
    int m_count = 0;
};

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
    QScrollArea *scrollArea() const;
    // Shown while the entry with the unread badge is scrolled out of sight.
    OffscreenBadgeHint *badgeHint() const { return m_badgeHint; }

Q_SIGNALS:
    void navigate(const QString &path);
    void openPalette();

protected:
    void paintEvent(QPaintEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void rebuildGroups();
    void scrollActiveIntoView();
    void updateBadgeHint();
    void reserveHintStrip(int top, int bottom);
    SidebarTile *badgeTile() const;
    SidebarTile *selectedTile() const;
    void applyExtended();
    void refreshTiles();

    QList<NavGroup> m_groups;
    std::optional<NavItem> m_active;
    int m_unread = 0;
    bool m_extended = true;
    SidebarLogo *m_logo;
    SidebarSearch *m_search;
    SidebarList *m_scroll;
    QWidget *m_list;
    QVBoxLayout *m_listLayout;
    UserFooter *m_footer;
    QList<SidebarTile *> m_tiles;
    QList<QWidget *> m_headers;
    QPropertyAnimation *m_animation;
    OffscreenBadgeHint *m_badgeHint;
};

} // namespace kelza
