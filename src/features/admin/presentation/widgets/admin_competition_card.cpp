/*
 * Builds the card of one competition from plain widgets made by free functions, and turns the
 * row's raw values into the French texts it shows. The constructor passes everything to
 * competitionContent, which sets the cover beside or above the body; the body stacks badges,
 * description, schedule, progress and buttons in one column. The static formatters run while the
 * base class is still being constructed, so they must not come to depend on the card object. The
 * row is read once, during construction: nothing here updates a card later, so changed data needs
 * a new card.
 */
#include "features/admin/presentation/widgets/admin_competition_card.h"

#include "features/admin/data/admin_config.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/tokens.h"
#include "platform/ui/wrap_layout.h"
#include "shared/utils/french_dates.h"
#include "shared/widgets/app_cover.h"
#include "shared/widgets/info_row.h"
#include "shared/widgets/status_badge.h"

#include <QDate>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

namespace kelza {

namespace {

// Stands in for a date or time that is missing or too short, and for a date that does not parse.
const QString kCompetitionDash = QStringLiteral("—");
// The cover column of the wide card and the band of the narrow one.
constexpr int kCompetitionCoverWidth = 340; // kit: allow the cover column's fixed width
constexpr int kCompetitionWideCoverHeight = 320; // kit: allow the cover column's fixed height
constexpr int kCompetitionNarrowCoverHeight = 190; // kit: allow the cover band's fixed height
constexpr int kCompetitionBadgeLineGap = 6; // kit: allow the gap between two lines of badges
constexpr int kCompetitionBarHeight = 10; // kit: allow the progress bar's fixed height
// The bar's steps: a fraction of the bar to the thousandth.
constexpr int kCompetitionBarSteps = 1000;

// The style is a function of the theme, so no colour or font is fixed here. An empty name leaves
// the label without an object name.
ui::Label *competitionText(const QString &text, ui::TextStylePicker style, const QString &name = {})
{
    auto *label = new ui::Label(text, std::move(style));
    // The names and descriptions are data: with Qt's automatic format, one that looks like HTML
    // would be shown as rich text instead of as written.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    if (!name.isEmpty())
        label->setObjectName(name);
    return label;
}

ui::Label *competitionHeading(const QString &text)
{
    return competitionText(text, [](const ui::ThemeData &t) {
        return t.textTheme.titleMedium.withWeight(700).withColor(t.status.accent);
    });
}

QWidget *competitionCoverTitle(const QString &name)
{
    ui::Label *title = competitionText(name, [](const ui::ThemeData &t) {
        return t.textTheme.titleLarge.withWeight(800).withColor(t.brand.onGradient);
    });
    title->setObjectName(QStringLiteral("competitionName"));
    // The cover has a fixed height, so a long name is held to two lines rather than left to grow
    // over the picture.
    title->setMaxLines(2);
    return title;
}

StatusBadge *competitionBadge(const QString &label, StatusBadge::ColorRole color, const QString &name,
                              const QString &icon = {})
{
    auto *badge = new StatusBadge(label, std::move(color), icon);
    badge->setObjectName(name);
    return badge;
}

// The status, then the category, the gender and the season when present.
QWidget *competitionBadgeRow(const AdminCompetitionRow &row)
{
    auto *badges = new QWidget;
    auto *wrap = new ui::WrapLayout(AppSpacing::xs, kCompetitionBadgeLineGap, badges);
    wrap->setContentsMargins(0, 0, 0, 0);
    // The raw status of the row is turned into a label, a colour and an icon by the table shared
    // by the administration; this badge is added whatever the row holds.
    const StatusOption status = AdminStatus::optionFor(AdminEntity::competitions, row.statut);
    auto *statusBadge = new StatusBadge(status.label, status.color, status.icon);
    statusBadge->setObjectName(QStringLiteral("competitionStatus"));
    wrap->addWidget(statusBadge);
    // Category, gender and season are optional: each is tested before it is read, and a missing
    // one adds no badge at all rather than an empty one.
    if (row.categorie)
        wrap->addWidget(competitionBadge(
            QStringLiteral("Catégorie : ") + *row.categorie, [](const ui::ThemeData &t) { return t.status.accent; },
            QStringLiteral("competitionCategory")));
    if (row.genre) {
        // Only this exact spelling takes the info colour; any other value, even one differing in
        // case, takes the danger colour. The result is captured by value because the colour
        // function is kept by the badge and must not refer to the row.
        const bool men = *row.genre == QLatin1String("Masculin");
        wrap->addWidget(competitionBadge(
            *row.genre, [men](const ui::ThemeData &t) { return men ? t.status.info : t.status.danger; },
            QStringLiteral("competitionGenre")));
    }
    if (row.saison)
        wrap->addWidget(competitionBadge(
            *row.saison, [](const ui::ThemeData &t) { return t.colorScheme.onSurfaceVariant; },
            QStringLiteral("competitionSeason")));
    return badges;
}

// The bar filled to the progression, the rounded percentage beside it.
QWidget *competitionProgressRow(double progression)
{
    auto *line = new QWidget;
    auto *row = new QHBoxLayout(line);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(AppSpacing::sm);
    auto *bar = new ui::ProgressBar;
    bar->setObjectName(QStringLiteral("competitionProgress"));
    // Set before the value, so that a step count up to 1000 is already within the range when it
    // arrives.
    bar->setRange(0, kCompetitionBarSteps);
    // The fraction is clamped before it is scaled, so the value stays within the range: 42.57
    // gives 0.4257, then 425.7, rounded to step 426; 120 gives 1.0 and step 1000, while the text
    // beside the bar still says 120%.
    bar->setValue(int(std::lround(AdminCompetitionCard::progressFraction(progression) * kCompetitionBarSteps)));
    bar->setFixedHeight(kCompetitionBarHeight);
    bar->setBarColor(ui::ColorRole::status(&ui::StatusColors::success));
    row->addWidget(bar, 1);
    row->addWidget(competitionText(
        AdminCompetitionCard::progressionText(progression),
        [](const ui::ThemeData &t) { return t.textTheme.labelLarge.withWeight(700).withColor(t.status.success); },
        QStringLiteral("competitionPercent")));
    return line;
}

// Each button keeps its own copy of its action, so the struct need not outlive this call. Both
// actions must be set, since calling an empty std::function throws.
QWidget *competitionButtonRow(const AdminCompetitionCardActions &actions)
{
    auto *buttons = new QWidget;
    auto *wrap = new ui::WrapLayout(AppSpacing::grid, AppSpacing::grid, buttons);
    wrap->setContentsMargins(0, 0, 0, 0);
    // The outlined and the filled button are not as tall: both on the middle of their line.
    wrap->setCentresLines(true);
    auto *details = new ui::Button(ui::Button::Kind::Outlined, QStringLiteral("Voir les détails"));
    details->setObjectName(QStringLiteral("competitionDetails"));
    // The button is also the context object, so the connection ends with it.
    QObject::connect(details, &QPushButton::clicked, details, [run = actions.details] { run(); });
    wrap->addWidget(details);
    auto *manage = new ui::Button(ui::Button::Kind::Filled, QStringLiteral("Gérer"));
    manage->setObjectName(QStringLiteral("competitionManage"));
    QObject::connect(manage, &QPushButton::clicked, manage, [run = actions.manage] { run(); });
    wrap->addWidget(manage);
    return buttons;
}

QWidget *competitionBody(const AdminCompetitionRow &row, const AdminCompetitionCardActions &actions)
{
    auto *body = new QWidget;
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md);
    column->setSpacing(AppSpacing::xs);
    column->addWidget(competitionBadgeRow(row));
    column->addSpacing(AppSpacing::xxs);
    column->addWidget(competitionHeading(QStringLiteral("Description")));
    // A missing description and an empty one both give the placeholder; one made only of spaces is
    // shown as it is.
    ui::Label *description = competitionText(
        row.description && !row.description->isEmpty() ? *row.description : AdminCompetitionCard::noDescription,
        [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; }, QStringLiteral("competitionDescription"));
    description->setMaxLines(3);
    column->addWidget(description);
    column->addWidget(competitionText(AdminCompetitionCard::invitation, [](const ui::ThemeData &t) {
        return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant);
    }));
    column->addSpacing(AppSpacing::xxs);
    column->addWidget(competitionHeading(QStringLiteral("Déroulement")));
    auto *date = new InfoRow(QStringLiteral("calendar_today"), QStringLiteral("Date de début"),
                             AdminCompetitionCard::formatDate(row.dateDebut));
    date->setObjectName(QStringLiteral("competitionDate"));
    column->addWidget(date);
    auto *time = new InfoRow(QStringLiteral("schedule"), QStringLiteral("Heure de début"),
                             AdminCompetitionCard::formatTime(row.heureDebut));
    time->setObjectName(QStringLiteral("competitionTime"));
    column->addWidget(time);
    auto *venue = new InfoRow(QStringLiteral("place"), QStringLiteral("Lieu"), row.nomTerrain);
    venue->setObjectName(QStringLiteral("competitionVenue"));
    column->addWidget(venue);
    column->addSpacing(AppSpacing::xxs);
    column->addWidget(competitionText(QStringLiteral("Progression de la compétition"),
                                      [](const ui::ThemeData &t) { return t.textTheme.titleSmall.withWeight(600); }));
    column->addWidget(competitionProgressRow(row.progression));
    column->addWidget(competitionText(
        AdminCompetitionCard::matchesText(row),
        [](const ui::ThemeData &t) { return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant); },
        QStringLiteral("competitionMatches")));
    column->addSpacing(AppSpacing::xxs);
    column->addWidget(competitionButtonRow(actions));
    // Takes the height left over, for example beside a taller cover, so that the sections keep
    // their spacing and stay together at the top.
    column->addStretch();
    return body;
}

