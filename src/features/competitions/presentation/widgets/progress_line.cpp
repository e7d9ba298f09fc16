/*
 * Draws a labelled percentage above a thin bar. The text and the bar's share arrive separately and
 * are not checked against each other, so the caller must derive both from the same value.
 */
#include "features/competitions/presentation/widgets/progress_line.h"

#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/tokens.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kelza {

namespace {

// The bar counts in whole steps, and a thousand of them keep tenths of a percent.
constexpr int kProgressMax = 1000;
constexpr int kPercentWeight = 800;

} // namespace

ProgressLine::ProgressLine(const QString &label, const QString &percent, double share, QWidget *parent)
    : QWidget(parent)
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::xs);
    auto *row = new QHBoxLayout;
    row->addWidget(new ui::Label(
        label, [](const ui::ThemeData &t) { return t.textTheme.labelLarge.withColor(t.colorScheme.onSurface); }));
    row->addStretch();
    auto *shown = new ui::Label(percent, [](const ui::ThemeData &t) {
        return t.textTheme.labelLarge.withWeight(kPercentWeight).withColor(t.colorScheme.primary);
    });
    shown->setObjectName(QStringLiteral("progressPercent"));
    row->addWidget(shown);
    column->addLayout(row);
    auto *bar = new ui::ProgressBar;
    bar->setObjectName(QStringLiteral("progressBar"));
    bar->setFixedHeight(AppSpacing::xs);
    bar->setRange(0, kProgressMax);
    // Clamping first keeps the value within the bar's range: 0.376 gives 376, and 1.2 gives 1000.
    bar->setValue(int(std::lround(std::clamp(share, 0.0, 1.0) * kProgressMax)));
    column->addWidget(bar);
}

} // namespace kelza
