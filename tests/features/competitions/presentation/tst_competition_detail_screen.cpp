#include "competition_records.h"

#include "core/constants/app_theme.h"
#include "core/database/app_database.h"
#include "core/database/app_database_provider.h"
#include "features/competitions/application/competitions_providers.h"
#include "features/competitions/presentation/create_competition_screen.h"
#include "features/competitions/presentation/detail/competition_detail_screen.h"
#include "features/competitions/presentation/detail/competition_matches_tab.h"
#include "features/competitions/presentation/detail/competition_participants_tab.h"
#include "features/competitions/presentation/detail/team_registration_sheet.h"
#include "features/teams/application/teams_providers.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/data_table.h"
#include "platform/ui/label.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/progress_bar.h"
#include "platform/ui/record_list.h"
#include "platform/ui/sideways_scroll.h"
#include "platform/ui/text_field.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/tokens.h"
#include "shared/widgets/app_cover.h"
#include "shared/widgets/filter_chips.h"
#include "shared/widgets/follow_button.h"
#include "shared/widgets/ranking_table.h"
#include "shared/widgets/scaled_down_label.h"
#include "shared/widgets/standings_table.h"
#include "shared/widgets/stat_tile.h"
#include "support/leaderboard_queries.h"
#include "support/standings_queries.h"
#include "support/test_main.h"
#include "support/text_contrast.h"
#include "support/theme_width_rows.h"
#include "support/widget_queries.h"

#include <QDir>
#include <QMenu>
#include <QPointer>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

using namespace kelza;
using namespace kelza::test;

namespace {

const QString kCompetitionDetailOverview = QStringLiteral("/api/competitions/5/overview");
const QString kCompetition = QStringLiteral("/api/competitions/5");
const QString kRegister = QStringLiteral("/api/competitions/5/register");
const QString kFollowStatus = QStringLiteral("/api/follow/status");
const QString kFollow = QStringLiteral("/api/follow");

const Account owner{2, 3, false};
const Account visitor{7, 1, false};

QByteArray people(int count)
{
    QByteArray list;
    for (int index = 1; index <= count; ++index) {
        if (!list.isEmpty())
            list += ",";
        list += R"({"id": )" + QByteArray::number(100 + index) + R"(, "nom": "Nom)" + QByteArray::number(index) +
            R"(", "prenoms": "Prénom)" + QByteArray::number(index) + R"(", "avatar": null})";
    }
    return "[" + list + "]";
}

struct OverviewSpec
{
    qint64 selection = 0;
    QByteArray progression = "45.5";
    int followers = 2;
    QByteArray terrains = R"([{"id": 4, "nom_terrain": "Stade Municipal", "lieu": "Cocody"},)"
                          R"( {"id": 6, "nom_terrain": "Parc des Sports", "lieu": "Yopougon"}])";
    QByteArray classement = R"([{"id": 10, "nom": "FC Lions", "points": 9}, {"id": 20, "nom": "AS Aigles"}])";
    QByteArray owner = R"({"id": 2, "nom": "Diallo", "prenoms": "Awa", "avatar": null})";
    QByteArray nom = "Coupe de la Lagune";
    QByteArray joueurs = "[]";
    QByteArray matchs = "[]";
    QByteArray participants = "[]";
};

// The overview of competition 5, organised by user 2.
QByteArray overviewJson(const OverviewSpec &spec = {})
{
    return R"({"competition": )" +
        competitionJson(5, QString::fromUtf8(spec.nom), 2,
                        R"("saison": "2025", "statut": 1, "categorie": "Senior", "genre": "Masculin",)"
                        R"( "date_debut": "2025-01-06", "heure_debut": "15:00:00", "description": "Le tournoi.",)"
                        R"( "selection": )" +
                            QByteArray::number(spec.selection) + R"(, "owner": )" + spec.owner) +
        R"(, "statistiques": {"equipes_participantes": 2, "nb_matchs": "8", "en_cours": 1, "termines": 3,)"
        R"( "futurs": 4, "buts": 17, "passes": 9, "CJ": 5, "CR": 1}, "progression": )" +
        spec.progression + R"(, "classement": )" + spec.classement + R"(, "terrains": )" + spec.terrains +
        R"(, "followers": )" + people(spec.followers) + R"(, "joueurs": )" + spec.joueurs + R"(, "matchs": )" +
        spec.matchs + R"(, "participants": )" + spec.participants + "}";
}

void useDetailTheme(bool dark)
{
    ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                ui::ThemeManager::Transition::Immediate);
}

struct CompetitionDetailPage
{
    ScreenFixture f;

    explicit CompetitionDetailPage(const Account &account, const OverviewSpec &spec = {}, const QString &under = {},
                                   int width = 900)
    {
        f.signIn(account);
        f.server.setRoute("GET", kCompetitionDetailOverview, ScriptedResponse::json(200, overviewJson(spec)));
        f.server.setRoute("GET", kFollowStatus, ScriptedResponse::json(200, R"({"following": false, "followers": 2})"));
        f.start(competitionScreensRoutes() + labelRoutes({QStringLiteral("/home")}), QStringLiteral("/competitions/5"),
                under, width);
    }

    CompetitionDetailScreen *screen() const { return f.page<CompetitionDetailScreen>(); }
    bool loaded() const
    {
        return screen() && !shown<QWidget>(*screen(), QStringLiteral("competitionHeader")).isEmpty();
    }
    int overviewRequests() const { return int(f.server.requestsTo(kCompetitionDetailOverview).size()); }

    bool shows(const QString &name) const { return !shown<QWidget>(*screen(), name).isEmpty(); }