// The caller chooses the layout; the width is not measured here, so passing from one layout to the
// other takes a new card. In both, only the cover's corners lying on the card's outer edge are
// rounded: the left ones when wide, the top ones when narrow.
QWidget *competitionContent(media::NetworkImageLoader *loader, const AdminCompetitionRow &row, bool wide,
                            const AdminCompetitionCardActions &actions)
{
    auto *content = new QWidget;
    const qreal radius = AppRadius::lg;
    if (wide) {
        auto *line = new QHBoxLayout(content);
        line->setContentsMargins(0, 0, 0, 0);
        line->setSpacing(0);
        auto *cover = new AppCover(loader, row.photo, kCompetitionWideCoverHeight, competitionCoverTitle(row.nom),
                                   CornerRadii{radius, 0, 0, radius});
        cover->setFixedWidth(kCompetitionCoverWidth);
        // Kept at the top with its own height when the body is taller; the body takes the
        // remaining width.
        line->addWidget(cover, 0, Qt::AlignTop);
        line->addWidget(competitionBody(row, actions), 1);
        return content;
    }
    auto *column = new QVBoxLayout(content);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(new AppCover(loader, row.photo, kCompetitionNarrowCoverHeight, competitionCoverTitle(row.nom),
                                   CornerRadii{radius, radius, 0, 0}));
    column->addWidget(competitionBody(row, actions));
    return content;
}

} // namespace

