#include "platform/ui/filter_bar.h"

#include "platform/ui/theme_data.h"
#include "platform/ui/tokens.h"
#include "platform/ui/wrap_layout.h"

namespace kelza::ui {

FilterBar::FilterBar(QWidget *parent)
    : Card(parent)
    , m_row(new WrapLayout(AppSpacing::sm, AppSpacing::sm, this))
{
    setObjectName(QStringLiteral("filterBar"));
    setBorder([](const ThemeData &t) { return BorderSide{t.divider.color, 1}; });
    setPadding({AppSpacing::form, AppSpacing::form, AppSpacing::form, AppSpacing::form});
    m_row->setCentresLines(true);
}

void FilterBar::addControl(QWidget *control, int width)
{
    if (width > 0)
        control->setFixedWidth(width);
    m_row->addWidget(control);
}

} // namespace kelza::ui
