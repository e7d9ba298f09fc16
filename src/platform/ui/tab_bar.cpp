#include "platform/ui/tab_bar.h"

#include "platform/ui/count_badge.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"

namespace kelza::ui {

namespace {

// A tab's count, kept apart from the label before it.
class TabCountBadge : public CountBadge
{
public:
    using CountBadge::CountBadge;
    QSize sizeHint() const override { return CountBadge::sizeHint() + QSize(AppSpacing::xxs, 0); }
};

} // namespace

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

void TabBar::setTabCount(int index, int count)
{
    if (index < 0 || index >= this->count())
        return;
    auto *badge = qobject_cast<CountBadge *>(tabButton(index, QTabBar::RightSide));
    if (count < 1) {
        if (badge) {
            // The tab gives the badge's room back once it holds no button.
            setTabButton(index, QTabBar::RightSide, nullptr);
            badge->deleteLater();
        }
        return;
    }
    if (badge) {
        badge->setCount(count);
        badge->resize(badge->sizeHint());
        // The same text lays the tabs out again, for the badge's new width.
        setTabText(index, tabText(index));
        return;
    }
    badge = new TabCountBadge(this);
    badge->setObjectName(QStringLiteral("tabCount"));
    badge->setAttribute(Qt::WA_TransparentForMouseEvents);
    badge->setCount(count);
    badge->resize(badge->sizeHint());
    setTabButton(index, QTabBar::RightSide, badge);
}

int TabBar::tabCount(int index) const
{
    const auto *badge = qobject_cast<const CountBadge *>(tabButton(index, QTabBar::RightSide));
    return badge ? badge->count() : 0;
}

QSize TabBar::tabSizeHint(int index) const
{
    QSize size = QTabBar::tabSizeHint(index);
    if (tabCount(index) > 0)
        size.rwidth() += AppSpacing::md;
    return size;
}

void TabBar::tabLayoutChange()
{
    QTabBar::tabLayoutChange();
    Q_EMIT tabsLaidOut();
}

} // namespace kelza::ui
