#include "platform/ui/tab_bar.h"

#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"

namespace kelza::ui {

TabBar::TabBar(QWidget *parent)
    : QTabBar(parent)
{
    setDrawBase(false);
    setExpanding(false);
    setDocumentMode(true);
    setUsesScrollButtons(true);
    setElideMode(Qt::ElideNone);
    setIconSize(QSize(18, 18));
    setCursor(Qt::PointingHandCursor);
    setFont(currentTheme().textTheme.titleSmall.font());
}

int TabBar::addTab(const QString &label, const QString &iconName)
{
    if (iconName.isEmpty())
        return QTabBar::addTab(label);
    // The selected tab draws its icon in the "on" state.
    return QTabBar::addTab(materialIcon(iconName,
                                        [](const ThemeData &theme, QIcon::Mode, QIcon::State state) {
                                            return state == QIcon::On ? theme.colorScheme.primary
                                                                      : theme.navigationRail.unselectedIconColor;
                                        }),
                           label);
}

void TabBar::tabLayoutChange()
{
    QTabBar::tabLayoutChange();
    Q_EMIT tabsLaidOut();
}

} // namespace kelza::ui