// The content is built in the base class initialiser, before any member function of the card may
// be used. The zero margins let the cover reach the card's edges; the body brings its own padding.
AdminCompetitionCard::AdminCompetitionCard(media::NetworkImageLoader *loader, const AdminCompetitionRow &row, bool wide,
                                           AdminCompetitionCardActions actions, QWidget *parent)
    : SurfaceCard(competitionContent(loader, row, wide, actions), QMargins(0, 0, 0, 0), {}, parent)
{
    setObjectName(wide ? QStringLiteral("competitionCardWide") : QStringLiteral("competitionCard"));
    // A dynamic property, which keeps the record's id readable from the widget through property().
    setProperty("competitionId", row.id);
}

// The time part is dropped before parsing, so "2025-03-07T23:30:00Z" stays 7 mars 2025 in every
// time zone. The day has no leading zero.
QString AdminCompetitionCard::formatDate(const std::optional<QString> &text)
{
    constexpr qsizetype dateLength = 10;
    if (!text || text->size() < dateLength)
        return kCompetitionDash;
    const QDate date = QDate::fromString(text->left(dateLength), Qt::ISODate);
    // Ten characters are not enough: "2025-02-30" has the right shape but is no real day, and
    // gives the dash.
    if (!date.isValid())
        return kCompetitionDash;
    return QString::number(date.day()) + u' ' + french_dates::monthName(date.month()) + u' ' +
        QString::number(date.year());
}

// The text is cut, not parsed: only its length is checked, so it must begin with the hour.
// "09:05:00" gives "09:05", leading zero kept.
QString AdminCompetitionCard::formatTime(const std::optional<QString> &text)
{
    constexpr qsizetype timeLength = 5;
    if (!text || text->size() < timeLength)
        return kCompetitionDash;
    return text->left(timeLength);
}

double AdminCompetitionCard::progressFraction(double progression)
{
    // std::clamp would let a NaN through, and rounding it to an integer for the bar has no defined
    // result. An infinite value also gives an empty bar, not a full one.
    if (!std::isfinite(progression))
        return 0;
    // 250 gives 1 and -5 gives 0.
    return std::clamp(progression / 100, 0.0, 1.0);
}

// Unlike the bar, the text is not clamped: 99.5 reads "100%", 120.4 reads "120%" and -0.4 reads
// "0%". A value that is not finite reads "0%", in agreement with the empty bar.
QString AdminCompetitionCard::progressionText(double progression)
{
    // Written from the rounded real: no integer of any size is involved. Adding 0 turns the
    // -0 of a small negative value into 0.
    const double rounded = std::isfinite(progression) ? std::round(progression) + 0.0 : 0.0;
    // The 'f' format with no decimals keeps a large value out of exponent notation.
    return QString::number(rounded, 'f', 0) + u'%';
}

// Both counts are written as the row holds them. The bar is drawn from the row's own progression,
// not from these counts.
QString AdminCompetitionCard::matchesText(const AdminCompetitionRow &row)
{
    return QString::number(row.matchesFinishedCount) + QStringLiteral(" match(s) terminé(s) sur ") +
        QString::number(row.matchesCount);
}

} // namespace kelza
