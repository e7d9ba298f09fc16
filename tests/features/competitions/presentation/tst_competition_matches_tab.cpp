/*
 * Drives the competition detail page against a scripted server and checks its match and
 * participant tabs, the clearing dialog and the scheduling sheet. A page helper signs in, sets the
 * server's answers, starts the page and opens a tab; the tests then act on widgets and read back
 * visible texts, snacks and recorded requests. New data reaches the page when a test replaces the
 * overview's answer and invalidates its provider, or when an action reloads it. Results arrive
 * through the event loop, so they are awaited with the QTRY macros before plain comparisons are
 * made.
 */
#include "competition_records.h"

#include "features/competitions/application/competitions_providers.h"
#include "features/competitions/presentation/detail/competition_detail_screen.h"
#include "features/competitions/presentation/detail/competition_match_row.h"
#include "features/competitions/presentation/detail/competition_matches_tab.h"
#include "features/competitions/presentation/detail/schedule_matches_sheet.h"
#include "features/matches/data/match_date_text.h"
#include "platform/routing/navigation.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/chip.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/text_field.h"
#include "shared/widgets/filter_chips.h"
#include "shared/widgets/filter_dropdown.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QComboBox>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <boost/json/serialize.hpp>

using namespace kelza;
using namespace kelza::test;

namespace {

// The same strings set the scripted answers and look up the recorded requests, so a changed path
// has to change in both uses, which these constants ensure.
const QString kCompetitionMatchesTabOverview = QStringLiteral("/api/competitions/5/overview");
const QString kClear = QStringLiteral("/api/competitions/5/matches");
const QString kFixtures = QStringLiteral("/api/competitions/5/generate-fixtures");

// The account the tests treat as the organiser. Its first value, 2, is also the id_utilisateur of
// the matches below and is passed to the competition's JSON.
const Account ownerInCompetitionMatchesTab{2, 3, false};
const Account visitorInCompetitionMatchesTab{7, 1, false};

// A match of competition 5 between teams 10 and 20.
QByteArray matchInCompetitionMatchesTab(qint64 id, qint64 statut, const QByteArray &date)
{
    // Only the home team comes with a record, the other side has just its id, and no score is
    // sent, not even for a match with status 3.
    QByteArray json = "{\"id\":" + QByteArray::number(id) +
        ",\"id_utilisateur\":2,\"id_equipe_domicile\":10,\"id_equipe_exterieur\":20,\"statut\":" +
        QByteArray::number(statut) + R"(, "home_team": {"id": 10, "nom": "FC Lions"})";
    // An empty date leaves the key out altogether; it is not sent as null or as an empty string.
    if (!date.isEmpty())
        json += ",\"date_debut\":\"" + date + "\"";
    return json + "}";
}

// Matches 1 and 4 are on 8 March, one with a time and one without, match 2 is on 1 March with
// status 3, and match 3 has no date. The tests count on this mix: three matches with status 0, two
// distinct days.
const QByteArray kMatches = "[" + matchInCompetitionMatchesTab(1, 0, "2025-03-08T15:00:00") + "," +
    matchInCompetitionMatchesTab(2, 3, "2025-03-01") + "," + matchInCompetitionMatchesTab(3, 0, "") + "," +
    matchInCompetitionMatchesTab(4, 0, "2025-03-08") + "]";

// The arguments are raw JSON pasted in as they are: a date must bring its own quotes, and "null"
// stands for a competition without a date.
QByteArray overviewJsonInCompetitionMatchesTab(const QByteArray &matches,
                                               const QByteArray &dateDebut = "\"2025-03-01\"",
                                               const QByteArray &participants = "[]")
{
    return R"({"competition": )" +
        competitionJson(5, QStringLiteral("Coupe de la Lagune"), 2, R"("statut": 1, "date_debut": )" + dateDebut) +
        R"(, "matchs": )" + matches + R"(, "participants": )" + participants + "}";
}

// The competition page as one account sees it, with helpers to act on it and read it. tab(),
// listed() and click() use screen() unchecked, so they come after an openTab() that succeeded.
struct CompetitionMatchesTabPage
{
    ScreenFixture f;

