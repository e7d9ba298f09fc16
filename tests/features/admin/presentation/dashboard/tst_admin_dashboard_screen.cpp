#include "core/constants/app_theme.h"
#include "features/admin/presentation/dashboard/admin_dashboard_screen.h"
#include "features/admin/presentation/dashboard/dashboard_body.h"
#include "features/admin/presentation/dashboard/dashboard_card.h"
#include "platform/routing/screen_route.h"
#include "platform/ui/async_view.h"
#include "platform/ui/data_table.h"
#include "platform/ui/material_icon.h"
#include "platform/ui/pressable_row.h"
#include "platform/ui/refresh_action.h"
#include "platform/ui/skeleton_box.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/scaled_down_label.h"
#include "shared/widgets/stat_tile.h"
#include "shared/widgets/status_badge.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/theme_width_rows.h"
#include "support/widget_queries.h"

#include <QDateTime>
#include <QDir>
#include <QLabel>
#include <QPointer>
#include <QTableView>
#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kDashboardPath = QStringLiteral("/api/admin/dashboard");

const char *const kFullDashboard = R"({
  "counts": {"users": 45678, "teams": 17, "fields": 13, "competitions": 6, "matches": 23, "matches_played": 9,
             "activities": 8, "goals": 40, "matches_today": 0, "new_users_this_month": 0},
  "results_by_month": [{"month": "2026-11", "home_wins": 2, "draws": 1, "away_wins": 0, "goals": 7, "matches": 3}],
  "matches_by_week": [{"week": 49, "matches": 2}],
  "matches_played_this_month": 2,
  "managers": [{"id": 1, "nom": "Kouamé", "prenoms": "Ruth", "genre": "Féminin", "date_de_naissance": "1985-11-30T00:00:00Z",
                "telephone": "+2250700000004", "poste": "Trésorier", "equipe": "ES Plateau", "depuis": "2026-12-10T10:00:00Z"},
               {"id": 2, "nom": "Bléhoué", "prenoms": "Djénéba", "genre": "", "date_de_naissance": "1972",
                "poste": "Présidente"}],
  "recent_events": [{"id": 41, "home": "AS Lagune", "away": "FC Plateau", "date": "2026-12-06 15:30:00"},
                    {"id": 42, "away": "FC Plateau", "date": "demain"}],
  "activities": {"finished": 3, "in_progress": 1,
                 "items": [{"id": 3, "titre": "Assemblée générale", "lieu": "Maison des sports", "date": "2026-12-14", "heure": "17:45:00"},
                           {"id": 4, "titre": "Formation des arbitres", "lieu": "", "date": "2026-12-21", "heure": "9h30"}]},
  "tasks": [{"id": 1, "tache": "Gonfler les ballons", "statut": 2, "created_at": "2026-12-17T08:00:00Z",
             "nom_dest": "Koné", "prenoms_dest": "Awa"},
            {"id": 2, "tache": "Préparer les chasubles", "statut": -1},
            {"id": 3, "tache": "Vérifier les licences", "statut": 7}],
  "subscriptions_by_plan": [{"id": 1, "nom": "Club", "prix": 15000, "count": 3, "montant": 45000}],
  "performance_by_month": [{"month": "2026-11", "avg": 62.5}],
  "top_performers": [{"id": 11, "nom": "Koné", "prenoms": "Awa", "moyenne": 72.5, "age": 25},
                     {"id": 12, "nom": "Bamba", "prenoms": "Moussa", "moyenne": 72.4}]
})";

const char *const kEmptyDashboard = R"({"counts": {}})";

QList<ScreenRoute> dashboardRoutes()
{
    QList<ScreenRoute> routes{screenRoute<AdminDashboardScreen>(QStringLiteral("/admin"))};
    routes +=
        labelRoutes({QStringLiteral("/admin/teams"), QStringLiteral("/admin/users"), QStringLiteral("/calendar"),
                     QStringLiteral("/activities"), QStringLiteral("/activities/:id"), QStringLiteral("/matches/:id")});
    return routes;
}

