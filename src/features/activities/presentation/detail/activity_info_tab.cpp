/*
 * Shows an activity's facts, its four figures and the buttons the user may press. setActivity()
 * boils the activity down to three sets of facts, for the header card, the figures and the
 * actions, and rebuilds a part only when its set differs from the one last drawn. The buttons send
 * repository calls through the page's runner, and the activity read again afterwards returns to
 * setActivity(), which closes the loop. resizeEvent() only switches the parts between stacked and
 * side by side; it rebuilds nothing.
 */
#include "features/activities/presentation/detail/activity_info_tab.h"

#include "core/constants/app_theme.h"
#include "features/activities/application/activities_providers.h"
#include "features/activities/data/activities_repository.h"
#include "features/activities/presentation/detail/activity_tab_parts.h"
#include "features/activities/presentation/widgets/activity_date_text.h"
#include "features/activities/presentation/widgets/activity_status_actions.h"
#include "features/activities/presentation/widgets/activity_status_style.h"
#include "features/activities/presentation/widgets/date_badge_tile.h"
#include "platform/media/network_image_loader.h"
#include "platform/providers/provider_container.h"
#include "platform/ui/button.h"
#include "platform/ui/color_math.h"
#include "platform/ui/label.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/brand_gradient.h"
#include "shared/widgets/card_parts.h"
#include "shared/widgets/info_row.h"
#include "shared/widgets/stat_tile.h"
#include "shared/widgets/surface_card.h"

#include <QBoxLayout>
#include <QFrame>
#include <QGridLayout>
#include <QPainter>
#include <QPainterPath>
#include <QResizeEvent>

#include <algorithm>

