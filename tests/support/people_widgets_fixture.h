#pragma once

#include "core/constants/app_theme.h"
#include "platform/ui/theme_manager.h"
#include "support/test_environment.h"

#include <QLabel>
#include <QStringList>
#include <QWidget>

namespace kelza::test {

inline void preparePeopleWidgets()
{
    prepareTestEnvironment();
    ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
}

// The texts of the labels of `root` that are shown, in creation order.
inline QStringList shownTexts(const QWidget &root)
{
    QStringList texts;
    for (const QLabel *label : root.findChildren<QLabel *>())
        if (label->isVisibleTo(&root) && !label->text().isEmpty())
            texts.append(label->text());
    return texts;
}

} // namespace kelza::test