    // A test that closes the page passes a route in under, so that there is a page to go back to.
    explicit CompetitionMatchesTabPage(const Account &account,
                                       const QByteArray &overview = overviewJsonInCompetitionMatchesTab(kMatches),
                                       const QString &under = {})
    {
        // Account and answers are set before start(), so that they are in place when the page
        // makes its first requests.
        f.signIn(account);
        f.server.setRoute("GET", kCompetitionMatchesTabOverview, ScriptedResponse::json(200, overview));
        f.server.setRoute("GET", QStringLiteral("/api/follow/status"),
                          ScriptedResponse::json(200, R"({"following": false, "followers": 0})"));
        f.start(competitionScreensRoutes() + labelRoutes({QStringLiteral("/matches/create")}),
                QStringLiteral("/competitions/5"), under);
    }

    CompetitionDetailScreen *screen() const { return f.page<CompetitionDetailScreen>(); }

    // Shows the "Matchs" tab once the overview is there.
    CompetitionMatchesTab *openTab() const
    {
        // The result is null when the page or its overview never came or when another kind of tab
        // is shown, so one QVERIFY on it covers these cases.
        return qobject_cast<CompetitionMatchesTab *>(openTab(CompetitionDetailScreen::matches));
    }

    QWidget *openTab(int index) const
    {
        // Both the page and its chip bar may be missing, and the wait may run out; each gives null
        // instead of a crash, and the caller reports it.
        auto *chips = screen() ? screen()->findChild<FilterChipBar *>(QStringLiteral("competitionTabs")) : nullptr;
        if (!chips || !QTest::qWaitFor([this] { return overviewShown(); }))
            return nullptr;
        // Emitting the bar's signal selects the tab by its index and does not depend on where the
        // chip lies on screen.
        Q_EMIT chips->chipTapped(index);
        return screen()->tabView();
    }

    bool overviewShown() const
    {
        // The visible header is taken as the sign that the overview has been loaded and drawn.
        return screen() && !shown<QWidget>(*screen(), QStringLiteral("competitionHeader")).isEmpty();
    }

    CompetitionMatchesTab *tab() const { return qobject_cast<CompetitionMatchesTab *>(screen()->tabView()); }

    // The numbers of the matches listed.
    QStringList listed() const
    {
        // Only labels that are shown count, so a filtered match is absent. The tests compare the
        // whole list, which makes a missing, extra or misplaced number fail.
        QStringList numbers;
        for (QLabel *label : shown<QLabel>(*screen(), QStringLiteral("matchNumber")))
            numbers.append(label->text());
        return numbers;
    }

    // Counts from the start of the page, the first load included. Tests therefore note the number
    // before an action and compare with that number plus one.
    int overviewRequests() const { return int(f.server.requestsTo(kCompetitionMatchesTabOverview).size()); }

    void click(const QString &name) const
    {
        // The first visible button of that name is clicked, which suits buttons that exist once.
        // When none is found QVERIFY2 leaves only this helper: the failure is recorded and the
        // calling test runs on.
        const QList<QAbstractButton *> buttons = shown<QAbstractButton>(*screen(), name);
        QVERIFY2(!buttons.isEmpty(), qPrintable(name));
        QTest::mouseClick(buttons.first(), Qt::LeftButton);
    }
};

// Reads the entries from the inner combo box, the leading "all" entry included, so an unfiltered
// dropdown has one entry more than there are days.
QStringList itemsOf(ui::DropDown *dropDown)
{
    QStringList items;
    for (int index = 0; index < dropDown->count(); ++index)
        items.append(dropDown->comboBox()->itemText(index));
    return items;
}

// Texts of the visible labels under root, for tests that ask whether a sentence is shown and not
// where.
QStringList labelTextsInCompetitionMatchesTab(const QWidget &root)
{
    QStringList texts;
    for (const QLabel *label : shown<QLabel>(root))
        texts.append(label->text());
    return texts;
}

// Looks through all top-level windows, because the sheet need not be below the page. Hidden sheets
// are skipped, so a null result serves to wait for the closing as well as for the opening.
ScheduleMatchesSheet *shownSheetInCompetitionMatchesTab()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        for (auto *sheet : widget->findChildren<ScheduleMatchesSheet *>())
            if (sheet->isVisible())
                return sheet;
    return nullptr;
}

} // namespace

