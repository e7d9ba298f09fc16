#pragma once

#include <QTabBar>

namespace kelza::ui {

// The theme's tab bar: labels (with an optional glyph) and an underline on the selected tab.
class TabBar : public QTabBar
{
    Q_OBJECT

public:
    explicit TabBar(QWidget *parent = nullptr);
    int addTab(const QString &label, const QString &iconName = {});

Q_SIGNALS:
    // A tab came, went or changed size.
    void tabsLaidOut();

protected:
    void tabLayoutChange() override;
};

} // namespace kelza::ui
