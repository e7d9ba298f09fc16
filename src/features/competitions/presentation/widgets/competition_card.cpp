/*
 * Lays out one competition as a card: a cover that carries the title, then a padded body with
 * badges, description, date, time, place, progress and a footer. The constructor has content()
 * build the whole widget tree and passes it to the SurfaceCard base, along with the tap action.
 * The static text functions turn the model into the strings shown, with a dash where the time or
 * place is missing. shownProgress() feeds both the percentage and the bar, so the two agree.
 */
#include "features/competitions/presentation/widgets/competition_card.h"

#include "core/constants/app_theme.h"
#include "features/competitions/presentation/widgets/competition_cover_title.h"
#include "features/competitions/presentation/widgets/progress_line.h"
#include "features/matches/data/match_date_text.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/app_cover.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/status_badge.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kelza {

namespace {

constexpr int kCompetitionCoverHeight = 150; // kit: allow the card cover's fixed height
constexpr int kCompetitionOwnerAvatar = AppAvatarSize::sm;
// Stands in for a missing start time or place, so that their lines keep their position in the
// card.
const QString kNoDetail = QStringLiteral("—");

ui::TextStylePicker competitionBodyStyle()
{
    return [](const ui::ThemeData &t) { return t.textTheme.bodyMedium.withColor(t.colorScheme.onSurfaceVariant); };
}

// Each badge depends on its own field; content() calls this only when at least one is present, so
// no empty row takes up spacing in the body.
QWidget *competitionBadges(const Competition &competition)
{
    auto *row = new QHBoxLayout;
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::xs);
    if (competition.categorie) {
        auto *category = new StatusBadge(
            *competition.categorie, [](const ui::ThemeData &t) { return t.colorScheme.primary; },
            QStringLiteral("category"));
        category->setObjectName(QStringLiteral("categoryBadge"));
        row->addWidget(category);
    }
    if (competition.genre) {
        auto *gender = new StatusBadge(
            *competition.genre, [](const ui::ThemeData &t) { return t.status.info; }, QStringLiteral("wc"));
        gender->setObjectName(QStringLiteral("genderBadge"));
        row->addWidget(gender);
    }
    // Takes the width left over, so the badges stay together at the start of the row instead of
    // spreading.
    row->addStretch();
    auto *widget = new QWidget;
    widget->setLayout(row);
    return widget;
}

} // namespace

// content() runs while the base is still being initialised, so it is static and must not need any
// member of the card. `onTap` is passed to both content() and the base without being moved: the
// order in which arguments are evaluated is not fixed, and a move could leave one of them with an
// empty function. The margins are zero so that the cover reaches the card's edges; the body sets
// its own.
CompetitionCard::CompetitionCard(media::NetworkImageLoader *loader, const Competition &competition,
                                 std::function<void()> onTap, QWidget *parent)
    : SurfaceCard(content(loader, competition, onTap), QMargins(0, 0, 0, 0), onTap, parent)
{
    setObjectName(QStringLiteral("competitionCard"));
    setProperty("competitionId", competition.id);
}

QWidget *CompetitionCard::content(media::NetworkImageLoader *loader, const Competition &competition,
                                  const std::function<void()> &onTap)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const qreal radius = AppRadius::lg;
    // Two corners follow the card's radius and the other two are square, because the body
    // continues directly below the cover.
    column->addWidget(new AppCover(loader, competition.photo, kCompetitionCoverHeight,
                                   competitionCoverTitle(competition), CornerRadii{radius, radius, 0, 0}));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(AppSpacing::md, AppSpacing::sm, AppSpacing::md, AppSpacing::sm);
    body->setSpacing(AppSpacing::xs);
    if (competition.categorie || competition.genre)
        body->addWidget(competitionBadges(competition));
    if (competition.description && !competition.description->isEmpty()) {
        auto *description = new ui::Label(*competition.description, competitionBodyStyle());
        description->setObjectName(QStringLiteral("competitionDescription"));
        description->setWordWrap(true);
        // The limit follows the label's font: with a line spacing of 20 it is 40 plus the hair
        // spacing. Being a maximum and not a fixed height, it lets a one-line description take
        // less room.
        const int lines = 2 * description->fontMetrics().lineSpacing(); // kit: allow two lines at most
        description->setMaximumHeight(lines + AppSpacing::hair);
        body->addWidget(description);
    }
    body->addWidget(iconTextLine(QStringLiteral("calendar_today"), dateText(competition), QStringLiteral("startDate")));
    body->addWidget(iconTextLine(QStringLiteral("schedule"), timeText(competition), QStringLiteral("startTime")));
    body->addWidget(iconTextLine(QStringLiteral("stadium"), placeText(competition), QStringLiteral("place")));

    // For a progress of 0.376 the text is "38%" while the bar receives 0.376 itself, so the bar
    // moves in finer steps than the text.
    auto *progress =
        new ProgressLine(QStringLiteral("Progression"), percentText(competition), shownProgress(competition));
    body->addWidget(progress);

    // A card taller than its content (beside a taller one) keeps its lines together.
    body->addStretch();
    auto *footer = new QHBoxLayout;
    footer->setSpacing(AppSpacing::xs);
    // With an organiser, the name takes the stretch and is elided when too long; without one, an
    // empty stretch does the same job. Either way the button stays at the end of the footer.
    if (competition.owner) {
        const QString owner = competition.owner->fullName();
        footer->addWidget(new AppAvatar(loader, competition.owner->avatar, owner, kCompetitionOwnerAvatar));
        auto *ownerName = new ElidedLabel(owner, [](const ui::ThemeData &t) {
            return t.textTheme.bodyMedium.withWeight(600).withColor(t.colorScheme.onSurface);
        });
        ownerName->setObjectName(QStringLiteral("ownerName"));
        footer->addWidget(ownerName, 1);
    } else {
        footer->addStretch();
    }
    auto *details = new ui::Button(ui::Button::Kind::Text, QStringLiteral("Voir les détails"));
    details->setObjectName(QStringLiteral("viewDetails"));
    // Runs the same action as a tap on the card. The function is copied into the lambda because
    // the parameter is a reference that doesn't outlive construction. It must hold a target:
    // calling an empty std::function throws.
    QObject::connect(details, &QPushButton::clicked, details, [onTap] { onTap(); });
    footer->addWidget(details);
    body->addLayout(footer);
    column->addLayout(body);
    return inner;
}

QString CompetitionCard::dateText(const Competition &competition)
{
    return QStringLiteral("Début : ") + match_widgets::formatDateFr(competition.dateDebut, false);
}

QString CompetitionCard::timeText(const Competition &competition)
{
    // An empty result from the formatter is what counts as no time here, whatever the reason for
    // it.
    const QString time = match_widgets::formatTimeFr(competition.heureDebut);
    return QStringLiteral("Heure : ") + (time.isEmpty() ? kNoDetail : time);
}

QString CompetitionCard::placeText(const Competition &competition)
{
    return QStringLiteral("Lieu : ") + competition.lieu().value_or(kNoDetail);
}

double CompetitionCard::shownProgress(const Competition &competition)
{
    // A ratio outside the range is pinned to the nearer end: 1.2 becomes 1.0 and is shown as
    // "100%" with a full bar.
    return std::clamp(competition.progress(), 0.0, 1.0);
}

QString CompetitionCard::percentText(const Competition &competition)
{
    // Clamping comes before the rounding, so the number stays between 0 and 100. A progress of
    // 0.125 gives 12.5, which rounds to "13%".
    return QString::number(std::lround(shownProgress(competition) * 100)) + QLatin1Char('%');
}

} // namespace kelza
