/*
 * Displays a clock worked out elsewhere: setClock replaces the text and the icon together, and
 * paintEvent draws the fill behind them. It counts nothing itself, so the caller has to call
 * setClock whenever the time or the running state changes.
 */
#include "features/matches/presentation/live/live_clock_pill.h"

#include "platform/ui/material_icon.h"
#include "platform/ui/tabular_label.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/card_parts.h"

#include <QHBoxLayout>

namespace kelza {

namespace {

constexpr int kClockIconSize = AppAvatarSize::xxs;
constexpr qreal kPillRadius = AppRadius::fab;

QString iconFor(bool running)
{
    return running ? QStringLiteral("timer") : QStringLiteral("pause_circle");
}

} // namespace

// Until the first setClock the pill has no text and shows the paused icon.
LiveClockPill::LiveClockPill(QWidget *parent)
    : QWidget(parent)
    , m_icon(new ui::GlyphIcon(iconFor(false), kClockIconSize,
                               [](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return t.colorScheme.primary; }))
    , m_text(new ui::TabularLabel(
          QString(), [](const ui::ThemeData &t) { return t.textTheme.titleLarge.withColor(t.colorScheme.onSurface); }))
{
    setObjectName(QStringLiteral("liveClock"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(AppSpacing::md, AppSpacing::xs, AppSpacing::md, AppSpacing::xs);
    row->setSpacing(AppSpacing::xs);
    row->addWidget(m_icon);
    row->addWidget(m_text);
    // Fixed both ways, the pill keeps the size of its content and leaves spare room to its
    // neighbours.
    setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

void LiveClockPill::setClock(const QString &text, bool running)
{
    m_text->setText(text);
    m_icon->setName(iconFor(running));
}

QString LiveClockPill::text() const
{
    return m_text->text();
}

QString LiveClockPill::iconName() const
{
    return m_icon->name();
}

void LiveClockPill::paintEvent(QPaintEvent *)
{
    // The theme is read at each paint, so a repaint is enough to follow a new one.
    paintRoundedFill(this, ui::currentTheme().colorScheme.surfaceVariant, kPillRadius);
}

} // namespace kelza
