/*
 * Shows a competition's description, statistics and venues, one under the other. setOverview()
 * gives each of three kept parts the value it depends on, and a part calls its builder function to
 * make a new widget from that value. The builders keep no state: whatever they show comes from
 * their arguments, so anything new to display must also be in the value given to the part, or its
 * change would go unnoticed.
 */
#include "features/competitions/presentation/detail/competition_description_tab.h"

#include "features/competitions/presentation/detail/competition_detail_rules.h"
#include "platform/ui/button.h"
#include "platform/ui/label.h"
#include "platform/ui/sideways_scroll.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/app_cover.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/columns_layout.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/section_header.h"
#include "shared/widgets/stat_tile.h"
#include "shared/widgets/surface_card.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kVenueWidth = 220; // kit: allow the venue card's fixed width
constexpr int kVenueCoverHeight = 110; // kit: allow the venue cover's fixed height

// The colour is a function of the theme rather than a fixed colour, so it can be worked out again
// when the theme changes.
struct TileSpec
{
    QString label;
    qint64 value;
    QString icon;
    ui::ColorRole color;
};

QWidget *descriptionCard(const std::optional<QString> &description)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::xs);
    column->addWidget(cardTitle(QStringLiteral("Description")));
    // A missing description and an empty one are treated alike, and both show the replacement
    // sentence.
    const bool described = description && !description->isEmpty();
    auto *text = new ui::Label(described ? *description : QStringLiteral("Aucune description."),
                               [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; });
    text->setObjectName(QStringLiteral("description"));
    text->setWordWrap(true);
    column->addWidget(text);
    // This line is shown whether or not the competition has a description.
    auto *invitation = new ui::Label(
        QStringLiteral("Venez soutenir votre équipe préférée et profitez du spectacle."), [](const ui::ThemeData &t) {
            return t.textTheme.bodyMedium.withItalic(true).withColor(t.colorScheme.onSurfaceVariant);
        });
    invitation->setWordWrap(true);
    column->addWidget(invitation);
    return new SurfaceCard(inner);
}

QWidget *competitionStatTiles(const CompetitionStats &s)
{
    // Makes a colour role from a member of the colour scheme. The member pointer is captured by
    // value because the role is used after this function has returned. Colours found in t.status
    // instead need their own lambda below.
    const auto color = [](QColor ui::ColorScheme::*role) {
        return ui::ColorRole([role](const ui::ThemeData &t) { return t.colorScheme.*role; });
    };
    // The order of this list is the order of the tiles on the page.
    const QList<TileSpec> specs{
        {QStringLiteral("Nombre d'équipes participantes"), s.equipesParticipantes, QStringLiteral("groups"),
         color(&ui::ColorScheme::primary)},
        {QStringLiteral("Nombre de matchs"), s.nbMatchs, QStringLiteral("sports_soccer"),
         color(&ui::ColorScheme::secondary)},
        {QStringLiteral("Nombre de matchs en cours"), s.enCours, QStringLiteral("play_circle"),
         color(&ui::ColorScheme::error)},
        {QStringLiteral("Nombre de matchs joués"), s.termines, QStringLiteral("check_circle"),
         [](const ui::ThemeData &t) { return t.status.success; }},
        {QStringLiteral("Nombre de matchs futures"), s.futurs, QStringLiteral("event"),
         [](const ui::ThemeData &t) { return t.status.info; }},
        {QStringLiteral("Nombre de buts"), s.buts, QStringLiteral("sports_score"), color(&ui::ColorScheme::primary)},
        {QStringLiteral("Nombre de passes décisives"), s.passes, QStringLiteral("swap_horiz"),
         [](const ui::ThemeData &t) { return t.status.info; }},
        {QStringLiteral("Nombre de cartons jaunes"), s.CJ, QStringLiteral("style"),
         [](const ui::ThemeData &t) { return t.status.warning; }},
        {QStringLiteral("Nombre de cartons rouges"), s.CR, QStringLiteral("style"), color(&ui::ColorScheme::error)},
    };
    auto *grid = new QWidget;
    grid->setObjectName(QStringLiteral("statTiles"));
    // The layout gets the function itself, not a number, so the tiles can be arranged again at
    // another width. At 600 pixels, for example, tilesPerRow() gives 3 and the nine tiles fill
    // three rows; at 400 it gives 2, and the ninth stands alone on a fifth row.
    auto *layout = new ColumnsLayout(&competition_detail::tilesPerRow, AppSpacing::grid, 0, grid);
    for (const TileSpec &spec : specs) {
        auto *tile = new StatTile(spec.label, QString::number(spec.value), spec.icon, spec.color);
        tile->setObjectName(QStringLiteral("statTile"));
        // A long label goes on two lines in a narrow tile; the tiles of a row take the tallest's height.
        tile->setLabelWraps(true);
        // Ignoring the width hint lets the columns decide the width, so a long label can't push
        // its tile wider than the others.
        tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        layout->addWidget(tile);
    }
    return grid;
}

