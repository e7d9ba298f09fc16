/*
 * Builds one scorer's line as a layout without a parent, which the caller must add to its own
 * layout so that the ball and label get a parent widget.
 */
#include "features/matches/presentation/widgets/scorer_line.h"

#include "platform/ui/material_icon.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/match_palette.h"

#include <QHBoxLayout>

namespace kelza {

QHBoxLayout *scorerLine(const QString &name, bool alignEnd, ScorerBall ball, int iconSize, ui::TextStylePicker style)
{
    auto *line = new QHBoxLayout;
    line->setSpacing(AppSpacing::xxs);
    if (alignEnd)
        line->addStretch(1);
    auto *glyph = new ui::GlyphIcon(
        QStringLiteral("sports_soccer"), iconSize,
        [](const ui::ThemeData &theme, QIcon::Mode, QIcon::State) { return match_palette::slate(theme); });
    glyph->setObjectName(QStringLiteral("scorerBall"));
    auto *label = new ui::Label(name, std::move(style));
    label->setObjectName(QStringLiteral("scorer"));
    // Carries the ball as a character, on the same side of the name as the drawn icon.
    label->setAccessibleName(ball == ScorerBall::first ? QStringLiteral("⚽ ") + name : name + QStringLiteral(" ⚽"));
    label->setElided(true);
    label->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    if (ball == ScorerBall::first)
        line->addWidget(glyph);
    // With `alignEnd` the leading stretch takes the spare width and pushes the line right.
    // Otherwise the label takes it, so a ball placed last sits at the far end.
    line->addWidget(label, alignEnd ? 0 : 1);
    if (ball == ScorerBall::last)
        line->addWidget(glyph);
    return line;
}

} // namespace kelza