class TestCompetitionMatchesTab : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test calls this once, before the first test, so the preparation is done before a page is
    // built.
    void initTestCase() { prepareScreens(); }

    // The days from repeated and missing dates; both filters together; the filters survive a
    // reload that removes the chosen day (which keeps filtering while its dropdown shows
    // none), and go with a change of tab.
    void filters()
    {
        CompetitionMatchesTabPage page(ownerInCompetitionMatchesTab);
        CompetitionMatchesTab *tab = page.openTab();
        QVERIFY(tab);
        // Without a filter the matches keep the server's order and are not sorted by date; match
        // 3, which has no date, is listed too.
        QTRY_COMPARE(page.listed(), (QStringList{u"n° 1"_qs, u"n° 2"_qs, u"n° 3"_qs, u"n° 4"_qs}));
        // Entry 0 stands for all days, so the numbered days begin at index 1.
        QCOMPARE(
            itemsOf(tab->dayFilter()),
            (QStringList{u"Toutes les journées"_qs, u"JOURNEE 1 (1 mars 2025)"_qs, u"JOURNEE 2 (8 mars 2025)"_qs}));
        QCOMPARE(itemsOf(tab->statusFilter()),
                 (QStringList{u"Tous les matchs"_qs, u"Matchs futures"_qs, u"Matchs en cours"_qs, u"Matchs annulés"_qs,
                              u"Matchs terminés"_qs}));

        // Index 2 is 8 March: match 1 has a time on that date and match 4 has none, and both pass.
        tab->dayFilter()->setCurrentIndex(2);
        QTRY_COMPARE(page.listed(), (QStringList{u"n° 1"_qs, u"n° 4"_qs}));
        // Index 4 is "Matchs terminés". Match 2 is the one with status 3, but it is on 1 March, so
        // the two filters together leave nothing.
        tab->statusFilter()->setCurrentIndex(4);
        QTRY_VERIFY(!shown<QWidget>(*tab, QStringLiteral("noMatch")).isEmpty());
        QVERIFY(labelTextsInCompetitionMatchesTab(*tab).contains(u"Aucun match programmé pour ce filtre."_qs));
        // Index 1 is "Matchs futures", status 0. Match 3 has that status too but no date, so the
        // day filter still keeps it out.
        tab->statusFilter()->setCurrentIndex(1);
        QTRY_COMPARE(page.listed(), (QStringList{u"n° 1"_qs, u"n° 4"_qs}));

        // The 8 March matches went: the day keeps filtering, its dropdown shows none.
        page.f.server.setRoute("GET", kCompetitionMatchesTabOverview,
                               ScriptedResponse::json(200,
                                                      overviewJsonInCompetitionMatchesTab(
                                                          "[" + matchInCompetitionMatchesTab(2, 3, "2025-03-01") + "," +
                                                          matchInCompetitionMatchesTab(6, 0, "2025-03-01") + "]")));
        // A new scripted answer changes nothing by itself; invalidating the provider is what makes
        // the page ask again.
        page.f.container.invalidate(competitionOverviewProvider(5));
        // Two entries, all days and 1 March, show that the new overview has arrived. Without this
        // wait the next checks could pass on the old data.
        QTRY_COMPARE(itemsOf(tab->dayFilter()).size(), 2);
        // Match 6 has the chosen status, so only the day that is still filtering can be hiding it.
        QTRY_VERIFY(!shown<QWidget>(*tab, QStringLiteral("noMatch")).isEmpty());
        QCOMPARE(tab->dayFilter()->currentIndex(), 0);
        QCOMPARE(tab->statusFilter()->currentIndex(), 1);

        auto *chips = page.screen()->findChild<FilterChipBar *>(QStringLiteral("competitionTabs"));
        // Leaves the tab and comes back to it. The pointer taken at the start is used again below:
        // the tab widget stays, and it is its filters that are reset.
        Q_EMIT chips->chipTapped(CompetitionDetailScreen::teams);
        Q_EMIT chips->chipTapped(CompetitionDetailScreen::matches);
        QTRY_COMPARE(page.listed(), (QStringList{u"n° 2"_qs, u"n° 6"_qs}));
        QCOMPARE(tab->statusFilter()->currentIndex(), 0);
    }

    // "Modifier" only for the organiser, only on a match to come; the score or "VS"; the
    // organiser's three buttons stay without matches.
    void rowsAndRights_data()
    {
        QTest::addColumn<Account>("account");
        QTest::addColumn<bool>("organiser");
        QTest::newRow("organiser") << ownerInCompetitionMatchesTab << true;
        QTest::newRow("another user") << visitorInCompetitionMatchesTab << false;
    }

    void rowsAndRights()
    {
        QFETCH(Account, account);
        QFETCH(bool, organiser);
        CompetitionMatchesTabPage page(account);
        CompetitionMatchesTab *tab = page.openTab();
        QVERIFY(tab);
        QTRY_COMPARE(page.listed().size(), 4);
        // Matches 1, 3 and 4 have status 0 and get the button; match 2, with status 3, gets none
        // even for the organiser.
        QCOMPARE(shown<QAbstractButton>(*tab, QStringLiteral("editMatch")).size(), organiser ? 3 : 0);
        QCOMPARE(!shown<QWidget>(*tab, QStringLiteral("ownerMatchActions")).isEmpty(), organiser);
        QStringList scores;
        for (QLabel *label : shown<QLabel>(*tab, QStringLiteral("matchScore")))
            scores.append(label->text());
        // The texts follow the list, so the second belongs to match 2. Its JSON holds no score,
        // and the missing values are shown as 0.
        QCOMPARE(scores, (QStringList{u"VS"_qs, u"0 - 0"_qs, u"VS"_qs, u"VS"_qs}));
    }

    // A season of 5,000 matches: only the rows near the screen are built, at the top and
    // after a jump to the end.
    void aLongScheduleBuildsOnlyTheRowsNearTheScreen()
    {
        // All the matches share one day and one status, and no filter is set, so the full number
        // stays in the list.
        constexpr int matchCount = 5000;
        QByteArray matches = "[";
        for (int id = 1; id <= matchCount; ++id)
            matches += (id > 1 ? "," : "") + matchInCompetitionMatchesTab(id, 0, "2025-03-01");
        matches += "]";
        CompetitionMatchesTabPage page(ownerInCompetitionMatchesTab, overviewJsonInCompetitionMatchesTab(matches));
        CompetitionMatchesTab *tab = page.openTab();
        QVERIFY(tab);
        QTRY_VERIFY(page.listed().contains(u"n° 1"_qs));
        // The list knows the key of each match although few have a widget; the next check counts
        // the widgets, hidden ones included.
        QCOMPARE(tab->rows()->keys().size(), matchCount);
        QVERIFY(tab->findChildren<CompetitionMatchRow *>().size() < 100);

        // The page scrolls as a whole, so the bar is the screen's and not the tab's. Its maximum
        // is 0 until the layout is done, and setting the value then would leave the list at the
        // top.
        QScrollBar *bar = page.screen()->scrollArea()->verticalScrollBar();
        QTRY_VERIFY(bar->maximum() > 0);
        bar->setValue(bar->maximum());
        QTRY_VERIFY(page.listed().contains(u"n° 5000"_qs));
        // The limit is the same after the jump, so the rows passed over on the way down must not
        // have been built and kept.
        QVERIFY(tab->findChildren<CompetitionMatchRow *>().size() < 100);
    }

    // A reloaded overview builds again only the row of the match that changed.
    void aReloadRebuildsOnlyTheChangedMatch()
    {
        CompetitionMatchesTabPage page(ownerInCompetitionMatchesTab);
        CompetitionMatchesTab *tab = page.openTab();
        QVERIFY(tab);
        QTRY_COMPARE(page.listed().size(), 4);
        // Taken once the four rows are shown, so that their first building is not counted as a
        // rebuild.
        const int built = tab->rows()->buildCount();
        // The row is looked up at each call, because a rebuild replaces its widget and an old
        // pointer would not follow. A row that is not built gives an empty text, and the
        // comparison fails without a crash.
        const auto scoreOf = [tab](qint64 id) {
            const QWidget *row = tab->rows()->cardOf(id);
            return row ? row->findChild<QLabel *>(QStringLiteral("matchScore"))->text() : QString();
        };
        QCOMPARE(scoreOf(2), u"0 - 0"_qs);
        // Match 2 is to come again.
        QByteArray changed = kMatches;
        // The replacement is by exact text, so the first call must have the same arguments as in
        // kMatches. Otherwise nothing is replaced, no row changes and the wait below runs out.
        changed.replace(matchInCompetitionMatchesTab(2, 3, "2025-03-01"),
                        matchInCompetitionMatchesTab(2, 0, "2025-03-01"));
        page.f.server.setRoute("GET", kCompetitionMatchesTabOverview,
                               ScriptedResponse::json(200, overviewJsonInCompetitionMatchesTab(changed)));
        page.f.container.invalidate(competitionOverviewProvider(5));
        // Rebuilding all four rows would add 4 to the count; only match 2 differs, so 1 is
        // expected.
        QTRY_COMPARE(tab->rows()->buildCount(), built + 1);
        QTRY_COMPARE(scoreOf(2), u"VS"_qs);
        QCOMPARE(tab->rows()->keys(), (QVector<ui::CardView::Key>{1, 2, 3, 4}));
    }

    // Closing the page frees its tabs and every row they built.
    void closingThePageFreesItsRows()
    {
        CompetitionMatchesTabPage page(ownerInCompetitionMatchesTab, overviewJsonInCompetitionMatchesTab(kMatches),
                                       QStringLiteral("/matches/create"));
        // A QPointer turns null when its widget is destroyed, so the test can see the deletion
        // without touching freed memory.
        QPointer<CompetitionMatchesTab> tab = page.openTab();
        QVERIFY(tab);
        QTRY_COMPARE(page.listed().size(), 4);
        QPointer<QWidget> row = tab->rows()->cardOf(1);
        QVERIFY(row);
        Navigation(page.f.container).pop();
        // The tab may be deleted only when the event loop runs again, hence the wait. The row must
        // be gone by then, so it is checked at once.
        QTRY_VERIFY(!tab);
        QVERIFY(!row);
    }

    void emptyCompetitionKeepsTheOrganisersButtons()
    {
        CompetitionMatchesTabPage page(ownerInCompetitionMatchesTab, overviewJsonInCompetitionMatchesTab("[]"));
        CompetitionMatchesTab *tab = page.openTab();
        QVERIFY(tab);
        // Once the empty state is visible the tab is drawn, so the buttons and the dropdown can be
        // compared without waiting.
        QTRY_VERIFY(!shown<QWidget>(*tab, QStringLiteral("noMatch")).isEmpty());
        QVERIFY(!shown<QWidget>(*tab, QStringLiteral("ownerMatchActions")).isEmpty());
        QCOMPARE(itemsOf(tab->dayFilter()), QStringList{u"Toutes les journées"_qs});
    }

    // Dismissing deletes nothing; confirming reports the count and reloads; a refusal shows
    // its message and reloads nothing.
    void clearMatches_data()
    {
        // The outcome picks both the server's answer and the path through the test. The row "none"
        // covers a success whose answer has no count, which is reported as 0.
        QTest::addColumn<QString>("outcome");
        QTest::addColumn<QString>("snack");
        QTest::newRow("dismissed") << u"dismissed"_qs << QString();
        QTest::newRow("deleted") << u"deleted"_qs << u"4 match(s) effacé(s)."_qs;
        QTest::newRow("nothing to delete") << u"none"_qs << u"0 match(s) effacé(s)."_qs;
        QTest::newRow("refused") << u"refused"_qs << u"Action refusée."_qs;
    }

    void clearMatches()
    {
        QFETCH(QString, outcome);
        QFETCH(QString, snack);
        CompetitionMatchesTabPage page(ownerInCompetitionMatchesTab);
        QVERIFY(page.openTab());
        QTRY_COMPARE(page.listed().size(), 4);
        // A dismissed dialog also falls to the last branch, but no request is expected there, so
        // that answer is not used.
        if (outcome == u"deleted")
            page.f.server.setRoute("DELETE", kClear, ScriptedResponse::json(200, R"({"deleted": 4})"));
        else if (outcome == u"none")
            page.f.server.setRoute("DELETE", kClear, ScriptedResponse::json(200, R"({})"));
        else
            page.f.server.setRoute("DELETE", kClear, ScriptedResponse::json(403, R"({"message": "Action refusée."})"));
        // Noted before the click, so that only a reload caused by the action makes a difference.
        const int loads = page.overviewRequests();
        page.click(QStringLiteral("clearMatches"));
        ui::ModalDialog *dialog = nullptr;
        // The assignment is part of the condition: it is tried again until the dialog is there,
        // and the pointer is then kept for the steps below.
        QTRY_VERIFY((dialog = shownDialog<ui::ModalDialog>()));
        QVERIFY(labelTextsInCompetitionMatchesTab(*dialog).contains(
            u"Tous les matchs de la compétition (scores, évènements, photos et sélections liés) seront supprimés."_qs));
        if (outcome == u"dismissed") {
            dialog->reject();
            QTRY_VERIFY(!shownDialog<ui::ModalDialog>());
            // A request that must not happen cannot be awaited, so the loop runs for 20 ms to let
            // one that is under way reach the server.
            QTest::qWait(20);
            QVERIFY(page.f.server.requestsTo(kClear).isEmpty());
            return;
        }
        QTest::mouseClick(buttonReading(*dialog, QStringLiteral("Effacer")), Qt::LeftButton);
        // The snack shows that the answer has been handled; the single request and, after a
        // refusal, the unchanged list are checked from there.
        QTRY_COMPARE(snackText(page.screen()), snack);
        QCOMPARE(page.f.server.requestsTo(kClear).size(), 1);
        if (outcome == u"refused") {
            QCOMPARE(page.overviewRequests(), loads);
            QCOMPARE(page.listed().size(), 4);
        } else {
            // The reload may start after the snack, so its request is awaited.
            QTRY_COMPARE(page.overviewRequests(), loads + 1);
        }
    }

    // The sheet opens on the competition's first day (today without one) and the defaults;
    // without a day it sends nothing.
    void sheetDefaultsAndNoDay_data()
    {
        // Raw JSON, quotes included, as it is pasted into the overview. An empty expected text
        // marks the row whose date is today, which no fixed text could give.
        QTest::addColumn<QByteArray>("dateDebut");
        QTest::addColumn<QString>("shown");
        QTest::newRow("first day") << QByteArray("\"2025-03-01\"") << u"sam. 1 mars 2025"_qs;
        QTest::newRow("long ago") << QByteArray("\"2001-05-02\"") << u"mer. 2 mai 2001"_qs;
        QTest::newRow("none") << QByteArray("null") << QString();
    }

    void sheetDefaultsAndNoDay()
    {
        QFETCH(QByteArray, dateDebut);
        // Within this function the name hides the shown() query template, so visible widgets are
        // found through the sheet's findChild().
        QFETCH(QString, shown);
        CompetitionMatchesTabPage page(ownerInCompetitionMatchesTab,
                                       overviewJsonInCompetitionMatchesTab("[]", dateDebut));
        QVERIFY(page.openTab());
        page.click(QStringLiteral("scheduleMatches"));
        ScheduleMatchesSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = shownSheetInCompetitionMatchesTab()));
        // Only the row without a date uses this value for its expected text: today, put through
        // the formatting helpers. The other rows compare with the fixed French text.
        const QDate start = shown.isEmpty() ? QDate::currentDate() : sheet->entries().start;
        QCOMPARE(sheet->findChild<ui::TextField *>(QStringLiteral("startDate"))->text(),
                 shown.isEmpty() ? match_widgets::formatDateFr(match_widgets::apiDate(start)) : shown);
        QCOMPARE(sheet->findChild<ui::TextField *>(QStringLiteral("perWeek"))->text(), u"50"_qs);
        QCOMPARE(sheet->findChild<ui::TextField *>(QStringLiteral("morning"))->text(), u"09:30"_qs);
        // Saturday and Sunday are the days chosen at the start, so one click on each leaves none.
        for (const QString &day : {u"Samedi"_qs, u"Dimanche"_qs})
            QTest::mouseClick(sheet->findChild<ui::Chip *>(day), Qt::LeftButton);
        QTest::mouseClick(sheet->findChild<ui::Button *>(QStringLiteral("submitSchedule")), Qt::LeftButton);
        // The message is looked for on the sheet and not on the page, since the sheet stays open.
        QTRY_COMPARE(snackText(sheet), u"Choisissez au moins un jour."_qs);
        QTest::qWait(20);
        QVERIFY(page.f.server.requestsTo(kFixtures).isEmpty());
        QVERIFY(shownSheetInCompetitionMatchesTab());
    }

    // Names surname first with missing parts dropped, the post and age subtitle, "Retirer"
    // for the organiser without a question, the count line; a refusal keeps the list.
    void participants_data()
    {
        QTest::addColumn<Account>("account");
        // The answer to the removal request. The row for another user has 0 because the test ends
        // before a request is made.
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("snack");
        QTest::newRow("removed") << ownerInCompetitionMatchesTab << 200 << u"Participant retiré."_qs;
        QTest::newRow("refused") << ownerInCompetitionMatchesTab << 403 << u"Action refusée."_qs;
        QTest::newRow("another user") << visitorInCompetitionMatchesTab << 0 << QString();
    }

    void participants()
    {
        QFETCH(Account, account);
        QFETCH(int, status);
        QFETCH(QString, snack);
        // Person 31 has all the fields, 32 an empty surname and no post, 33 an empty first name
        // and neither post nor age.
        const QByteArray people =
            R"([{"id": 31, "nom": "Koné", "prenoms": "Ali", "poste": "Arbitre", "age": 41},)"
            R"( {"id": 32, "nom": "", "prenoms": "Awa", "age": 34}, {"id": 33, "nom": "Traoré", "prenoms": ""}])";
        CompetitionMatchesTabPage page(account, overviewJsonInCompetitionMatchesTab("[]", "null", people));
        QWidget *tab = page.openTab(CompetitionDetailScreen::participants);
        QVERIFY(tab);
        QTRY_COMPARE(shown<QWidget>(*tab, QStringLiteral("participant")).size(), 3);
        const QStringList texts = labelTextsInCompetitionMatchesTab(*tab);
        // The missing parts leave no separator behind: person 32 reads "Awa" and "34 ans", with
        // neither a leading space nor the dot, and person 33 just "Traoré".
        for (const QString &text : {u"Koné Ali"_qs, u"Arbitre · 41 ans"_qs, u"Awa"_qs, u"34 ans"_qs, u"Traoré"_qs,
                                    u"3 utilisateur(s) trouvé(s)"_qs})
            QVERIFY2(texts.contains(text), qPrintable(text));
        const QList<QAbstractButton *> removes = shown<QAbstractButton>(*tab, QStringLiteral("removeParticipant"));
        QCOMPARE(removes.size(), account.id == ownerInCompetitionMatchesTab.id ? 3 : 0);
        QCOMPARE(!shown<QWidget>(*tab, QStringLiteral("addParticipant")).isEmpty(),
                 account.id == ownerInCompetitionMatchesTab.id);
        if (removes.isEmpty())
            return;
        // The id in the path belongs to the second person, and the click below is on the second
        // button, index 1; the two must change together.
        const QString toggle = u"/api/competitions/5/resources/utilisateurs/32"_qs;
        page.f.server.setRoute("POST", toggle,
                               status == 200 ? ScriptedResponse::json(200, R"({"linked": false})")
                                             : ScriptedResponse::json(status, R"({"message": "Action refusée."})"));
        const int loads = page.overviewRequests();
        QTest::mouseClick(removes.at(1), Qt::LeftButton);
        QTRY_COMPARE(snackText(page.screen()), snack);
        QCOMPARE(page.f.server.requestsTo(toggle).size(), 1);
        // A removal loads the overview once more, while a refusal leaves the number as it was.
        QTRY_COMPARE(page.overviewRequests(), status == 200 ? loads + 1 : loads);
    }

    void noParticipant()
    {
        // The default overview has matches but no participants; the count line is still shown,
        // with 0.
        CompetitionMatchesTabPage page(ownerInCompetitionMatchesTab);
        QWidget *tab = page.openTab(CompetitionDetailScreen::participants);
        QVERIFY(tab);
        QTRY_VERIFY(labelTextsInCompetitionMatchesTab(*tab).contains(u"Aucun participant"_qs));
        QVERIFY(labelTextsInCompetitionMatchesTab(*tab).contains(
            u"Arbitres, commentateurs et autres officiels apparaîtront ici."_qs));
        QVERIFY(labelTextsInCompetitionMatchesTab(*tab).contains(u"0 utilisateur(s) trouvé(s)"_qs));
    }

    // The days go in the week's order, the start date unchanged; both buttons are disabled
    // while the request runs; the count closes the sheet, reloads the page and shows its
    // snack (0 when the answer has none); a refusal keeps the sheet open with its entries.
    void sheetSubmits_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<QString>("snack");
        // The same submission is sent in the three rows; only the answer differs, so the request
        // and the busy buttons are checked for the refusal too.
        QTest::newRow("created") << 200 << QByteArray(R"({"created": 6})") << u"6 match(s) programmé(s)."_qs;
        QTest::newRow("no count") << 200 << QByteArray("{}") << u"0 match(s) programmé(s)."_qs;
        QTest::newRow("refused") << 422 << QByteArray(R"({"message": "Équipes insuffisantes."})")
                                 << u"Équipes insuffisantes."_qs;
    }

    void sheetSubmits()
    {
        QFETCH(int, status);
        QFETCH(QByteArray, answer);
        QFETCH(QString, snack);
        CompetitionMatchesTabPage page(ownerInCompetitionMatchesTab,
                                       overviewJsonInCompetitionMatchesTab("[]", "\"2001-05-02\""));
        QVERIFY(page.openTab());
        page.f.server.setRoute("POST", kFixtures, ScriptedResponse::json(status, answer));
        QStringList busyButtons;
        // The observer sees the request while the sheet is still waiting for its answer, the
        // moment at which the buttons have to be disabled. Checked after the answer, they could be
        // enabled again.
        page.f.server.setRequestObserver([&busyButtons](const RecordedRequest &request) {
            if (ScheduleMatchesSheet *shownNow = shownSheetInCompetitionMatchesTab();
                shownNow && request.path == kFixtures) {
                // Starts over for each request to this path, so the list describes the latest one.
                busyButtons.clear();
                for (const QString &name : {u"cancelSchedule"_qs, u"submitSchedule"_qs}) {
                    const auto *button = shownNow->findChild<ui::Button *>(name);
                    if (!button->isEnabled())
                        busyButtons.append(button->text());
                }
            }
        });
        page.click(QStringLiteral("scheduleMatches"));
        ScheduleMatchesSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = shownSheetInCompetitionMatchesTab()));
        // Samedi is chosen at the start and this click drops it; Mercredi and Lundi are added.
        // Lundi, Mercredi and Dimanche remain, in another order than the clicks.
        for (const QString &day : {u"Samedi"_qs, u"Mercredi"_qs, u"Lundi"_qs})
            QTest::mouseClick(sheet->findChild<ui::Chip *>(day), Qt::LeftButton);
        // Text that is no number is sent as 50, while the 0 typed below is kept as 0; both show in
        // the body.
        sheet->findChild<ui::TextField *>(QStringLiteral("perWeek"))->setText(u"abc"_qs);
        sheet->findChild<ui::TextField *>(QStringLiteral("perDay"))->setText(u"0"_qs);
        const int loads = page.overviewRequests();
        QTest::mouseClick(sheet->findChild<ui::Button *>(QStringLiteral("submitSchedule")), Qt::LeftButton);
        QTRY_COMPARE(page.f.server.requestsTo(kFixtures).size(), 1);
        // The body is compared as text, so the order of its keys counts as well. The competition's
        // date of 2001 is sent as it is, although long past.
        QCOMPARE(boost::json::serialize(page.f.lastBody(kFixtures)),
                 R"({"jours_ouvrables":["Lundi","Mercredi","Dimanche"],)"
                 R"("heures_preferables":{"matin":"09:30","midi":"13:30","soir":"16:00"},)"
                 R"("matchs_semaine":50,"fois_jour":0,"date_debut":"2001-05-02"})");
        // The order is that of the names in the observer's loop. The submit button has a text of
        // its own while the request runs.
        QCOMPARE(busyButtons, (QStringList{u"Annuler"_qs, u"Programmation…"_qs}));
        if (status != 200) {
            QTRY_COMPARE(snackText(sheet), snack);
            // The snack may come before the button is enabled again, so this is awaited too; then
            // the text must be back to "Valider" and the typed "0" still there.
            QTRY_VERIFY(sheet->findChild<ui::Button *>(QStringLiteral("submitSchedule"))->isEnabled());
            QCOMPARE(sheet->findChild<ui::Button *>(QStringLiteral("submitSchedule"))->text(), u"Valider"_qs);
            QCOMPARE(sheet->findChild<ui::TextField *>(QStringLiteral("perDay"))->text(), u"0"_qs);
            QCOMPARE(page.overviewRequests(), loads);
            return;
        }
        // After a success the sheet goes away, so the message is looked for on the page, and the
        // reload adds one request.
        QTRY_VERIFY(!shownSheetInCompetitionMatchesTab());
        QTRY_COMPARE(snackText(page.screen()), snack);
        QTRY_COMPARE(page.overviewRequests(), loads + 1);
    }
};

KELZA_TEST_MAIN(TestCompetitionMatchesTab)
#include "tst_competition_matches_tab.moc"
