/*
 * Shows one team's dashboard as tiles and ten cards and keeps it in step with two providers. A
 * change in either subscription runs render(), which picks the data, error or loading face from
 * the dashboard alone; the team only contributes its members. When the figures or members differ
 * from those last shown, a new DashboardBody becomes the data view. The body builds its cards once
 * and moves the same widgets between one and two columns as its width changes. refresh() and
 * retry() only invalidate providers; new results come back through render().
 */
#include "features/teams/presentation/dashboard/team_dashboard_tab.h"

#include "features/teams/application/teams_providers.h"
#include "features/teams/presentation/dashboard/dashboard_cards.h"
#include "features/teams/presentation/dashboard/dashboard_figures.h"
#include "features/teams/presentation/dashboard/team_charts.h"
#include "features/teams/presentation/team_detail/team_page_support.h"
#include "platform/media/network_image_loader.h"
#include "platform/ui/async_view.h"
#include "platform/ui/theme_data.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/columns_layout.h"
#include "shared/widgets/stat_tile.h"
#include "shared/widgets/surface_card.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QVBoxLayout>

namespace kelza {

namespace {

constexpr int kDashboardStatHeight = 132; // kit: allow the height of a figure tile
constexpr int kTileGap = AppSpacing::grid;
constexpr int kDashboardCardGap = AppSpacing::md;
constexpr int kDashboardTabSkeletonCount = 3;
constexpr int kDashboardTabSkeletonHeight = 200; // kit: allow the placeholder of a dashboard card

// Navy on the light page; a light slate on the dark one, where navy would not show.
QColor averageColor(const ui::ThemeData &t)
{
    return t.brightness == ui::Brightness::Light ? t.colorScheme.secondary : t.colorScheme.onSurfaceVariant;
}

QList<QWidget *> dashboardStatTiles(const DashboardStats &s)
{
    const QList<QWidget *> tiles{
        new StatTile(QStringLiteral("Victoires"), QString::number(s.wins), QStringLiteral("emoji_events_outlined"),
                     [](const ui::ThemeData &t) { return t.status.success; }),
        new StatTile(QStringLiteral("Défaites"), QString::number(s.defeats), QStringLiteral("trending_down"),
                     [](const ui::ThemeData &t) { return t.colorScheme.error; }),
        new StatTile(QStringLiteral("Buts marqués"), QString::number(s.goalsScored), QStringLiteral("sports_soccer"),
                     [](const ui::ThemeData &t) { return t.colorScheme.primary; }),
        new StatTile(QStringLiteral("Matchs joués"), QString::number(s.matchesPlayed),
                     QStringLiteral("stadium_outlined"), [](const ui::ThemeData &t) { return t.status.info; }),
        new StatTile(QStringLiteral("Tirs cadrés"), QString::number(s.shotsOnTarget), QStringLiteral("gps_fixed"),
                     [](const ui::ThemeData &t) { return t.status.warning; }),
        new StatTile(QStringLiteral("Moy. buts / match"), dashboard_figures::averageText(s.averageGoals),
                     QStringLiteral("show_chart"), &averageColor),
    };
    for (QWidget *tile : tiles) {
        tile->setObjectName(QStringLiteral("statTile"));
        tile->setFixedHeight(kDashboardStatHeight);
        tile->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    return tiles;
}

QVBoxLayout *cardColumn()
{
    auto *layout = new QVBoxLayout;
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(kDashboardCardGap);
    return layout;
}

// The tiles and the ten cards: one column, or two (the left twice as wide) from 900
// pixels of width.
class DashboardBody : public QWidget
{
public:
    DashboardBody(const TeamDashboard &dashboard, const QList<TeamMember> &members, qint64 teamId,
                  media::NetworkImageLoader *images, const dashboard_cards::Open &open)
    {
        setObjectName(QStringLiteral("dashboardBody"));
        auto *layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        layout->setSpacing(kDashboardCardGap);

        auto *tiles = new QWidget(this);
        tiles->setObjectName(QStringLiteral("statTiles"));
        // The layout takes the function itself, so the number per row can follow the width: for
        // 800 pixels it gives 3, and the six tiles fill two rows.
        auto *grid = new ColumnsLayout(&dashboard_figures::tilesPerRow, kTileGap, 0, tiles);
        grid->setContentsMargins(0, 0, 0, 0);
        for (QWidget *tile : dashboardStatTiles(dashboard.statistics))
            grid->addWidget(tile);
        layout->addWidget(tiles);

        const QList<MonthResult> &months = dashboard.resultsByMonth;
        m_a = named(dashboard_cards::titledCard(QStringLiteral("Résultat des matchs passés"),
                                                QStringLiteral("Statistiques des victoires et des défaites"),
                                                new ResultsBarChart(months)),
                    "A");
        m_b = named(dashboard_cards::summaryCard(dashboard.statistics), "B");
        m_c = named(
            dashboard_cards::titledCard(QStringLiteral("Statistiques des matchs"),
                                        QStringLiteral("Buts marqués par mois (12 derniers mois)"),
                                        new GoalsLineChart(
                                            months, [](const ui::ThemeData &t) { return t.colorScheme.primary; }, 180)),
            "C");
        m_d = named(dashboard_cards::categoriesCard(dashboard.categoryMatrix), "D");
        m_e = named(dashboard_cards::membersCard(members, teamId, images, open), "E");
        m_f = named(dashboard_cards::eventsCard(dashboard.recentMatches, open), "F");
        m_g = named(dashboard_cards::activitiesCard(dashboard, open), "G");
        m_h = named(dashboard_cards::tasksCard(dashboard.tasks), "H");
        m_i = named(dashboard_cards::titledCard(QStringLiteral("Performance"), QStringLiteral("Par mois"),
                                                new GoalsLineChart(
                                                    months, [](const ui::ThemeData &t) { return t.status.info; }, 180)),
                    "I");
        m_j = named(dashboard_cards::performersCard(dashboard.topPerformers, images, open), "J");
        m_cards = new QWidget(this);
        m_cards->setObjectName(QStringLiteral("dashboardCards"));
        // The cards become children of `m_cards` itself. A layout does not own its widgets, so
        // arrange() can delete one layout and place the same cards in the next.
        for (QWidget *card : cards())
            card->setParent(m_cards);
        layout->addWidget(m_cards);
        // The final width is not known yet; a later resize moves the cards to two columns if there
        // is room. The card pointers have no initial value, so all ten must be set before this
        // call.
        arrange(false);
    }

protected:
    void resizeEvent(QResizeEvent *event) override
    {
        QWidget::resizeEvent(event);
        const bool wide = dashboard_figures::twoColumns(event->size().width());
        // The cards move only when the width crosses the limit: from 950 to 1000 the layout stays,
        // from 950 to 880 it is built anew.
        if (wide != m_wide)
            arrange(wide);
        // The phone column depends on the width of the window, not of this body, so it is set on
        // every resize, whether or not the cards moved. A window of 700 pixels shows it although
        // the cards stand in one column.
        const bool phone = window()->width() >= TeamDashboardTab::kPhoneFrom;
        for (QWidget *column : findChildren<QWidget *>(QStringLiteral("memberPhone")))
            column->setVisible(phone);
    }

private:
    QWidget *named(QWidget *card, const char *letter)
    {
        card->setObjectName(QStringLiteral("card") + QLatin1String(letter));
        return card;
    }

    QList<QWidget *> cards() const { return {m_a, m_b, m_c, m_d, m_e, m_f, m_g, m_h, m_i, m_j}; }

    void arrange(bool wide)
    {
        m_wide = wide;
        // The old layout has to go first, since a widget refuses a second one. Deleting it takes
        // the nested columns along and leaves the cards; on the first call there is none and the
        // delete does nothing.
        delete m_cards->layout();
        if (!wide) {
            QVBoxLayout *single = cardColumn();
            for (QWidget *card : cards())
                single->addWidget(card);
            install(single);
            return;
        }
        auto *columns = new QHBoxLayout;
        columns->setContentsMargins(0, 0, 0, 0);
        columns->setSpacing(kDashboardCardGap);
        QVBoxLayout *left = cardColumn();
        // Each card stands in exactly one of the two columns. A new card must be added here or on
        // the right as well as in cards(), or it has no place in the wide arrangement.
        for (QWidget *card : {m_a, m_c, m_d, m_e})
            left->addWidget(card);
        auto *pair = new QHBoxLayout;
        pair->setContentsMargins(0, 0, 0, 0);
        pair->setSpacing(kDashboardCardGap);
        pair->addWidget(m_f, 1, Qt::AlignTop);
        pair->addWidget(m_g, 1, Qt::AlignTop);
        left->addLayout(pair);
        // Takes up the spare height when the other column is longer, which would otherwise be
        // spread among the cards.
        left->addStretch();
        QVBoxLayout *right = cardColumn();
        for (QWidget *card : {m_b, m_h, m_i, m_j})
            right->addWidget(card);
        right->addStretch();
        // The factors split the width left after the gap: 900 pixels give 600 and 300, as far as
        // the cards' minimum widths allow.
        columns->addLayout(left, 2);
        columns->addLayout(right, 1);
        install(columns);
    }

    // Lays the cards out at once: a layout set on a widget already shown waits otherwise.
    void install(QLayout *layout)
    {
        m_cards->setLayout(layout);
        layout->activate();
        m_cards->updateGeometry();
    }

    QWidget *m_cards;
    QWidget *m_a, *m_b, *m_c, *m_d, *m_e, *m_f, *m_g, *m_h, *m_i, *m_j;
    bool m_wide = false;
};

} // namespace

TeamDashboardTab::TeamDashboardTab(ProviderContainer &container, qint64 teamId, QWidget *parent,
                                   std::function<void(const QString &)> open)
    : ui::Page(container, parent)
    , m_container(container)
    , m_teamId(teamId)
    , m_open(openerOr(std::move(open), container))
    , m_images(container.read(networkImageLoaderProvider))
    , m_view(new ui::AsyncView)
{
    m_view->setStandardStates(kDashboardTabSkeletonCount, kDashboardTabSkeletonHeight, [this] { retry(); });
    addSection(m_view);
    setRefresh([this] { refresh(); });

    // Both callbacks ignore the value they get: render() reads the two subscriptions itself,
    // because the body needs both. `m_view` must exist by now.
    m_team = container.listen(this, teamDetailProvider(teamId), [this](const AsyncValue<Team> &) { render(); });
    m_dashboard =
        container.listen(this, teamDashboardProvider(teamId), [this](const AsyncValue<TeamDashboard> &) { render(); });
    render();
}

QWidget *TeamDashboardTab::content() const
{
    // Null also while an error or loading face stands in place of an earlier body.
    return m_view->face() == ui::AsyncView::Face::Data ? m_view->currentView() : nullptr;
}

void TeamDashboardTab::render()
{
    const AsyncValue<TeamDashboard> dashboard = m_dashboard.read();
    // The value is tested first, so a state that carries both a value and an error still shows the
    // body.
    if (dashboard.hasValue()) {
        const AsyncValue<Team> team = m_team.read();
        // The dashboard does not wait for the team: without it the body gets an empty member list,
        // and the team's arrival calls render() again, which builds a new body if the list then
        // differs.
        const QList<TeamMember> members = team.hasValue() ? team.value().members : QList<TeamMember>();
        // The body is built again only when what it shows changed: a reload that brings the
        // same figures keeps it.
        if (dashboard.value() != m_shownDashboard || members != m_shownMembers) {
            // The first dashboard gets here even without members, because `m_shownDashboard`
            // starts empty and an empty optional differs from any value.
            m_view->setDataView(new DashboardBody(dashboard.value(), members, m_teamId, m_images.get(), m_open));
            m_shownDashboard = dashboard.value();
            m_shownMembers = members;
        }
        // Called even when nothing was rebuilt, since the same figures may follow a loading or
        // error state and their body must come back.
        m_view->showData();
    } else if (dashboard.hasError()) {
        m_view->showError(dashboard.error());
    } else {
        m_view->showLoading();
    }
}

void TeamDashboardTab::refresh()
{
    m_container.invalidate(teamDashboardProvider(m_teamId));
    m_container.invalidate(teamDetailProvider(m_teamId));
}

void TeamDashboardTab::retry()
{
    // The team is left alone: the loading and error faces depend on the dashboard only.
    m_container.invalidate(teamDashboardProvider(m_teamId));
}

} // namespace kelza