namespace kelza {

namespace {

constexpr int kInfoBadgeSize = AppAvatarSize::header;
constexpr int kTeamAvatar = AppAvatarSize::header;
constexpr int kInfoOwnerAvatar = AppAvatarSize::xl;
constexpr int kStatusIcon = 20;
constexpr int kInfoTintAlpha = 14;
constexpr int kDimmedAlpha = 190;

// The dark band across the top of the header card, its top corners following the card's.
class Banner : public QWidget
{
public:
    using QWidget::QWidget;

protected:
    void paintEvent(QPaintEvent *) override
    {
        // The theme is read at each paint, so a repaint after a theme change uses the new radius
        // and colours.
        const ui::ThemeData &theme = ui::currentTheme();
        // The band lies inside the card's border, so its corners need the inner radius: a card
        // radius of 12 with a border of 1 gives 11. The lower bound of 0 covers a border wider
        // than the radius.
        const qreal radius = std::max(0.0, theme.card.radius - theme.card.border.width);
        // Rounded at the top only: the lower corners fall below the band.
        const QRectF band(rect());
        QPainterPath shape;
        // The shape is taller than the band by one radius, and the widget clips what lies below
        // its edge. With a band 100 high and a radius of 11, the shape is 111 high, so its sides
        // are still straight at 100 where it is cut.
        shape.addRoundedRect(band.adjusted(0, 0, 0, radius), radius, radius);
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        // The gradient is laid over the visible band, not the taller shape, so none of its range
        // is lost below the edge.
        painter.fillPath(shape, brandGradient(band));
    }
};

// A band tinted with the activity status colour, its icon and label centred in that colour.
class StatusStrip : public QWidget
{
public:
    // The colour is kept as a role, a function of the theme, and not as a fixed colour. The icon
    // and the label hold their own copies of it and work out the colour from the theme they are
    // given.
    explicit StatusStrip(const ActivityStatusStyle &style)
        : m_color(style.color)
    {
        setObjectName(QStringLiteral("activityStatusStrip"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(AppSpacing::sm, AppSpacing::sm, AppSpacing::sm, AppSpacing::sm);
        row->setSpacing(AppSpacing::xs);
        // This stretch and the equal one after the label share the spare width, which keeps the
        // icon and the label centred.
        row->addStretch(1);
        row->addWidget(new ui::GlyphIcon(
            style.icon, kStatusIcon,
            [color = m_color](const ui::ThemeData &t, QIcon::Mode, QIcon::State) { return color(t); }));
        auto *label = new ui::Label(style.label, [color = m_color](const ui::ThemeData &t) {
            return t.textTheme.titleSmall.withWeight(700).withColor(color(t));
        });
        label->setObjectName(QStringLiteral("activityStatusLabel"));
        row->addWidget(label);
        row->addStretch(1);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter painter(this);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        // Resolved at paint time, so the tint comes from the same role as the icon and the label
        // and cannot drift from them.
        painter.setBrush(ui::withAlpha(m_color.resolve(), kInfoTintAlpha));
        painter.drawRoundedRect(QRectF(rect()), AppRadius::md, AppRadius::md);
    }

private:
    ui::ColorRole m_color;
};

// An empty text counts as absent, so "" gives neither a blank description nor a row without a
// value.
bool hasInfoText(const std::optional<QString> &text)
{
    return text && !text->isEmpty();
}

ui::Button *wideButton(ui::Button::Kind kind, const QString &text, const QString &icon, const QString &name)
{
    auto *button = new ui::Button(kind, text);
    button->setIconName(icon);
    button->setObjectName(name);
    // Expands in width only, so buttons stacked in the column line up on both sides while keeping
    // their own height.
    button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    return button;
}

} // namespace

ActivityInfoTab::ActivityInfoTab(ProviderContainer &container, std::function<void(const Activity &)> onEdit,
                                 ActivityRun run, QWidget *parent)
    : QWidget(parent)
    , m_repository(container.read(activitiesRepositoryProvider))
    , m_imageLoader(container.read(networkImageLoaderProvider))
    , m_onEdit(std::move(onEdit))
    , m_run(std::move(run))
    , m_layout(new QBoxLayout(QBoxLayout::TopToBottom, this))
{
    setObjectName(QStringLiteral("activityInfoTab"));
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(AppSpacing::md);
    m_header = new QWidget;
    // The stretch of 2 here against 1 for the figures gives the header about two thirds of the
    // width when the parts are side by side. The top alignment keeps the shorter part from being
    // stretched to the height of the other.
    m_layout->addWidget(m_header, 2, Qt::AlignTop);
    auto *figures = new QWidget;
    figures->setObjectName(QStringLiteral("activityFigures"));
    m_side = new QVBoxLayout(figures);
    m_side->setContentsMargins(0, 0, 0, 0);
    m_side->setSpacing(AppSpacing::md);
    m_layout->addWidget(figures, 1, Qt::AlignTop);
}

void ActivityInfoTab::setActivity(const Activity &activity, qint64 userId, qint64 taskCount)
{
    // Stored before any part is rebuilt, because actions() reads the id and the activity from
    // m_activity.
    m_activity = activity;
    // The header card shows neither the participants nor the time of the last change.
    Activity headerFacts = activity;
    // Cleared in the copy only, so that the comparison ignores them: a person joining leaves the
    // header card in place, while a new title or place replaces it. A fact newly shown in the
    // header must not be cleared here, or its changes would not appear.
    headerFacts.participants.reset();
    headerFacts.updatedAt.reset();
    if (headerFacts != m_headerFacts) {
        replacePart(m_layout, m_header, headerCard(activity));
        m_headerFacts = std::move(headerFacts);
    }
    const qint64 invited = activity.participants ? activity.participants->size() : 0;
    // This list is both what is compared and what figureTiles() draws, and that method reads it by
    // position: 0 invited, 1 present, 2 absent, 3 tasks. Changing the order here means changing it
    // there.
    const QList<qint64> figures{invited, activity.presentCount(), activity.absentCount(), taskCount};
    if (!m_tileGrid || figures != m_figures) {
        replacePart(m_side, m_tileGrid, figureTiles(figures));
        m_figures = figures;
    }
    // The choice of buttons depends on these three facts alone, so a new title or date leaves them
    // in place. A fourth condition in actions() has to be added to these facts too, or its change
    // would not rebuild the buttons.
    const ActionFacts facts{activity.idUtilisateur == userId, activity.statut, activity.isParticipant(userId)};
    if (facts != m_actionFacts) {
        replacePart(m_side, m_actions, actions(facts));
        m_actionFacts = facts;
    }
}

bool ActivityInfoTab::isSideBySide() const
{
    return m_layout->direction() == QBoxLayout::LeftToRight;
}

void ActivityInfoTab::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    // The limit itself counts as wide enough: a width equal to sideBySideFrom already gives two
    // columns.
    const auto direction = event->size().width() >= sideBySideFrom ? QBoxLayout::LeftToRight : QBoxLayout::TopToBottom;
    // Acts only when the arrangement really changes; otherwise every resize would make the layouts
    // above measure this tab again.
    if (m_layout->direction() != direction) {
        m_layout->setDirection(direction);
        // The height this tab needs for its width changed with the arrangement: the layouts
        // above drop the height they kept for it now, before the page sizes its scrolling
        // content again, rather than when this tab's own layout is next activated.
        updateGeometry();
    }
}

// Builds a complete new card from the activity given; setActivity() puts it in place of the old
// one. The description, the owner, the category and the genre are left out when absent, so the
// height of the card varies with the activity.
QWidget *ActivityInfoTab::headerCard(const Activity &activity)
{
    // The avatars work with a plain pointer; m_imageLoader holds the loader for as long as the tab
    // that contains them exists.
    media::NetworkImageLoader *loader = m_imageLoader.get();
    auto *content = new QWidget;
    auto *column = new QVBoxLayout(content);
    // No margins here, so that the banner reaches the edges; the body below it brings its own.
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    column->addWidget(banner(activity));

    auto *body = new QVBoxLayout;
    body->setContentsMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md);
    body->setSpacing(AppSpacing::sm);
    column->addLayout(body);
    if (hasInfoText(activity.contenu)) {
        auto *description =
            new ui::Label(*activity.contenu, [](const ui::ThemeData &t) { return t.textTheme.bodyMedium; });
        description->setObjectName(QStringLiteral("activityDescription"));
        description->setWordWrap(true);
        body->addWidget(description);
    }
    if (activity.owner) {
        auto *owner = new QWidget;
        owner->setObjectName(QStringLiteral("activityOwner"));
        auto *row = new QHBoxLayout(owner);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(AppSpacing::sm);
        const QString name = activity.owner->fullName();
        row->addWidget(new AppAvatar(loader, activity.owner->avatar, name, kInfoOwnerAvatar));
        auto *names = new QVBoxLayout;
        names->setSpacing(0);
        auto *ownerName = new ui::Label(name, [](const ui::ThemeData &t) { return t.textTheme.titleSmall; });
        ownerName->setObjectName(QStringLiteral("ownerName"));
        names->addWidget(ownerName);
        names->addWidget(new ui::Label(QStringLiteral("Organisateur"), [](const ui::ThemeData &t) {
            return t.textTheme.bodySmall.withColor(t.colorScheme.onSurfaceVariant);
        }));
        row->addLayout(names, 1);
        body->addWidget(owner);
    }
    auto *divider = new QFrame;
    divider->setFrameShape(QFrame::HLine);
    body->addWidget(divider);
    // `body` is captured by value as a pointer, so each call appends to the same layout and the
    // order of the calls is the order of the rows.
    const auto addRow = [body](const QString &icon, const QString &label, const std::optional<QString> &value,
                               const QString &name) {
        auto *row = new InfoRow(icon, label, value);
        row->setObjectName(name);
        body->addWidget(row);
    };
    // The place and the date get a row in every case, and an absent place is left to InfoRow to
    // show. The category and the genre below get a row only when they have a text.
    addRow(QStringLiteral("place"), QStringLiteral("Lieu"), activity.lieu, QStringLiteral("placeRow"));
    addRow(QStringLiteral("calendar_today"), QStringLiteral("Date"), activity_date_text::dateLine(activity),
           QStringLiteral("dateRow"));
    if (hasInfoText(activity.categorie))
        addRow(QStringLiteral("category"), QStringLiteral("Catégorie"), activity.categorie,
               QStringLiteral("categoryRow"));
    if (hasInfoText(activity.genre))
        addRow(QStringLiteral("wc"), QStringLiteral("Genre"), activity.genre, QStringLiteral("genderRow"));
    body->addWidget(new StatusStrip(ActivityStatusStyle::of(activity.statut)));
    // The empty margins let the banner touch the card's border, which its rounded corners are
    // computed to follow.
    auto *card = new SurfaceCard(content, QMargins());
    card->setObjectName(QStringLiteral("activityHeader"));
    return card;
}

// The left side holds the team's logo, or the date when the activity has no team, so the band has
// a picture in both cases. The texts take the theme's colour for content on the gradient, because
// the band paints that gradient behind them whatever the appearance.
QWidget *ActivityInfoTab::banner(const Activity &activity)
{
    media::NetworkImageLoader *loader = m_imageLoader.get();
    auto *band = new Banner;
    band->setObjectName(QStringLiteral("activityBanner"));
    auto *row = new QHBoxLayout(band);
    row->setContentsMargins(AppSpacing::md, AppSpacing::md, AppSpacing::md, AppSpacing::md);
    row->setSpacing(AppSpacing::md);
    if (activity.team) {
        auto *avatar = new AppAvatar(loader, activity.team->logo, activity.team->nom, kTeamAvatar, true);
        avatar->setObjectName(QStringLiteral("teamAvatar"));
        row->addWidget(avatar);
    } else {
        row->addWidget(new DateBadgeTile(
            activity.date, [](const ui::ThemeData &t) { return t.brand.onGradient; }, kInfoBadgeSize));
    }
    auto *names = new QVBoxLayout;
    names->setSpacing(AppSpacing::xxs);
    auto *title = new ui::Label(
        activity.titre, [](const ui::ThemeData &t) { return t.textTheme.headlineSmall.withColor(t.brand.onGradient); });
    title->setObjectName(QStringLiteral("bannerTitle"));
    title->setWordWrap(true);
    names->addWidget(title);
    if (activity.team) {
        auto *team = new ui::Label(activity.team->nom, [](const ui::ThemeData &t) {
            // The team's name uses the title's colour made partly transparent, which ranks it
            // below the title without a second colour to keep readable on the gradient.
            return t.textTheme.bodyMedium.withColor(ui::withAlpha(t.brand.onGradient, kDimmedAlpha));
        });
        team->setObjectName(QStringLiteral("bannerTeam"));
        names->addWidget(team);
    }
    row->addLayout(names, 1);
    return band;
}

// Needs at least four figures, in the order setActivity() gives them, since they are read by
// position.
QWidget *ActivityInfoTab::figureTiles(const QList<qint64> &figures)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("activityTiles"));
    auto *grid = new QGridLayout(box);
    grid->setContentsMargins(0, 0, 0, 0);
    grid->setSpacing(AppSpacing::sm);
    // Overwrites the pointers to the former tiles, whose grid setActivity() replaces as soon as
    // this method returns.
    m_tiles = {
        new StatTile(QStringLiteral("Personnes conviées"), QString::number(figures.at(0)), QStringLiteral("groups"),
                     [](const ui::ThemeData &t) { return t.status.info; }),
        new StatTile(QStringLiteral("Personnes présentes"), QString::number(figures.at(1)),
                     QStringLiteral("how_to_reg"), [](const ui::ThemeData &t) { return t.status.success; }),
        new StatTile(QStringLiteral("Personnes absentes"), QString::number(figures.at(2)), QStringLiteral("person_off"),
                     [](const ui::ThemeData &t) { return t.colorScheme.error; }),
        new StatTile(QStringLiteral("Nombre de tâches"), QString::number(figures.at(3)), QStringLiteral("assignment"),
                     [](const ui::ThemeData &t) { return t.status.warning; }),
    };
    // Fills two columns row by row: tile 1 goes to row 0, column 1, and tile 2 to row 1, column 0.
    for (int i = 0; i < m_tiles.size(); ++i)
        grid->addWidget(m_tiles.at(i), i / 2, i % 2);
    return box;
}

