/*
 * Builds its content once, in the constructor, from the status and the running flag, so another
 * state of the match needs a new widget. Each button comes from addButton, which ties its click to
 * one of the request signals and records it in m_buttons, the list focusFirst and setBusy work on.
 * The widget only emits requests; whoever listens changes the match.
 */
#include "features/matches/presentation/live/live_actions.h"

#include "platform/ui/button.h"
#include "platform/ui/color_math.h"
#include "platform/ui/color_role.h"
#include "platform/ui/theme_data.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/status_badge.h"

#include <QHBoxLayout>

namespace kelza {

namespace {

constexpr qint64 kToCome = 0;
constexpr qint64 kStatusInProgress = 1;
constexpr qint64 kFinished = 3;

// What reads on a status colour held to the large-text rule (3:1): white where it does (the
// red), else the darkest text of the theme (on the amber).
constexpr qreal kOnStatusContrast = 3.0;

// onError is returned as soon as it reaches 3:1, even if another colour would contrast more. Below
// that the highest ratio wins: with onError at 2.1 and onSurface at 9, onSurface is chosen. If no
// candidate reaches 3:1, the best of them is still returned.
QColor onStatus(const QColor &background, const ui::ThemeData &t)
{
    if (ui::contrastRatio(t.colorScheme.onError, background) >= kOnStatusContrast)
        return t.colorScheme.onError;
    QColor best = t.colorScheme.onError;
    for (const QColor &candidate : {t.colorScheme.onSurface, t.colorScheme.onPrimary, t.colorScheme.onBackground}) {
        if (ui::contrastRatio(candidate, background) > ui::contrastRatio(best, background))
            best = candidate;
    }
    return best;
}

// The colour travels as a pointer to member so that the foreground is worked out from the theme
// passed in, against the background of that same theme.
void paint(ui::Button *button, QColor ui::StatusColors::*color)
{
    button->setColors({.background = ui::ColorRole::status(color),
                       .foreground = [color](const ui::ThemeData &t) { return onStatus(t.status.*color, t); }});
}

} // namespace

LiveActions::LiveActions(qint64 statut, bool running, QWidget *parent)
    : QWidget(parent)
{
    setObjectName(QStringLiteral("liveActions"));
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::sm);
    // Paired with the stretch at the end, this centres what lies between; a status none of the
    // branches handles leaves the row empty.
    row->addStretch(1);
    if (statut == kToCome) {
        row->addWidget(
            addButton(QStringLiteral("Démarrer le match"), QStringLiteral("play_arrow"), &LiveActions::startRequested));
    } else if (statut == kStatusInProgress) {
        if (running) {
            ui::Button *pause =
                addButton(QStringLiteral("Stopper le match"), QStringLiteral("pause"), &LiveActions::pauseRequested);
            paint(pause, &ui::StatusColors::warning);
            row->addWidget(pause);
        } else {
            row->addWidget(addButton(QStringLiteral("Reprendre le match"), QStringLiteral("play_arrow"),
                                     &LiveActions::resumeRequested));
        }
        ui::Button *end =
            addButton(QStringLiteral("Terminer le match"), QStringLiteral("stop"), &LiveActions::endRequested);
        paint(end, &ui::StatusColors::danger);
        row->addWidget(end);
    } else if (statut == kFinished) {
        auto *badge = new StatusBadge(QStringLiteral("Match terminé"),
                                      ui::ColorRole::status(&ui::StatusColors::success), QStringLiteral("check"));
        badge->setObjectName(QStringLiteral("finishedBadge"));
        row->addWidget(badge);
    }
    row->addStretch(1);
}

// The button has no parent until the caller adds it to the row. The order of the calls is the
// order of m_buttons.
ui::Button *LiveActions::addButton(const QString &text, const QString &icon, void (LiveActions::*requested)())
{
    auto *button = new ui::Button(ui::Button::Kind::Filled, text);
    button->setIconName(icon);
    connect(button, &QPushButton::clicked, this, requested);
    m_buttons.append(button);
    return button;
}

void LiveActions::focusFirst()
{
    // The finished badge is not in m_buttons, so a finished or cancelled match takes no focus
    // here.
    if (!m_buttons.isEmpty())
        m_buttons.first()->setFocus(Qt::OtherFocusReason);
}

void LiveActions::setBusy(bool busy)
{
    for (ui::Button *button : m_buttons)
        button->setEnabled(!busy);
}

} // namespace kelza
