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

    // A red count badge after the label of tab `index` (a CountBadge); none while `count` is
    // below 1. Ignores an index out of range.
    void setTabCount(int index, int count);
    // The count tab `index` shows; 0 without a badge.
    int tabCount(int index) const;

Q_SIGNALS:
    // A tab came, went or changed size.
    void tabsLaidOut();

protected:
    void tabLayoutChange() override;
    // Room for the label beside a count.
    QSize tabSizeHint(int index) const override;
};

} // namespace kelza::ui