// The organiser gets the status actions, plus the edit button while the status is 0. Anybody else
// gets one button, to leave or to join, unless the status is 2 or 3. In that case the box is
// returned empty, so that it still replaces the buttons shown before.
QWidget *ActivityInfoTab::actions(const ActionFacts &facts)
{
    auto *box = new QWidget;
    box->setObjectName(QStringLiteral("activityActions"));
    auto *column = new QVBoxLayout(box);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(AppSpacing::sm);
    // The lambdas below hold copies of the repository, the runner and the id, so what they send
    // does not depend on later changes to the tab's members. The edit button is the exception: it
    // needs the tab's current activity.
    const std::shared_ptr<ActivitiesRepository> repository = m_repository;
    const ActivityRun run = m_run;
    const qint64 id = m_activity.id;
    if (facts.organiser) {
        if (facts.statut == 0) {
            auto *edit = wideButton(ui::Button::Kind::Outlined, QStringLiteral("Mettre à jour"), QStringLiteral("edit"),
                                    QStringLiteral("editActivity"));
            // The form opens on the activity as shown at the press.
            connect(edit, &QPushButton::clicked, this, [this] { m_onEdit(m_activity); });
            column->addWidget(edit);
        }
        column->addWidget(new ActivityStatusActions(
            m_activity,
            [repository, run, id](qint64 statut) {
                // Only the status is named in the changes, the other fields keeping their
                // defaults. The runner takes a task without a result, so the answer of update() is
                // dropped.
                run(withoutAnswer(repository->update(id, ActivityChanges{.statut = statut})));
            },
            false));
    } else if (facts.statut != 2 && facts.statut != 3) {
        // Once the call succeeds the page reads the activity again; the participant fact has then
        // changed, and setActivity() replaces this button with its opposite. Nothing is switched
        // here beforehand, so a refused call leaves the right button in place.
        if (facts.participant) {
            auto *leave = wideButton(ui::Button::Kind::Outlined, QStringLiteral("Se désinscrire"),
                                     QStringLiteral("logout"), QStringLiteral("leaveActivity"));
            connect(leave, &QPushButton::clicked, this, [repository, run, id] { run(repository->leave(id)); });
            column->addWidget(leave);
        } else {
            auto *join = wideButton(ui::Button::Kind::Filled, QStringLiteral("Participer"),
                                    QStringLiteral("how_to_reg"), QStringLiteral("joinActivity"));
            connect(join, &QPushButton::clicked, this, [repository, run, id] { run(repository->join(id)); });
            column->addWidget(join);
        }
    }
    return box;
}

} // namespace kelza