QStringList shownTexts(const QWidget *root)
{
    QStringList texts;
    for (const QLabel *label : root->findChildren<QLabel *>())
        if (label->isVisibleTo(root))
            texts.append(label->text());
    return texts;
}

template<typename W = QWidget>
W *named(const QWidget *root, const char *name)
{
    return root->findChild<W *>(QString::fromLatin1(name));
}

QRect placeIn(const QWidget *widget, const QWidget *root)
{
    return QRect(widget->mapTo(root, QPoint(0, 0)), widget->size());
}

} // namespace

class TestAdminDashboardScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }
    void init() { ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate); }

    void layoutByWindowWidth_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("wide");
        QTest::addColumn<int>("tilesPerRow");
        QTest::newRow("1300") << 1300 << true << 6;
        QTest::newRow("1000: two columns") << 1000 << true << 6;
        QTest::newRow("999: one column") << 999 << false << 3;
        QTest::newRow("560") << 560 << false << 3;
        QTest::newRow("559") << 559 << false << 2;
    }

    void layoutByWindowWidth()
    {
        QFETCH(int, width);
        QFETCH(bool, wide);
        QFETCH(int, tilesPerRow);
        ScreenFixture f;
        f.signIn(administrator);
        f.server.setRoute("GET", kDashboardPath, ScriptedResponse::json(200, kFullDashboard));
        f.start(dashboardRoutes(), QStringLiteral("/admin"), {}, width);
        // The placeholder's tiles stand in the rows the count strip will take.
        auto *screen = f.page<AdminDashboardScreen>();
        QVERIFY(screen);
        QCOMPARE(screen->view()->face(), ui::AsyncView::Face::Loading);
        const QWidget *skeletonTiles = named(screen->view()->currentView(), "skeletonTiles");
        QVERIFY(skeletonTiles);
        QList<int> placeholderRows;
        for (const ui::SkeletonBox *box : skeletonTiles->findChildren<ui::SkeletonBox *>())
            placeholderRows.append(box->y());
        QCOMPARE(placeholderRows.size(), 6);
        QCOMPARE(placeholderRows.count(placeholderRows.first()), tilesPerRow);

        QTRY_VERIFY(screen->body());
        DashboardBody *body = screen->body();
        QTRY_COMPARE(body->isWide(), wide);
        QCOMPARE(body->kpiColumns(), tilesPerRow);

        QStringList order;
        for (const DashboardCard *card : body->cardsInOrder())
            order.append(card->objectName());
        const QStringList wideOrder{"resultsCard", "goalsCard", "managersCard", "eventsCard",      "activitiesCard",
                                    "summaryCard", "tasksCard", "plansCard",    "performanceCard", "topPerformersCard"};
        const QStringList narrowOrder{"summaryCard",     "resultsCard",      "goalsCard", "managersCard",
                                      "eventsCard",      "activitiesCard",   "tasksCard", "plansCard",
                                      "performanceCard", "topPerformersCard"};
        QCOMPARE(order, wide ? wideOrder : narrowOrder);

        const QRect results = placeIn(named(body, "resultsCard"), body);
        const QRect summary = placeIn(named(body, "summaryCard"), body);
        const QRect events = placeIn(named(body, "eventsCard"), body);
        const QRect activities = placeIn(named(body, "activitiesCard"), body);
        if (wide) {
            QCOMPARE(summary.top(), results.top());
            QVERIFY(results.right() < summary.left());
            QVERIFY(qAbs(results.width() - 2 * summary.width()) <= 20);
            QCOMPARE(events.top(), activities.top());
            QVERIFY(events.right() < activities.left());
            QVERIFY(named(body, "managersTable"));
        } else {
            QVERIFY(summary.bottom() < results.top());
            QVERIFY(events.bottom() < activities.top());
            QCOMPARE(events.width(), results.width());
            QVERIFY(named(body, "managerTiles"));
        }
        QList<int> rows;
        for (const StatTile *tile : body->findChildren<StatTile *>())
            rows.append(placeIn(tile, body).top());
        QCOMPARE(rows.count(rows.first()), tilesPerRow);
        // At least 150 high, one height per row: a narrow tile's label and hint take two lines.
        const QList<StatTile *> tiles = body->findChildren<StatTile *>();
        for (const StatTile *tile : tiles) {
            QVERIFY(tile->height() >= 150);
            for (const StatTile *other : tiles)
                if (other->y() == tile->y())
                    QCOMPARE(other->height(), tile->height());
            for (const QLabel *text : tile->findChildren<QLabel *>())
                QVERIFY(!text->isVisible() || placeIn(text, tile).bottom() < tile->height());
        }
    }

    void aLegendStandsBesideFrom520OfInnerWidth_data()
    {
        QTest::addColumn<int>("innerWidth");
        QTest::addColumn<bool>("beside");
        QTest::newRow("520") << 520 << true;
        QTest::newRow("519") << 519 << false;
    }

    void aLegendStandsBesideFrom520OfInnerWidth()
    {
        QFETCH(int, innerWidth);
        QFETCH(bool, beside);
        auto *legend =
            new DashboardLegend({{QStringLiteral("Buts"), ui::ColorRole::status(&ui::StatusColors::accent)}});
        DashboardCard card({.title = QStringLiteral("Statistiques des matchs"),
                            .subtitle = QStringLiteral("Buts marqués par mois"),
                            .trailing = legend,
                            .body = new QWidget});
        card.resize(innerWidth + 40, 300);
        card.show();
        QVERIFY(QTest::qWaitForWindowExposed(&card));
        QCOMPARE(card.trailingBeside(), beside);
        const QRect title = placeIn(named(&card, "cardTitle"), &card);
        const QRect trailing = placeIn(legend, &card);
        if (beside) {
            QCOMPARE(trailing.top(), title.top());
            QVERIFY(trailing.left() > title.left());
        } else {
            QCOMPARE(trailing.left(), title.left());
            QVERIFY(trailing.top() > placeIn(named(&card, "cardSubtitle"), &card).bottom());
        }
    }

    void tilesShowTheCountsAndOpenTheirPages()
    {
        ScreenFixture f;
        f.signIn(administrator);
        f.server.setRoute("GET", kDashboardPath, ScriptedResponse::json(200, kFullDashboard));
        f.start(dashboardRoutes(), QStringLiteral("/admin"), {}, 1300);
        QTRY_VERIFY(f.page<AdminDashboardScreen>() && f.page<AdminDashboardScreen>()->body());
        DashboardBody *body = f.page<AdminDashboardScreen>()->body();
        QStringList values;
        for (const StatTile *tile : body->findChildren<StatTile *>())
            values.append(tile->valueLabel()->text());
        QCOMPARE(values, (QStringList{"6", "17", "13", "45678", "23", "8"}));
        const QStringList texts = shownTexts(body);
        for (const char *text :
             {"+0 ce mois-ci", "9 joués · 0 aujourd'hui", "Tableau de bord", "Vue d'ensemble de la plateforme."})
            QVERIFY2(texts.contains(QString::fromUtf8(text)), text);

        QList<StatTile *> tiles = body->findChildren<StatTile *>();
        QCOMPARE(tiles.size(), 6);
        QCOMPARE(tiles.at(1)->cursor().shape(), Qt::PointingHandCursor);
        QTest::mouseClick(tiles.at(1), Qt::LeftButton);
        QTRY_COMPARE(f.router->location(), QStringLiteral("/admin/teams"));
        QVERIFY(f.router->pop());
        QTRY_VERIFY(f.page<AdminDashboardScreen>());
        QCOMPARE(f.page<AdminDashboardScreen>()->body(), body);
        QCOMPARE(f.server.requestsTo(kDashboardPath).size(), 1);
    }

    void tapsOpenTheirPages_data()
    {
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("location");
        QTest::newRow("an event") << "eventRow"
                                  << "/matches/41";
        QTest::newRow("an activity") << "activityRow"
                                     << "/activities/3";
        QTest::newRow("Voir tout") << "Voir tout"
                                   << "/calendar";
        QTest::newRow("Afficher tout") << "Afficher tout"
                                       << "/activities";
        QTest::newRow("the matches tile") << "Matchs"
                                          << "/calendar";
        QTest::newRow("the activities tile") << "Activités"
                                             << "/activities";
    }

    void tapsOpenTheirPages()
    {
        QFETCH(QString, target);
        QFETCH(QString, location);
        ScreenFixture f;
        f.signIn(administrator);
        f.server.setRoute("GET", kDashboardPath, ScriptedResponse::json(200, kFullDashboard));
        f.start(dashboardRoutes(), QStringLiteral("/admin"), {}, 1300);
        QTRY_VERIFY(f.page<AdminDashboardScreen>() && f.page<AdminDashboardScreen>()->body());
        DashboardBody *body = f.page<AdminDashboardScreen>()->body();
        QWidget *pressed = body->findChild<QWidget *>(target);
        if (!pressed)
            pressed = buttonReading(*body, target);
        for (StatTile *tile : body->findChildren<StatTile *>())
            if (!pressed && shownTexts(tile).contains(target))
                pressed = tile;
        QVERIFY(pressed);
        QTest::mouseClick(pressed, Qt::LeftButton, {}, QPoint(4, pressed->height() / 2));
        QTRY_COMPARE(f.router->location(), location);
    }

    void listCardsShowTheirRecords()
    {
        ScreenFixture f;
        f.signIn(administrator);
        f.server.setRoute("GET", kDashboardPath, ScriptedResponse::json(200, kFullDashboard));
        f.start(dashboardRoutes(), QStringLiteral("/admin"), {}, 800);
        QTRY_VERIFY(f.page<AdminDashboardScreen>() && f.page<AdminDashboardScreen>()->body());
        DashboardBody *body = f.page<AdminDashboardScreen>()->body();

        const QStringList events = shownTexts(named(body, "eventsCard"));
        QVERIFY(events.contains("dimanche 6 décembre 2026"));
        QVERIFY(events.contains("—")); // no home team, then an unreadable date
        QCOMPARE(events.count("—"), 2);

        const QStringList activities = shownTexts(named(body, "activitiesCard"));
        QVERIFY(activities.contains("3 terminée(s), 1 en cours"));
        QVERIFY(activities.contains("Lieu : Maison des sports"));
        QVERIFY(activities.contains("Le lundi 14 décembre 2026 à 17:45"));
        QVERIFY(activities.contains("Le lundi 21 décembre 2026"));
        QCOMPARE(named(body, "activitiesCard")->findChildren<QLabel *>("activityPlace").size(), 1);

        const QList<QWidget *> tasks = named(body, "tasksCard")->findChildren<QWidget *>("taskRow");
        QCOMPARE(tasks.size(), 3);
        const auto icon = [](QWidget *row) { return row->findChild<ui::GlyphIcon *>("taskIcon")->name(); };
        const auto status = [](QWidget *row) { return row->findChild<StatusBadge *>("statusBadge")->label(); };
        const auto struck = [](QWidget *row) { return row->findChild<QLabel *>("taskText")->font().strikeOut(); };
        QCOMPARE(icon(tasks.at(0)), "check_circle");
        QCOMPARE(status(tasks.at(0)), "Effectuée");
        QVERIFY(struck(tasks.at(0)));
        QCOMPARE(tasks.at(0)->findChild<StatusBadge *>("recipientBadge")->label(), "À Koné Awa");
        QCOMPARE(status(tasks.at(1)), "En attente");
        QCOMPARE(status(tasks.at(2)), "Annulée");
        for (QWidget *row : {tasks.at(1), tasks.at(2)}) {
            QCOMPARE(icon(row), "radio_button_unchecked");
            QVERIFY(!struck(row));
            QVERIFY(!row->findChild<StatusBadge *>("recipientBadge"));
        }

        const QStringList performers = shownTexts(named(body, "topPerformersCard"));
        for (const char *text : {"1", "2", "Koné Awa", "73/100", "72/100", "25 ans"})
            QVERIFY2(performers.contains(QString::fromUtf8(text)), text);
        QCOMPARE(named(body, "topPerformersCard")->findChildren<QLabel *>("performerAge").size(), 1);

        // Narrow: the managers as tiles; an empty genre stays empty, a missing telephone is a dash.
        const QStringList contacts = [&] {
            QStringList list;
            for (const QLabel *label : named(body, "managersCard")->findChildren<QLabel *>("managerContact"))
                list.append(label->text());
            return list;
        }();
        QCOMPARE(contacts, (QStringList{"Féminin · +2250700000004", " · —"}));
    }

    // Two long team names wrap inside their row, which grows with them: both names and the
    // "VS" show whole, the date under them, at the width of a wide window.
    void anEventRowTakesTheHeightOfItsTeams()
    {
        ScreenFixture f;
        f.signIn(administrator);
        f.server.setRoute("GET", kDashboardPath, ScriptedResponse::json(200, R"({"counts": {},
            "recent_events": [{"id": 41, "home": "Association Sportive de Treichville",
                               "away": "Union Sportive de Grand-Bassam", "date": "2026-12-06"}]})"));
        f.start(dashboardRoutes(), QStringLiteral("/admin"), {}, 1300);
        QTRY_VERIFY(f.page<AdminDashboardScreen>() && f.page<AdminDashboardScreen>()->body());
        DashboardBody *body = f.page<AdminDashboardScreen>()->body();
        QVERIFY(body->isWide());
        auto *card = named(body, "eventsCard");
        const QList<ui::PressableRow *> rows = card->findChildren<ui::PressableRow *>("eventRow");
        QCOMPARE(rows.size(), 1);
        ui::PressableRow *row = rows.first();
        const auto shownIn = [row](const QString &text) -> QRect {
            for (const QLabel *label : row->findChildren<QLabel *>())
                if (label->text() == text && label->isVisibleTo(row))
                    return placeIn(label, row);
            return {};
        };
        // Once laid out: the names do not fit on one line, the away team goes under the home
        // team, the date under both, all inside the row, and the row inside the card.
        const auto grownWithItsTeams = [&] {
            const QRect home = shownIn("Association Sportive de Treichville");
            const QRect away = shownIn("Union Sportive de Grand-Bassam");
            const QRect versus = placeIn(row->findChild<StatusBadge *>(), row);
            const QRect date = placeIn(row->findChild<QLabel *>("eventDate"), row);
            const QRect inside = row->rect();
            return !home.isEmpty() && !away.isEmpty() && away.top() > home.bottom() && date.top() > away.bottom() &&
                inside.contains(home) && inside.contains(away) && inside.contains(versus) && inside.contains(date) &&
                placeIn(row, card).bottom() < card->height();
        };
        QTRY_VERIFY(grownWithItsTeams());
    }

    void managersAsATable()
    {
        ScreenFixture f;
        f.signIn(administrator);
        f.server.setRoute("GET", kDashboardPath, ScriptedResponse::json(200, kFullDashboard));
        f.start(dashboardRoutes(), QStringLiteral("/admin"), {}, 1300);
        QTRY_VERIFY(f.page<AdminDashboardScreen>() && f.page<AdminDashboardScreen>()->body());
        auto *table = named<ui::DataTable>(f.page<AdminDashboardScreen>()->body(), "managersTable");
        QVERIFY(table);
        QCOMPARE(table->model()->rowCount(), 2);
        QCOMPARE(table->model()->headerData(0, Qt::Horizontal, Qt::DisplayRole).toString(), "UTILISATEUR");
        QCOMPARE(table->model()->headerData(3, Qt::Horizontal, Qt::DisplayRole).toString(), "DEPUIS");
        QCOMPARE(table->shownText(0, 2), "+2250700000004");
        QCOMPARE(table->shownText(1, 2), "—");
        QCOMPARE(table->shownText(1, 0), "Bléhoué Djénéba");
    }

    void shortTextsShowWhole_data()
    {
        // The page's width in a window of 800 or 1300 px, beside the app's sidebar.
        QTest::addColumn<int>("width");
        QTest::newRow("800") << 800 - AppBreakpoints::sidebarNarrowWidth;
        QTest::newRow("1300") << 1300 - AppBreakpoints::sidebarExtendedWidth;
    }

    // The widest elapsed time a manager's badge reads, and the plans of the demo platform: none
    // of these short texts is cut, in the table nor in the tiles.
    void shortTextsShowWhole()
    {
        QFETCH(int, width);
        QString dashboard = QString::fromUtf8(kFullDashboard);
        const QString since = QDateTime::currentDateTimeUtc().addDays(-340).toString(Qt::ISODate);
        dashboard.replace(QStringLiteral("2026-12-10T10:00:00Z"), since);
        dashboard.replace(QStringLiteral(R"([{"id": 1, "nom": "Club", "prix": 15000, "count": 3, "montant": 45000}])"),
                          QStringLiteral(R"([{"id": 1, "nom": "Découverte", "count": 4, "montant": 0},
                               {"id": 2, "nom": "Club", "count": 3, "montant": 45000},
                               {"id": 3, "nom": "Club Plus", "count": 2, "montant": 55001},
                               {"id": 5, "nom": "Ligue", "count": 1, "montant": 120000},
                               {"id": 6, "nom": "Saison 2025", "count": 2, "montant": 20000}])"));
        ScreenFixture f;
        f.signIn(administrator);
        f.server.setRoute("GET", kDashboardPath, ScriptedResponse::json(200, dashboard.toUtf8()));
        f.start(dashboardRoutes(), QStringLiteral("/admin"), {}, width);
        QTRY_VERIFY(f.page<AdminDashboardScreen>() && f.page<AdminDashboardScreen>()->body());
        DashboardBody *body = f.page<AdminDashboardScreen>()->body();
        QCoreApplication::processEvents();

        const QString elapsed = QStringLiteral("Il y a 11 mois");
        if (auto *table = named<ui::DataTable>(body, "managersTable")) {
            QCOMPARE(table->shownText(0, 3), elapsed);
            QVERIFY(table->view()->columnWidth(3) >= ui::DataTable::badgeColumnWidth({elapsed}, false));
            QVERIFY(table->headingFits(3));
        } else {
            auto *badge = named(body, "sinceBadge");
            QVERIFY(badge);
            QVERIFY(badge->width() >= badge->sizeHint().width());
        }
        QStringList names;
        for (const QLabel *name : body->findChildren<QLabel *>(QStringLiteral("planName"))) {
            names.append(name->text());
            QVERIFY2(name->contentsRect().width() >= name->fontMetrics().horizontalAdvance(name->text()),
                     qPrintable(name->text()));
        }
        QCOMPARE(names, QStringList({"Découverte", "Club", "Club Plus", "Ligue", "Saison 2025"}));
        for (const QLabel *label : body->findChildren<QLabel *>(QStringLiteral("legendLabel")))
            QVERIFY2(label->contentsRect().width() >= label->fontMetrics().horizontalAdvance(label->text()),
                     qPrintable(label->text()));
    }

    void everyEmptyText()
    {
        ScreenFixture f;
        f.signIn(administrator);
        f.server.setRoute("GET", kDashboardPath, ScriptedResponse::json(200, kEmptyDashboard));
        f.start(dashboardRoutes(), QStringLiteral("/admin"), {}, 1300);
        QTRY_VERIFY(f.page<AdminDashboardScreen>() && f.page<AdminDashboardScreen>()->body());
        const QStringList texts = shownTexts(f.page<AdminDashboardScreen>()->body());
        for (const char *text :
             {"Aucun responsable.", "Aucun événement.", "Aucune activité.", "Aucune tâche.", "Aucune donnée.",
              "0 terminée(s), 0 en cours", "+0 ce mois-ci", "0 joués · 0 aujourd'hui"})
            QVERIFY2(texts.contains(QString::fromUtf8(text)), text);
    }

    void refreshKeepsTheViewThenReplacesIt()
    {
        ScreenFixture f;
        f.signIn(administrator);
        f.server.setRouteSequence("GET", kDashboardPath,
                                  {ScriptedResponse::json(200, kFullDashboard),
                                   ScriptedResponse::json(200, kEmptyDashboard),
                                   ScriptedResponse::json(500, R"({"message": "Serveur en panne."})"),
                                   ScriptedResponse::json(200, kFullDashboard)});
        f.start(dashboardRoutes(), QStringLiteral("/admin"), {}, 1300);
        auto *screen = f.page<AdminDashboardScreen>();
        QVERIFY(screen);
        QCOMPARE(screen->view()->face(), ui::AsyncView::Face::Loading);
        QVERIFY(!screen->isRefreshing());
        // The placeholder has the page's shapes: the title, six count tiles in the strip's
        // columns, two cards across.
        QList<QSize> shapes;
        for (const ui::SkeletonBox *box : screen->view()->currentView()->findChildren<ui::SkeletonBox *>())
            shapes.append(
                QSize(box->maximumWidth() == QWIDGETSIZE_MAX ? -1 : box->maximumWidth(), box->minimumHeight()));
        QCOMPARE(
            shapes,
            (QList<QSize>{
                {260, 40}, {-1, 130}, {-1, 130}, {-1, 130}, {-1, 130}, {-1, 130}, {-1, 130}, {-1, 300}, {-1, 260}}));
        QTRY_COMPARE(screen->view()->face(), ui::AsyncView::Face::Data);
        const DashboardBody *first = screen->body();

        // A refresh keeps the dashboard, with its progress line, until the new one replaces it.
        screen->refreshAction()->trigger();
        QTRY_VERIFY(screen->isRefreshing());
        QCOMPARE(screen->view()->face(), ui::AsyncView::Face::Data);
        QCOMPARE(screen->body(), first);
        QTRY_VERIFY(shownTexts(screen->body()).contains("Aucune tâche."));
        QVERIFY(!screen->isRefreshing());

        // A failed refresh puts the error panel in place of the dashboard.
        screen->refreshAction()->trigger();
        QTRY_COMPARE(screen->view()->face(), ui::AsyncView::Face::Error);
        QVERIFY(!screen->isRefreshing());
        QCOMPARE(screen->view()->currentView()->height(), 380);
        QVERIFY(shownTexts(screen->view()->currentView()).contains("Serveur en panne."));

        // The retry keeps the panel until the answer.
        QAbstractButton *retry = buttonReading(*screen->view()->currentView(), "Réessayer");
        QVERIFY(retry);
        retry->click();
        QTRY_VERIFY(screen->isRefreshing());
        QCOMPARE(screen->view()->face(), ui::AsyncView::Face::Error);
        QTRY_COMPARE(screen->view()->face(), ui::AsyncView::Face::Data);
        QVERIFY(!screen->isRefreshing());
        QCOMPARE(f.server.requestsTo(kDashboardPath).size(), 4);
    }

    void refreshBuildsAgainOnlyWhatChanged_data()
    {
        QTest::addColumn<QString>("from");
        QTest::addColumn<QString>("to");
        QTest::addColumn<bool>("tilesKept");
        QTest::addColumn<QList<int>>("rebuilt"); // positions of the cards built again, wide order
        QTest::newRow("nothing changed") << QString() << QString() << true << QList<int>{};
        QTest::newRow("a count changed") << u"\"users\": 45678"_qs << u"\"users\": 45679"_qs << false << QList<int>{};
        QTest::newRow("a task renamed") << u"Gonfler les ballons"_qs << u"Ranger les ballons"_qs << true
                                        << QList<int>{6};
        QTest::newRow("a month's results changed")
            << u"\"home_wins\": 2"_qs << u"\"home_wins\": 3"_qs << true << QList<int>{0, 1};
    }

    // Read again, the dashboard keeps its body, its count tiles unless a count changed, and
    // every card whose data did not change.
    void refreshBuildsAgainOnlyWhatChanged()
    {
        QFETCH(QString, from);
        QFETCH(QString, to);
        QFETCH(bool, tilesKept);
        QFETCH(QList<int>, rebuilt);
        const QByteArray reread = QString::fromUtf8(kFullDashboard).replace(from, to).toUtf8();
        ScreenFixture f;
        f.signIn(administrator);
        f.server.setRouteSequence("GET", kDashboardPath,
                                  {ScriptedResponse::json(200, kFullDashboard), ScriptedResponse::json(200, reread)});
        f.start(dashboardRoutes(), QStringLiteral("/admin"), {}, 1300);
        auto *screen = f.page<AdminDashboardScreen>();
        QVERIFY(screen);
        QTRY_COMPARE(screen->view()->face(), ui::AsyncView::Face::Data);
        const QPointer<DashboardBody> body = screen->body();
        QVERIFY(body->isWide());
        const QPointer<QWidget> tiles = named(body, "kpiStrip");
        QList<QPointer<DashboardCard>> cards;
        for (DashboardCard *card : body->cardsInOrder())
            cards.append(card);

        screen->refreshAction()->trigger();
        QTRY_COMPARE(f.server.requestsTo(kDashboardPath).size(), 2);
        QTRY_VERIFY(!screen->isRefreshing());
        QCOMPARE(screen->body(), body.data());
        QCOMPARE(named(body, "kpiStrip") == tiles, tilesKept);
        QCOMPARE(body->findChildren<QWidget *>(u"kpiStrip"_qs).size(), 1);
        const QList<DashboardCard *> now = body->cardsInOrder();
        for (int i = 0; i < now.size(); ++i) {
            QCOMPARE(now.at(i) == cards.at(i), !rebuilt.contains(i));
            QVERIFY(now.at(i)->isVisible());
        }
        if (!rebuilt.isEmpty())
            QTRY_COMPARE(body->findChildren<DashboardCard *>().size(), now.size());
    }

    void rendersInBothThemes_data() { addThemeWidthRows(); }

    void rendersInBothThemes()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        for (const char *variant : {"full", "empty"}) {
            ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                        ui::ThemeManager::Transition::Immediate);
            ScreenFixture f;
            f.signIn(administrator);
            f.server.setRoute(
                "GET", kDashboardPath,
                ScriptedResponse::json(200, qstrcmp(variant, "full") == 0 ? kFullDashboard : kEmptyDashboard));
            f.start(dashboardRoutes(), QStringLiteral("/admin"), {}, width);
            QTRY_VERIFY(f.page<AdminDashboardScreen>() && f.page<AdminDashboardScreen>()->body());
            DashboardBody *body = f.page<AdminDashboardScreen>()->body();
            QCoreApplication::processEvents();
            // Nothing wider than the page.
            for (const DashboardCard *card : body->cardsInOrder())
                QVERIFY(placeIn(card, body).right() <= body->width());
            if (const QString folder = qEnvironmentVariable("KELZA_SHOTS_DIR"); !folder.isEmpty()) {
                // The charts draw once their opening animation is over.
                QTest::qWait(600);
                body->resize(body->width(), body->sizeHint().height());
                body->grab().save(QDir(folder).filePath(QStringLiteral("admin-dashboard-%1-%2-%3.png")
                                                            .arg(QLatin1String(variant), dark ? "dark" : "light")
                                                            .arg(width)));
            }
        }
    }
};

KELZA_TEST_MAIN(TestAdminDashboardScreen)
#include "tst_admin_dashboard_screen.moc"
