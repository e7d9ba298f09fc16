#include "platform/ui/chart_look.h"

#include "platform/ui/theme_manager.h"

#include <utility>

namespace kelza::ui {

namespace {

constexpr int kChartAxisFontPixels = 10;

} // namespace

charts::ChartLook chartLook(const ThemeData &theme, QList<QColor> series)
{
    QFont font = theme.textTheme.bodySmall.font();
    font.setPixelSize(kChartAxisFontPixels);
    QFont sectionFont = theme.textTheme.labelSmall.font();
    sectionFont.setWeight(QFont::ExtraBold);
    return {.axisFont = font,
            .axisText = theme.textTheme.bodySmall.color,
            .gridLines = theme.divider.color,
            .series = std::move(series),
            .sectionText = theme.colorScheme.onPrimary,
            .sectionFont = sectionFont,
            .background = theme.card.color};
}

QWidget *followTheme(charts::Chart *chart, ChartLookOf look)
{
    auto apply = [chart, look = std::move(look)] { chart->setLook(look(currentTheme())); };
    apply();
    onThemeChanged(chart->widget(), apply);
    return chart->widget();
}

} // namespace kelza::ui