    QString text(const QString &name) const
    {
        const QList<QLabel *> labels = shown<QLabel>(*screen(), name);
        return labels.isEmpty() ? QStringLiteral("<none>") : labels.first()->text();
    }

    QString infoValue(const QString &label) const { return infoRowValue(*screen(), label); }

    void selectTab(int index) const
    {
        auto *chips = screen()->findChild<FilterChipBar *>(QStringLiteral("competitionTabs"));
        QVERIFY(chips);
        Q_EMIT chips->chipTapped(index);
    }

    void click(const QString &name) const
    {
        const QList<QAbstractButton *> buttons = shown<QAbstractButton>(*screen(), name);
        QVERIFY2(!buttons.isEmpty(), qPrintable(name));
        QTest::mouseClick(buttons.first(), Qt::LeftButton);
    }

    void chooseInMenu(const QString &action) const
    {
        QVERIFY(screen()->menuButton()->isVisible());
        QMenu *menu = screen()->menuButton()->menu();
        QVERIFY(menu);
        QAction *item = menu->findChild<QAction *>(action);
        QVERIFY(item);
        item->trigger();
    }

    QString snack() const { return snackText(screen()); }

    // How many teams the cache gives the page, once loaded; -1 before.
    qsizetype cachedTeams() const
    {
        const AsyncValue<QList<Team>> teams = f.container.read(teamsListProvider);
        return teams.hasValue() ? teams.value().size() : -1;
    }
};

QStringList labelTexts(const QWidget &root)
{
    QStringList texts;
    for (const QLabel *label : shown<QLabel>(root))
        texts.append(label->text());
    return texts;
}

// A competition with a match, two officials and two ranked players, for the reloads.
OverviewSpec fullOverviewSpec()
{
    OverviewSpec spec;
    spec.matchs = R"([{"id": 41, "id_utilisateur": 2, "id_equipe_domicile": 10, "id_equipe_exterieur": 20,)"
                  R"( "statut": 0, "date_debut": "2025-01-13T15:00:00", "home_team": {"id": 10, "nom": "FC Lions"},)"
                  R"( "away_team": {"id": 20, "nom": "AS Aigles"}}])";
    spec.participants = R"([{"id": 31, "nom": "Koné", "prenoms": "Ali", "poste": "Arbitre", "age": 41},)"
                        R"( {"id": 32, "nom": "Traoré", "prenoms": "Awa", "poste": "Commentatrice"}])";
    spec.joueurs = R"([{"player": {"nom": "Koné", "prenoms": "Issa"}, "team": {"nom": "FC Lions"}, "buts": 2,)"
                   R"( "passes": 1}, {"player": {"nom": "Traoré", "prenoms": "Moussa"}, "team": {"nom": "AS Aigles"},)"
                   R"( "buts": 1}])";
    return spec;
}

// The card of the participant in the "Participants" tab, or null.
QWidget *detailParticipantCard(const CompetitionDetailScreen &screen, qint64 id)
{
    auto *tab = screen.findChild<CompetitionParticipantsTab *>();
    return tab && tab->list()->cards() ? tab->list()->cards()->cardOf(id) : nullptr;
}

// A part of the page: "cover", "rankingTable", "participant <id>", or the widget of that name.
QWidget *detailPagePart(const CompetitionDetailScreen &screen, const QString &name)
{
    if (name == u"cover")
        return screen.findChild<AppCover *>();
    if (name == u"rankingTable")
        return screen.findChild<RankingTable *>();
    if (name.startsWith(u"participant "))
        return detailParticipantCard(screen, name.section(u' ', 1).toLongLong());
    return screen.findChild<QWidget *>(name);
}

// What the page shows of the part a reload changes.
QString detailReadOut(const CompetitionDetailScreen &screen, const QString &what)
{
    if (what == u"standing of AS Aigles") {
        auto *table = screen.findChild<StandingsTable *>();
        return table ? tableRow(*table->table(), 1).join(u'|') : QString();
    }
    if (what == u"ranking of Traoré") {
        auto *table = screen.findChild<ui::DataTable *>(QStringLiteral("rankingTable"));
        return table ? tableRow(*table, 1).join(u'|') : QString();
    }
    if (what == u"top scorer")
        return shownHighlight(*screen.tabView(), QStringLiteral("Meilleur butteur")).player;
    if (what == u"follower avatars")
        return QString::number(shown<QWidget>(screen, QStringLiteral("followerAvatar")).size());
    if (what.startsWith(u"participant ")) {
        const QWidget *card = detailPagePart(screen, what);
        QStringList texts;
        for (const QLabel *label : card ? shown<QLabel>(*card) : QList<QLabel *>())
            texts.append(label->text());
        return texts.join(u'|');
    }
    const QList<QLabel *> labels = shown<QLabel>(screen, what);
    return labels.isEmpty() ? QString() : labels.first()->text();
}

// Every widget of the page outside `parts` (and outside what they hold).
QList<QPointer<QWidget>> widgetsOutsideParts(const QWidget &page, const QList<QWidget *> &parts)
{
    QList<QPointer<QWidget>> kept;
    for (QWidget *widget : page.findChildren<QWidget *>()) {
        const bool inPart = std::any_of(parts.cbegin(), parts.cend(), [widget](const QWidget *part) {
            return part == widget || part->isAncestorOf(widget);
        });
        if (!inPart)
            kept.append(widget);
    }
    return kept;
}

ui::BottomSheet *shownSheet()
{
    for (QWidget *widget : QApplication::topLevelWidgets()) {
        for (auto *sheet : widget->findChildren<ui::BottomSheet *>())
            if (sheet->isVisible())
                return sheet;
    }
    return nullptr;
}

} // namespace

class TestCompetitionDetailScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    // Who gets the menu, the selection switch, the follow button and the team and venue
    // buttons: an administrator who does not organise gets the menu and nothing else of the
    // organiser's.
    void rights_data()
    {
        QTest::addColumn<Account>("account");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<bool>("organiser");
        QTest::addColumn<bool>("signedIn");
        QTest::newRow("organiser") << owner << true << true << true;
        QTest::newRow("administrator") << administrator << true << false << true;
        QTest::newRow("another user") << visitor << false << false << true;
        QTest::newRow("signed out") << nobody << false << false << false;
    }

    void rights()
    {
        QFETCH(Account, account);
        QFETCH(bool, menu);
        QFETCH(bool, organiser);
        QFETCH(bool, signedIn);
        CompetitionDetailPage page(account);
        QTRY_VERIFY(page.loaded());
        QCOMPARE(page.screen()->menuButton()->isVisible(), menu);
        QCOMPARE(page.shows(QStringLiteral("selectionToggle")), organiser);
        QCOMPARE(page.shows(QStringLiteral("addVenue")), organiser);
        QCOMPARE(!shown<FollowButton>(*page.screen()).isEmpty(), signedIn);
        page.selectTab(CompetitionDetailScreen::teams);
        QTRY_VERIFY(page.shows(QStringLiteral("teamsTab")));
        QCOMPARE(page.shows(QStringLiteral("registerTeam")), signedIn);
        QCOMPARE(page.shows(QStringLiteral("addTeam")), organiser);
    }

    // The title waits for the overview; then the cover, the facts and the statistics.
    void headerAndDescription()
    {
        CompetitionDetailPage page(visitor);
        QCOMPARE(page.screen()->title(), QStringLiteral("Compétition"));
        QTRY_VERIFY(page.loaded());
        QCOMPARE(page.screen()->title(), QStringLiteral("Coupe de la Lagune"));
        QCOMPARE(page.text(QStringLiteral("competitionSeason")), QStringLiteral("Saison 2025"));
        QCOMPARE(page.infoValue(QStringLiteral("Date de début")), QStringLiteral("lun. 6 janv. 2025"));
        QCOMPARE(page.infoValue(QStringLiteral("Heure de début")), QStringLiteral("15:00"));
        QCOMPARE(page.infoValue(QStringLiteral("Lieu")), QStringLiteral("Stade Municipal"));
        QCOMPARE(page.infoValue(QStringLiteral("Catégorie")), QStringLiteral("Senior"));
        QCOMPARE(page.infoValue(QStringLiteral("Organisateur")), QStringLiteral("Awa Diallo"));
        QCOMPARE(page.text(QStringLiteral("description")), QStringLiteral("Le tournoi."));
        QStringList values;
        for (StatTile *tile : shown<StatTile>(*page.screen()))
            values.append(tile->valueLabel()->text());
        QCOMPARE(values, (QStringList{"2", "8", "1", "3", "4", "17", "9", "5", "1"}));
        QCOMPARE(shown<QWidget>(*page.screen(), QStringLiteral("venueCard")).size(), 2);
        QVERIFY(!page.shows(QStringLiteral("noVenue")));
    }

    // The players' tab shows the overview's leaderboard, and follows its reload.
    void playersTab()
    {
        OverviewSpec spec;
        spec.joueurs = R"([{"player": {"nom": "Koné", "prenoms": "Issa"}, "team": {"nom": "FC Lions"}, "buts": 2}])";
        CompetitionDetailPage page(visitor, spec);
        QTRY_VERIFY(page.loaded());
        page.selectTab(CompetitionDetailScreen::players);
        QTRY_VERIFY(page.shows(QStringLiteral("playersTab")));
        QCOMPARE(shownHighlight(*page.screen()->tabView(), QStringLiteral("Meilleur butteur")).player,
                 QStringLiteral("Koné Issa"));

        spec.joueurs = "[]";
        page.f.server.setRoute("GET", kCompetitionDetailOverview, ScriptedResponse::json(200, overviewJson(spec)));
        page.f.container.invalidate(competitionOverviewProvider(5));
        QTRY_COMPARE(shownHighlight(*page.screen()->tabView(), QStringLiteral("Meilleur butteur")).player,
                     QStringLiteral("no card"));
        QVERIFY(page.shows(QStringLiteral("playersTab")));
    }

    // Without venues, "—" for the place and the empty card; without an organiser, no line.
    void withoutVenuesNorOrganiser()
    {
        OverviewSpec spec;
        spec.terrains = "[]";
        spec.owner = "null";
        CompetitionDetailPage page(visitor, spec);
        QTRY_VERIFY(page.loaded());
        QCOMPARE(page.infoValue(QStringLiteral("Lieu")), QStringLiteral("—"));
        QCOMPARE(page.infoValue(QStringLiteral("Organisateur")), QStringLiteral("<none>"));
        QCOMPARE(page.text(QStringLiteral("noVenue")), QStringLiteral("Aucun stade rattaché à cette compétition."));
    }

    void progression_data()
    {
        QTest::addColumn<QByteArray>("progression");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("filled");
        QTest::newRow("half") << QByteArray("45.5") << QStringLiteral("46%") << 455;
        QTest::newRow("above 100") << QByteArray("130") << QStringLiteral("130%") << 1000;
        QTest::newRow("below 0") << QByteArray("-12.5") << QStringLiteral("-13%") << 0;
        QTest::newRow("as text") << QByteArray("\"20\"") << QStringLiteral("20%") << 200;
    }

    void progression()
    {
        QFETCH(QByteArray, progression);
        QFETCH(QString, text);
        QFETCH(int, filled);
        OverviewSpec spec;
        spec.progression = progression;
        CompetitionDetailPage page(visitor, spec);
        QTRY_VERIFY(page.loaded());
        QWidget *facts = page.screen()->findChild<QWidget *>(QStringLiteral("factsCard"));
        QVERIFY(facts);
        QCOMPARE(facts->findChild<QLabel *>(QStringLiteral("progressPercent"))->text(), text);
        const auto *bar = facts->findChild<ui::ProgressBar *>(QStringLiteral("progressBar"));
        QCOMPARE(bar->value() * 1000 / bar->maximum(), filled);
    }

    void followers_data()
    {
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("avatars");
        QTest::addColumn<QString>("more");
        QTest::newRow("none") << 0 << 0 << QStringLiteral("Aucun abonné");
        QTest::newRow("five") << 5 << 5 << QStringLiteral("<none>");
        QTest::newRow("six") << 6 << 5 << QStringLiteral("+1");
        QTest::newRow("twelve") << 12 << 5 << QStringLiteral("+7");
    }

    void followers()
    {
        QFETCH(int, count);
        QFETCH(int, avatars);
        QFETCH(QString, more);
        OverviewSpec spec;
        spec.followers = count;
        CompetitionDetailPage page(visitor, spec);
        QTRY_VERIFY(page.loaded());
        const QList<QWidget *> shownAvatars = shown<QWidget>(*page.screen(), QStringLiteral("followerAvatar"));
        QCOMPARE(shownAvatars.size(), avatars);
        if (avatars > 0)
            QCOMPARE(shownAvatars.first()->toolTip(), QStringLiteral("Prénom1 Nom1"));
        QCOMPARE(page.text(QStringLiteral("moreFollowers")), more);
    }

    // Following changes the button and, the overview fetched again, the followers above it:
    // the card never shows the count of one answer under the avatars of another.
    void followingReloadsTheFollowers()
    {
        CompetitionDetailPage page(visitor);
        QTRY_VERIFY(page.loaded());
        QAbstractButton *follow = nullptr;
        QTRY_VERIFY((follow = buttonReading(*page.screen(), QStringLiteral("Suivre cette compétition"))));
        page.f.server.setRoute("POST", kFollow, ScriptedResponse::json(200, R"({"message": "ok"})"));
        page.f.server.setRoute("GET", kFollowStatus,
                               ScriptedResponse::json(200, R"({"following": true, "followers": 3})"));
        OverviewSpec followed;
        followed.followers = 3;
        page.f.server.setRoute("GET", kCompetitionDetailOverview, ScriptedResponse::json(200, overviewJson(followed)));
        QTest::mouseClick(follow, Qt::LeftButton);
        QTRY_VERIFY(buttonReading(*page.screen(), QStringLiteral("Ne plus suivre")));
        QCOMPARE(page.f.server.requestsTo(kFollow).size(), 1);
        QTRY_COMPARE(shown<QWidget>(*page.screen(), QStringLiteral("followerAvatar")).size(), 3);
        QCOMPARE(page.overviewRequests(), 2);
    }

    // The organiser opens the selection, then closes it: each answer reloads the overview,
    // which shows the switch the other way.
    void selectionSwitch()
    {
        CompetitionDetailPage page(owner);
        QTRY_VERIFY(page.loaded());
        QCOMPARE(buttonReading(*page.screen(), QStringLiteral("Ouvrir la sélection"))->objectName(),
                 QStringLiteral("selectionToggle"));
        page.f.server.setRoute("PUT", kCompetition, ScriptedResponse::json(200, R"({"message": "ok"})"));
        OverviewSpec open;
        open.selection = 1;
        page.f.server.setRoute("GET", kCompetitionDetailOverview, ScriptedResponse::json(200, overviewJson(open)));
        page.click(QStringLiteral("selectionToggle"));
        QTRY_VERIFY(buttonReading(*page.screen(), QStringLiteral("Fermer la sélection")));
        QCOMPARE(page.f.lastBody(kCompetition), boost::json::parse(R"({"selection": 1})"));
        QTRY_COMPARE(page.snack(), QStringLiteral("La sélection est ouverte."));

        page.f.server.setRoute("GET", kCompetitionDetailOverview, ScriptedResponse::json(200, overviewJson()));
        page.click(QStringLiteral("selectionToggle"));
        QTRY_VERIFY(buttonReading(*page.screen(), QStringLiteral("Ouvrir la sélection")));
        QCOMPARE(page.f.lastBody(kCompetition), boost::json::parse(R"({"selection": 0})"));
        QTRY_COMPARE(page.snack(), QStringLiteral("La sélection est fermée."));
        QCOMPARE(page.overviewRequests(), 3);
    }

    // A refused change shows the server's message in red and reloads nothing.
    void refusedChangeReloadsNothing()
    {
        CompetitionDetailPage page(owner);
        QTRY_VERIFY(page.loaded());
        page.f.server.setRoute("PUT", kCompetition,
                               ScriptedResponse::json(403, R"({"message": "Action non autorisée."})"));
        page.click(QStringLiteral("selectionToggle"));
        QTRY_COMPARE(page.snack(), QStringLiteral("Action non autorisée."));
        QCOMPARE(page.overviewRequests(), 1);
        QVERIFY(page.screen());
    }

    // While the overview reloads, the page keeps the last one and the tab chosen.
    void reloadKeepsOverviewAndTab()
    {
        CompetitionDetailPage page(visitor);
        QTRY_VERIFY(page.loaded());
        page.selectTab(CompetitionDetailScreen::teams);
        bool keptWhileLoading = false;
        page.f.server.setRequestObserver([&](const RecordedRequest &request) {
            if (request.path == kCompetitionDetailOverview)
                keptWhileLoading = page.loaded() && page.screen()->tabView()->objectName() == u"teamsTab"_qs;
        });
        OverviewSpec renamed;
        renamed.nom = "Coupe renommée";
        page.f.server.setRoute("GET", kCompetitionDetailOverview, ScriptedResponse::json(200, overviewJson(renamed)));
        QTest::keyClick(page.screen(), Qt::Key_F5);
        QTRY_COMPARE(page.screen()->title(), QStringLiteral("Coupe renommée"));
        QVERIFY(keptWhileLoading);
        QCOMPARE(page.screen()->selectedTab(), int(CompetitionDetailScreen::teams));
        QVERIFY(page.shows(QStringLiteral("teamsTab")));
        page.f.server.setRequestObserver({});
    }

    // "Modifier" opens the form on the loaded competition; closing it reloads the overview.
    void editReloadsWhenTheFormCloses()
    {
        CompetitionDetailPage page(owner);
        QTRY_VERIFY(page.loaded());
        page.chooseInMenu(QStringLiteral("edit"));
        CreateCompetitionScreen *form = nullptr;
        QTRY_VERIFY((form = page.f.page<CreateCompetitionScreen>()));
        QVERIFY(form->isEditing());
        QCOMPARE(form->nameField()->text(), QStringLiteral("Coupe de la Lagune"));
        QCOMPARE(page.overviewRequests(), 1);
        QVERIFY(Navigation(page.f.container).pop());
        QTRY_COMPARE(page.overviewRequests(), 2);
    }

    // The deletion asks first: dismissed, nothing is sent; refused, the message shows and the
    // page stays; sent or queued while the server cannot be reached, the page closes.
    void deletion_data()
    {
        QTest::addColumn<QString>("outcome");
        QTest::newRow("dismissed") << QStringLiteral("dismissed");
        QTest::newRow("refused") << QStringLiteral("refused");
        QTest::newRow("deleted") << QStringLiteral("deleted");
        QTest::newRow("offline") << QStringLiteral("offline");
    }

    void deletion()
    {
        QFETCH(QString, outcome);
        CompetitionDetailPage page(administrator, {}, QStringLiteral("/home"));
        QTRY_VERIFY(page.loaded());
        if (outcome == u"refused")
            page.f.server.setRoute("DELETE", kCompetition,
                                   ScriptedResponse::json(403, R"({"message": "Suppression refusée."})"));
        else if (outcome == u"deleted")
            page.f.server.setRoute("DELETE", kCompetition, ScriptedResponse::json(200, R"({"message": "ok"})"));
        else
            page.f.server.setRoute("DELETE", kCompetition, ScriptedResponse::dropped());
        page.chooseInMenu(QStringLiteral("delete"));
        ui::ModalDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = shownDialog<ui::ModalDialog>()));
        QVERIFY(labelTexts(*dialog).contains(u"« Coupe de la Lagune » sera définitivement supprimée."_qs));
        if (outcome == u"dismissed") {
            dialog->reject();
            QTRY_VERIFY(!shownDialog<ui::ModalDialog>());
            QTest::qWait(20);
            QVERIFY(page.f.server.requestsTo(kCompetition).isEmpty());
            QVERIFY(page.screen());
            return;
        }
        QTest::mouseClick(buttonReading(*dialog, QStringLiteral("Supprimer")), Qt::LeftButton);
        const auto db = page.f.container.read(appDatabaseProvider);
        if (outcome == u"refused") {
            QTRY_COMPARE(page.snack(), QStringLiteral("Suppression refusée."));
            QVERIFY(page.screen());
            QVERIFY(awaitTask(db->pendingOps()).isEmpty());
            return;
        }
        QTRY_COMPARE(page.f.router->location(), QStringLiteral("/home"));
        const QList<PendingOperation> queued = awaitTask(db->pendingOps());
        QCOMPARE(queued.size(), outcome == u"offline" ? 1 : 0);
        if (outcome == u"offline") {
            QCOMPARE(queued.first().method, QStringLiteral("DELETE"));
            QCOMPARE(queued.first().endpoint, QStringLiteral("/competitions/5"));
        }
    }

    // The standings of the teams tab open a team's selection.
    void standingsRowOpensTheSelection()
    {
        CompetitionDetailPage page(visitor);
        QTRY_VERIFY(page.loaded());
        page.selectTab(CompetitionDetailScreen::teams);
        StandingsTable *table = nullptr;
        QTRY_VERIFY((table = page.screen()->findChild<StandingsTable *>(QStringLiteral("standings"))));
        QTRY_VERIFY(table->isVisible());
        QCOMPARE(test::standingNames(*table).size(), 2);
        test::clickStanding(*table, 1);
        QTRY_COMPARE(page.f.router->location(), QStringLiteral("/competitions/5/teams/20/selection"));
    }

    // Without a team left to register, the red message and no sheet.
    void registrationWithoutCandidates_data()
    {
        QTest::addColumn<QByteArray>("team");
        QTest::newRow("no team") << QByteArray();
        QTest::newRow("another's team") << QByteArray(R"({"id": 30, "id_utilisateur": 9, "nom": "Autre"})");
        QTest::newRow("already registered") << QByteArray(R"({"id": 10, "id_utilisateur": 7, "nom": "FC Lions"})");
    }

    void registrationWithoutCandidates()
    {
        QFETCH(QByteArray, team);
        CompetitionDetailPage page(visitor);
        if (!team.isEmpty())
            page.f.cacheEntity(QStringLiteral("team"), team);
        QTRY_VERIFY(page.loaded());
        page.selectTab(CompetitionDetailScreen::teams);
        QTRY_COMPARE(page.cachedTeams(), team.isEmpty() ? 0 : 1);
        page.click(QStringLiteral("registerTeam"));
        QTRY_COMPARE(page.snack(), QStringLiteral("Aucune de vos équipes n'est disponible pour l'inscription."));
        QVERIFY(!shownSheet());
    }

    // The sheet lists the viewer's teams not registered yet; dismissed, nothing is sent;
    // a team chosen is registered, then the overview reloads and the confirmation shows.
    void registration()
    {
        CompetitionDetailPage page(visitor);
        page.f.cacheEntity(QStringLiteral("team"), R"({"id": 10, "id_utilisateur": 7, "nom": "FC Lions"})", 3);
        page.f.cacheEntity(QStringLiteral("team"), R"({"id": 31, "id_utilisateur": 7, "nom": "ASEC Junior"})", 2);
        page.f.cacheEntity(QStringLiteral("team"), R"({"id": 32, "id_utilisateur": 7, "nom": "Stella Club"})", 1);
        QTRY_VERIFY(page.loaded());
        page.selectTab(CompetitionDetailScreen::teams);
        QTRY_COMPARE(page.cachedTeams(), 3);
        page.click(QStringLiteral("registerTeam"));
        ui::BottomSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = shownSheet()));
        QStringList names;
        for (QAbstractButton *choice : shown<QAbstractButton>(*sheet, QStringLiteral("teamChoice")))
            names.append(choice->text());
        QCOMPARE(names, (QStringList{QStringLiteral("Stella Club"), QStringLiteral("ASEC Junior")}));
        QTest::keyClick(sheet, Qt::Key_Escape);
        QTRY_VERIFY(!shownSheet());
        QTest::qWait(20);
        QVERIFY(page.f.server.requestsTo(kRegister).isEmpty());

        page.f.server.setRoute("POST", kRegister, ScriptedResponse::json(200, R"({"message": "ok"})"));
        page.click(QStringLiteral("registerTeam"));
        QTRY_VERIFY((sheet = shownSheet()));
        QAbstractButton *choice = buttonReading(*sheet, QStringLiteral("ASEC Junior"));
        QVERIFY(choice);
        QTest::mouseClick(choice, Qt::LeftButton);
        QTRY_COMPARE(page.f.server.requestsTo(kRegister).size(), 1);
        QCOMPARE(page.f.lastBody(kRegister), boost::json::parse(R"({"id_equipe": 31})"));
        QTRY_COMPARE(page.overviewRequests(), 2);
        QTRY_COMPARE(page.snack(), QStringLiteral("Équipe inscrite à la compétition."));
    }
    // Where the shell leaves the page 724 pixels (an 800-pixel window, the narrow sidebar) or
    // 1,036 (1,300, the sidebar with its labels): every statistic's label shows whole, on two
    // lines where it needs them, inside its tile; the standings fit without scrolling sideways,
    // every heading whole.
    void tilesAndStandingsFit_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("800") << 800 - AppBreakpoints::sidebarNarrowWidth;
        QTest::newRow("1300") << 1300 - AppBreakpoints::sidebarExtendedWidth;
    }
    void tilesAndStandingsFit()
    {
        QFETCH(int, width);
        CompetitionDetailPage page(visitor, {}, {}, width);
        QTRY_VERIFY(page.loaded());
        QCoreApplication::processEvents();
        const QList<StatTile *> tiles = shown<StatTile>(*page.screen(), QStringLiteral("statTile"));
        QCOMPARE(tiles.size(), 9);
        for (StatTile *tile : tiles) {
            const ui::Label *label = tile->label();
            const QString text = label->text();
            QVERIFY2(QFontMetrics(label->font()).boundingRect(label->rect(), Qt::TextWordWrap, text).height() <=
                         label->height(),
                     qPrintable(text));
            QVERIFY2(tile->rect().contains(label->geometry()), qPrintable(text));
            QVERIFY2(!text.contains(QChar(0x2026)), qPrintable(text));
        }

        page.selectTab(CompetitionDetailScreen::teams);
        StandingsTable *table = nullptr;
        QTRY_VERIFY((table = page.screen()->findChild<StandingsTable *>()) && table->isVisible());
        auto *scroll = table->findChild<ui::SidewaysScroll *>();
        QTRY_VERIFY(!scroll->overflows());
        for (int column = StandingsTable::Rank; column <= StandingsTable::Progress; ++column)
            QVERIFY2(table->table()->headingFits(column), qPrintable(QString::number(column)));
    }
    void reloadBuildsAgainOnlyWhatChanged_data()
    {
        QTest::addColumn<QByteArray>("reread"); // the overview as read again
        QTest::addColumn<int>("tab"); // shown while it is read
        QTest::addColumn<QStringList>("rebuilt"); // the parts made again, every other widget kept
        QTest::addColumn<QString>("what");
        QTest::addColumn<QString>("shows"); // what the page shows of it then

        OverviewSpec spec = fullOverviewSpec();
        QTest::newRow("nothing changed") << overviewJson(spec) << int(CompetitionDetailScreen::players) << QStringList()
                                         << u"competitionName"_qs << u"Coupe de la Lagune"_qs;
        spec = fullOverviewSpec();
        spec.classement =
            R"([{"id": 10, "nom": "FC Lions", "points": 9}, {"id": 20, "nom": "AS Aigles", "points": 3}])";
        QTest::newRow("a team's points") << overviewJson(spec) << int(CompetitionDetailScreen::teams)
                                         << QStringList{u"standings"_qs} << u"standing of AS Aigles"_qs
                                         << u"2|AS Aigles|0|0|0|0|0|0|0|3|0/0 · 0%"_qs;
        spec = fullOverviewSpec();
        spec.participants.replace("Commentatrice", "Arbitre assistante");
        QTest::newRow("a participant's post")
            << overviewJson(spec) << int(CompetitionDetailScreen::participants) << QStringList{u"participant 32"_qs}
            << u"participant 32"_qs << u"Traoré Awa|Arbitre assistante"_qs;
        spec = fullOverviewSpec();
        spec.joueurs.replace(R"("buts": 1})", R"("buts": 1, "passes": 1})");
        QTest::newRow("a player's count, the leaders the same")
            << overviewJson(spec) << int(CompetitionDetailScreen::players) << QStringList{u"rankingTable"_qs}
            << u"ranking of Traoré"_qs << u"2|Traoré Moussa|AS Aigles|1|1|0|0"_qs;
        spec = fullOverviewSpec();
        spec.joueurs.replace(R"("buts": 1})", R"("buts": 3})");
        QTest::newRow("a new top scorer")
            << overviewJson(spec) << int(CompetitionDetailScreen::players)
            << QStringList{u"playerHighlights"_qs, u"rankingTable"_qs} << u"top scorer"_qs << u"Traoré Moussa"_qs;
        spec = fullOverviewSpec();
        spec.nom = "Coupe renommée";
        QTest::newRow("the name") << overviewJson(spec) << int(CompetitionDetailScreen::description)
                                  << QStringList{u"cover"_qs} << u"competitionName"_qs << u"Coupe renommée"_qs;
        spec = fullOverviewSpec();
        spec.followers = 3;
        QTest::newRow("a follower more") << overviewJson(spec) << int(CompetitionDetailScreen::description)
                                         << QStringList{u"followersCard"_qs} << u"follower avatars"_qs << u"3"_qs;
    }

    // Read again, the page keeps every widget whose data did not change: the header's parts,
    // the tabs, the rows of the matches and participants by id; what changed shows its change.
    void reloadBuildsAgainOnlyWhatChanged()
    {
        QFETCH(QByteArray, reread);
        QFETCH(int, tab);
        QFETCH(QStringList, rebuilt);
        QFETCH(QString, what);
        QFETCH(QString, shows);
        CompetitionDetailPage page(owner, fullOverviewSpec(), {}, 1000);
        QTRY_VERIFY(page.loaded());
        CompetitionDetailScreen &screen = *page.screen();
        // Every tab once, so that each built its rows.
        for (int index = CompetitionDetailScreen::description; index <= CompetitionDetailScreen::players; ++index) {
            page.selectTab(index);
            QCoreApplication::processEvents();
        }
        QTRY_VERIFY(detailParticipantCard(screen, 31) && detailParticipantCard(screen, 32));
        QVERIFY(screen.findChild<CompetitionMatchesTab *>()->rows()->cardOf(41));
        page.selectTab(tab);
        QCoreApplication::processEvents();
        QList<QWidget *> parts;
        for (const QString &name : rebuilt) {
            parts.append(detailPagePart(screen, name));
            QVERIFY2(parts.last(), qPrintable(name));
        }
        const QList<QPointer<QWidget>> formerParts(parts.cbegin(), parts.cend());
        const auto *content = screen.findChild<QWidget *>(QStringLiteral("competitionPage"));
        const QList<QPointer<QWidget>> kept = widgetsOutsideParts(*content, parts);
        const qsizetype widgets = content->findChildren<QWidget *>().size();

        page.f.server.setRoute("GET", kCompetitionDetailOverview, ScriptedResponse::json(200, reread));
        page.f.container.invalidate(competitionOverviewProvider(5));
        QTRY_VERIFY(page.overviewRequests() == 2 && !page.f.container.read(competitionOverviewProvider(5)).isLoading());
        QTRY_COMPARE(detailReadOut(screen, what), shows);
        for (const QPointer<QWidget> &part : formerParts)
            QTRY_VERIFY(!part);
        for (const QPointer<QWidget> &widget : kept)
            QVERIFY(widget);
        if (rebuilt.isEmpty())
            QCOMPARE(content->findChildren<QWidget *>().size(), widgets);
        QCOMPARE(screen.selectedTab(), tab);
    }

    void reloadKeepsTheScrollAndTheFocus_data()
    {
        QTest::addColumn<QString>("focused");
        QTest::newRow("an unchanged participant's button") << u"participant"_qs;
        QTest::newRow("the follow button") << u"follow"_qs;
    }

    // Read again with another participant changed, the page stays where it was scrolled and
    // the control with the keyboard focus keeps it.
    void reloadKeepsTheScrollAndTheFocus()
    {
        QFETCH(QString, focused);
        constexpr qint64 kFocusedParticipant = 130;
        constexpr qint64 kChangedParticipant = 131;
        const auto officials = [](const QByteArray &changedPost) {
            QByteArray list;
            for (qint64 id = 101; id <= 160; ++id) {
                const QByteArray post = id == kChangedParticipant ? changedPost : QByteArray("Arbitre");
                if (!list.isEmpty())
                    list += ",";
                list += "{\"id\": " + QByteArray::number(id) + ", \"nom\": \"Koné\", \"poste\": \"" + post + "\"}";
            }
            return "[" + list + "]";
        };
        OverviewSpec spec;
        spec.participants = officials("Arbitre");
        CompetitionDetailPage page(owner, spec, {}, 1000);
        QTRY_VERIFY(page.loaded());
        CompetitionDetailScreen &screen = *page.screen();
        page.selectTab(CompetitionDetailScreen::participants);
        QScrollBar *bar = screen.scrollArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        QTRY_VERIFY(detailParticipantCard(screen, 101));
        // Down the page until the focused participant's card shows.
        const auto reached = [&] {
            if (QWidget *card = detailParticipantCard(screen, kFocusedParticipant); card && card->isVisible())
                return true;
            bar->setValue(bar->value() + bar->pageStep() / 2);
            return false;
        };
        QTRY_VERIFY(reached());
        QTRY_VERIFY(detailParticipantCard(screen, kChangedParticipant));
        QWidget *control = focused == u"participant" ? detailParticipantCard(screen, kFocusedParticipant)
                                                           ->findChild<QWidget *>(QStringLiteral("removeParticipant"))
                                                     : static_cast<QWidget *>(screen.findChild<FollowButton *>());
        QVERIFY(control);
        control->setFocus();
        QCOMPARE(page.f.window.focusWidget(), control);
        QCoreApplication::processEvents();
        const int scrolled = bar->value();
        QVERIFY(scrolled > 0);
        const QPointer<QWidget> changedCard = detailParticipantCard(screen, kChangedParticipant);

        spec.participants = officials("Arbitre central");
        page.f.server.setRoute("GET", kCompetitionDetailOverview, ScriptedResponse::json(200, overviewJson(spec)));
        page.f.container.invalidate(competitionOverviewProvider(5));
        QTRY_VERIFY(!changedCard);
        QTRY_VERIFY(detailReadOut(screen, u"participant %1"_qs.arg(kChangedParticipant)).endsWith(u"Arbitre central"));
        QCoreApplication::processEvents();
        QCOMPARE(bar->value(), scrolled);
        QCOMPARE(page.f.window.focusWidget(), control);
    }
    // Every tab of a full competition readable in both themes, in the width the shell leaves
    // the page at 600, 800 and 1,300 pixels; drawn into KELZA_SHOTS_DIR when it is set.
    void rendersEveryTab_data() { addThemeWidthRows(); }
    void rendersEveryTab()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        const int pageWidth = width >= AppBreakpoints::extendedSidebar ? width - AppBreakpoints::sidebarExtendedWidth
            : width >= AppBreakpoints::sidebar                         ? width - AppBreakpoints::sidebarNarrowWidth
                                                                       : width;
        OverviewSpec spec;
        spec.classement = R"([{"id": 10, "nom": "FC Lions de la Lagune", "matchs_joues": 4, "victoire": 3, "nul": 1,)"
                          R"( "buts_pour": 11, "buts_contre": 3, "difference_buts": 8, "points": 10, "nb_matchs": 10,)"
                          R"( "progression": 40}, {"id": 20, "nom": "AS Aigles", "matchs_joues": 4, "defaite": 4,)"
                          R"( "buts_contre": 12, "difference_buts": -12, "nb_matchs": 10, "progression": 40}])";
        spec.matchs = R"([{"id": 41, "id_utilisateur": 2, "id_equipe_domicile": 10, "id_equipe_exterieur": 20,)"
                      R"( "statut": 3, "date_debut": "2025-01-06T15:00:00", "heure_debut": "15:00:00",)"
                      R"( "home_team": {"id": 10, "nom": "FC Lions de la Lagune"}, "away_team": {"id": 20,)"
                      R"( "nom": "AS Aigles"}}, {"id": 42, "id_utilisateur": 2, "id_equipe_domicile": 20,)"
                      R"( "id_equipe_exterieur": 10, "statut": 0, "date_debut": "2025-01-13T15:00:00",)"
                      R"( "home_team": {"id": 20, "nom": "AS Aigles"}, "away_team": {"id": 10, "nom": "FC Lions"}}])";
        spec.participants = R"([{"id": 31, "nom": "Koné", "prenoms": "Ali", "poste": "Arbitre", "age": 41},)"
                            R"( {"id": 32, "nom": "Traoré", "prenoms": "Awa", "poste": "Commentatrice"}])";
        spec.joueurs = R"([{"player": {"nom": "Koné", "prenoms": "Issa"}, "team": {"nom": "FC Lions"}, "buts": 2,)"
                       R"( "passes": 1, "CJ": 1}])";
        useDetailTheme(dark);
        CompetitionDetailPage page(owner, spec, {}, pageWidth);
        QTRY_VERIFY(page.loaded());
        const QString folder = qEnvironmentVariable("KELZA_SHOTS_DIR");
        for (int tab = CompetitionDetailScreen::description; tab <= CompetitionDetailScreen::players; ++tab) {
            page.selectTab(tab);
            QCoreApplication::processEvents();
            const QString scene =
                QStringLiteral("competition-tab%1-%2-%3").arg(tab).arg(width).arg(dark ? "dark" : "light");
            const QList<TextContrast> measures = measureTexts(scene, &page.f.window);
            QVERIFY(!measures.isEmpty());
            const QStringList failures = contrastFailures(measures);
            QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
            if (!folder.isEmpty()) {
                QDir().mkpath(folder);
                page.f.window.resize(pageWidth, 1400);
                QCoreApplication::processEvents();
                QVERIFY(render(&page.f.window).save(QDir(folder).filePath(scene + QStringLiteral(".png"))));
            }
        }
        useDetailTheme(false);
    }
};

KELZA_TEST_MAIN(TestCompetitionDetailScreen)
#include "tst_competition_detail_screen.moc"
