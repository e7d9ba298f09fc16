/*
 * Shows one statistic for two teams as a line of texts over a two-part bar. The constructor first
 * turns the two values into a pair of stretch factors, then gives them to the bar's layout, which
 * does the actual splitting at any width. The values are fixed at construction, while the colours
 * are picked again at each paint.
 */
#include "shared/widgets/stat_compare_row.h"

#include "platform/ui/label.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/match_palette.h"

#include <QHBoxLayout>
#include <QPainter>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <functional>

namespace kelza {

namespace {

constexpr int kCompareBarHeight = 8; // kit: allow the thickness of a comparison bar

// One part of the split bar, filled with its colour; as wide as its stretch factor gives it.
class BarPart : public QWidget
{
public:
    // The Ignored horizontal policy keeps a part's own size hint out of the split, so the stretch
    // factors alone decide the widths.
    explicit BarPart(std::function<QColor(const ui::ThemeData &)> color)
        : m_color(std::move(color))
    {
        setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        setFixedHeight(kCompareBarHeight);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // The theme is read here and not stored, so a repaint after a theme change uses the new
        // colour.
        painter.setBrush(m_color(ui::currentTheme()));
        painter.drawRoundedRect(QRectF(rect()), kCompareBarHeight / 2.0, kCompareBarHeight / 2.0);
    }

private:
    std::function<QColor(const ui::ThemeData &)> m_color;
};

// The lower limit of 1 matters because a layout gives no width to an Ignored widget with stretch 0
// beside a stretched one. With 3 against 0 the shares 1 and 0 become 999 and 1.
int clampedFlex(double share)
{
    return int(std::clamp(std::round(share * 1000), 1.0, 999.0));
}

ui::Label *valueLabel(const QString &text, Qt::Alignment alignment)
{
    auto *label =
        new ui::Label(text, [](const ui::ThemeData &theme) { return theme.textTheme.titleSmall.withWeight(800); });
    label->setAlignment(alignment | Qt::AlignVCenter);
    return label;
}

} // namespace

// 3 against 1 gives a share of 0.75, hence 750 and 250. The total is tested before dividing, and
// the finite test then catches NaN and infinite inputs, such as two infinite values, which fall
// back to equal halves.
SplitFlex StatCompareRow::flexOf(double home, double away)
{
    const double total = home + away;
    double share = total == 0 ? 0.5 : home / total;
    if (!std::isfinite(share))
        share = 0.5;
    return {clampedFlex(share), clampedFlex(1 - share)};
}

QString StatCompareRow::valueText(double value, bool percent)
{
    // Replaced by 0 before any conversion to an integer, which would be undefined for NaN or
    // infinity.
    if (!std::isfinite(value))
        value = 0;
    // Cut, not rounded: 47.9 is shown as 47.
    if (!percent)
        return QString::number(qint64(std::trunc(value)));
    const QString number = value == std::trunc(value) ? QString::number(qint64(value)) : QString::number(value, 'f', 1);
    return number + u'%';
}

// m_flex is computed in the initialiser list because the bar's layout reads it further down, and
// flex() then reports the very factors in use.
StatCompareRow::StatCompareRow(const QString &label, double home, double away, bool percent, QWidget *parent)
    : QWidget(parent)
    , m_flex(flexOf(home, away))
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::xs);

    auto *line = new QHBoxLayout;
    line->setSpacing(AppSpacing::xs);
    auto *homeValue = valueLabel(valueText(home, percent), Qt::AlignLeft);
    homeValue->setObjectName(QStringLiteral("home"));
    auto *title = new ui::Label(label, [](const ui::ThemeData &theme) { return theme.textTheme.bodyMedium; });
    title->setObjectName(QStringLiteral("label"));
    title->setAlignment(Qt::AlignCenter);
    title->setElided(true);
    auto *awayValue = valueLabel(valueText(away, percent), Qt::AlignRight);
    awayValue->setObjectName(QStringLiteral("away"));
    line->addWidget(homeValue);
    // The title alone has a stretch factor, so it takes the width the two values leave and is the
    // text that gets cut when the row is narrow.
    line->addWidget(title, 1);
    line->addWidget(awayValue);
    column->addLayout(line);

    auto *bar = new QHBoxLayout;
    bar->setSpacing(AppSpacing::xxs);
    auto *homePart = new BarPart(match_palette::accent);
    homePart->setObjectName(QStringLiteral("homeBar"));
    auto *awayPart = new BarPart(match_palette::navy);
    awayPart->setObjectName(QStringLiteral("awayBar"));
    bar->addWidget(homePart, m_flex.home);
    bar->addWidget(awayPart, m_flex.away);
    column->addLayout(bar);
}

} // namespace kelza