// Makes one card of fixed width: the picture on top, then the name and the place. A missing name
// or place becomes an empty label, so the label is still there.
QWidget *venueCard(media::NetworkImageLoader *loader, const MatchFieldRef &venue)
{
    auto *inner = new QWidget;
    auto *column = new QVBoxLayout(inner);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    const qreal radius = AppRadius::lg;
    // Only the top corners are rounded, as the texts continue the card below the picture.
    column->addWidget(new AppCover(loader, venue.photo, kVenueCoverHeight, nullptr, CornerRadii{radius, radius, 0, 0}));
    auto *texts = new QVBoxLayout;
    texts->setContentsMargins(AppSpacing::sm, AppSpacing::xs, AppSpacing::sm, AppSpacing::sm);
    texts->setSpacing(AppSpacing::hair);
    auto *name = new ElidedLabel(venue.nomTerrain.value_or(QString()),
                                 [](const ui::ThemeData &t) { return t.textTheme.titleSmall.withWeight(700); });
    name->setObjectName(QStringLiteral("venueName"));
    texts->addWidget(name);
    auto *place = new ElidedLabel(venue.lieu.value_or(QString()), [](const ui::ThemeData &t) {
        return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant);
    });
    place->setObjectName(QStringLiteral("venuePlace"));
    texts->addWidget(place);
    column->addLayout(texts);
    // Empty margins let the picture reach the card's edges; the texts have margins of their own
    // instead.
    auto *card = new SurfaceCard(inner, QMargins());
    card->setObjectName(QStringLiteral("venueCard"));
    card->setFixedWidth(kVenueWidth);
    return card;
}

// Returns either the message card or the scrolling row, so the caller can place the result without
// knowing whether there are venues.
QWidget *venues(media::NetworkImageLoader *loader, const QList<MatchFieldRef> &terrains)
{
    if (terrains.isEmpty()) {
        auto *none =
            new ui::Label(QStringLiteral("Aucun stade rattaché à cette compétition."), [](const ui::ThemeData &t) {
                return t.textTheme.bodyMedium.withColor(t.colorScheme.onSurfaceVariant);
            });
        none->setObjectName(QStringLiteral("noVenue"));
        none->setWordWrap(true);
        return new SurfaceCard(none);
    }
    auto *row = new QWidget;
    auto *layout = new QHBoxLayout(row);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(AppSpacing::sm);
    for (const MatchFieldRef &venue : terrains)
        layout->addWidget(venueCard(loader, venue));
    // The stretch takes the spare width, which keeps a few cards together at the start of the row.
    layout->addStretch();
    return new ui::SidewaysScroll(row);
}

// The venues under their heading, with "Ajouter un stade" when `add` is given.
QWidget *venueSection(media::NetworkImageLoader *loader, const QList<MatchFieldRef> &terrains,
                      const std::function<void()> &add)
{
    auto *section = new QWidget;
    auto *column = new QVBoxLayout(section);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    QWidget *addButton = nullptr;
    // An empty function means that the viewer can't add a venue; the header then receives a null
    // button.
    if (add) {
        auto *button = new ui::Button(ui::Button::Kind::Text, QStringLiteral("Ajouter un stade"));
        button->setObjectName(QStringLiteral("addVenue"));
        button->setIconName(QStringLiteral("add"));
        // The connection keeps its own copy of `add`, so the reference received here may end with
        // the call. With the button as context, it goes away with the button.
        QObject::connect(button, &QPushButton::clicked, button, add);
        addButton = button;
    }
    column->addWidget(new SectionHeader(QStringLiteral("Stades"), std::nullopt, addButton));
    column->addWidget(venues(loader, terrains));
    return section;
}

} // namespace

// The builders are stored and run again at later changes, so the loader pointer they capture must
// stay valid as long as the tab. `addVenue` is moved into the venues' builder, the only place that
// uses it.
CompetitionDescriptionTab::CompetitionDescriptionTab(media::NetworkImageLoader *loader, std::function<void()> addVenue,
                                                     QWidget *parent)
    : QWidget(parent)
    , m_description([](const std::optional<QString> &description) { return descriptionCard(description); })
    , m_statistics([](const CompetitionStats &statistics) { return competitionStatTiles(statistics); })
    , m_venues([loader, add = std::move(addVenue)](const Venues &venues) {
        // A viewer who isn't the organiser gets an empty function, which is how venueSection()
        // knows to leave the button out.
        return venueSection(loader, venues.first, venues.second ? add : std::function<void()>());
    })
{
    setObjectName(QStringLiteral("descriptionTab"));
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    // Each part takes the place at the end of the column at that moment, so these calls must stay
    // in display order, with the heading between the first two.
    m_description.placeAtEndOf(column);
    column->addWidget(new SectionHeader(QStringLiteral("Statistiques")));
    m_statistics.placeAtEndOf(column);
    m_venues.placeAtEndOf(column);
}

// May be called again with fresh data. The owner flag travels with the venues, so a change of that
// flag alone also renews their section and its button.
void CompetitionDescriptionTab::setOverview(const CompetitionOverview &overview, bool owner)
{
    m_description.setShown(overview.competition.description);
    m_statistics.setShown(overview.statistiques);
    m_venues.setShown({overview.terrains, owner});
}

} // namespace kelza
