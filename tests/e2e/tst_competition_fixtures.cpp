#include "client_session.h"
#include "shown_screen.h"

#include "features/competitions/presentation/detail/competition_detail_screen.h"
#include "features/competitions/presentation/detail/competition_matches_tab.h"
#include "features/competitions/presentation/detail/schedule_matches_sheet.h"
#include "features/competitions/presentation/selection/competition_selection_screen.h"
#include "platform/routing/navigation.h"
#include "platform/ui/card_view.h"
#include "platform/ui/modal_dialog.h"
#include "platform/ui/refresh_action.h"
#include "shared/widgets/filter_dropdown.h"
#include "shared/widgets/person_tile.h"
#include "support/standings_queries.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QLabel>
#include <QSet>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// The matches of the competition, as the server keeps them: their "date_debut" by id.
QHash<qint64, QString> serverMatches(ClientSession &session, qint64 competitionId)
{
    QHash<qint64, QString> matches;
    for (const QJsonObject &match : session.server().store().all(QStringLiteral("matches")))
        if (match.value(QStringLiteral("id_competition")).toInteger() == competitionId)
            matches.insert(match.value(QStringLiteral("id")).toInteger(),
                           match.value(QStringLiteral("date_debut")).toString());
    return matches;
}

// The numbers of the matches the tab lists.
// The matches the tab lists (their rows are built only near the visible part).
QSet<qint64> listed(CompetitionMatchesTab *tab)
{
    const QVector<ui::CardView::Key> &keys = tab->rows()->keys();
    return QSet<qint64>(keys.cbegin(), keys.cend());
}

qint64 recordNamed(ClientSession &session, const QString &table, const QString &name)
{
    for (const QJsonObject &record : session.server().store().all(table))
        if (record.value(QStringLiteral("nom")).toString() == name)
            return record.value(QStringLiteral("id")).toInteger();
    return 0;
}

// The players the server keeps in the team's selection for the competition.
QSet<qint64> serverSelection(ClientSession &session, qint64 competitionId, qint64 teamId)
{
    QSet<qint64> players;
    for (const QJsonObject &row : session.server().store().all(QStringLiteral("competition_selections")))
        if (row.value(QStringLiteral("id_competition")).toInteger() == competitionId &&
            row.value(QStringLiteral("id_equipe")).toInteger() == teamId)
            players.insert(row.value(QStringLiteral("id_utilisateur")).toInteger());
    return players;
}

// The players the page shows as selected, and those it shows.
QSet<qint64> tiles(QWidget *page, const QString &name)
{
    QSet<qint64> players;
    for (PersonTile *tile : page->findChildren<PersonTile *>(name))
        if (tile->isVisible())
            players.insert(tile->property("playerId").toLongLong());
    return players;
}

bool showsLabel(QWidget *root, const QString &text)
{
    for (QLabel *label : root->findChildren<QLabel *>())
        if (label->isVisible() && label->text() == text)
            return true;
    return false;
}

QAbstractButton *visibleButton(QWidget *root, const QString &name)
{
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>(name))
        if (button->isVisible())
            return button;
    return nullptr;
}

} // namespace

class TestCompetitionFixtures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // The organiser of a cup with registered teams and no match asks for the fixtures, narrows
    // the list to the first match day, then clears every match.
    void organiserGeneratesFiltersAndClearsTheFixtures()
    {
        ClientSession session;
        QVERIFY(session.signIn(managerEmail, managerPassword));
        QWidget &root = session.showRoot();
        qint64 competitionId = 0;
        for (const QJsonObject &record : session.server().store().all(QStringLiteral("competitions")))
            if (record.value(QStringLiteral("nom")).toString() == QLatin1String("Coupe des Communes"))
                competitionId = record.value(QStringLiteral("id")).toInteger();
        QVERIFY(competitionId > 0);
        QVERIFY(serverMatches(session, competitionId).isEmpty());

        Navigation(session.container()).go(QStringLiteral("/competitions/%1").arg(competitionId));
        CompetitionDetailScreen *page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = shown<CompetitionDetailScreen>(&root)) && page->tabView(), networkTimeout);
        page->selectTab(CompetitionDetailScreen::matches);
        auto *tab = qobject_cast<CompetitionMatchesTab *>(page->tabView());
        QVERIFY(tab);
        QTRY_VERIFY_WITH_TIMEOUT(visibleButton(tab, QStringLiteral("scheduleMatches")), networkTimeout);

        QTest::mouseClick(visibleButton(tab, QStringLiteral("scheduleMatches")), Qt::LeftButton);
        ScheduleMatchesSheet *sheet = nullptr;
        QTRY_VERIFY((sheet = shown<ScheduleMatchesSheet>(root.window())));
        QTest::mouseClick(visibleButton(sheet, QStringLiteral("submitSchedule")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!serverMatches(session, competitionId).isEmpty(), networkTimeout);
        const QHash<qint64, QString> created = serverMatches(session, competitionId);
        QTRY_COMPARE_WITH_TIMEOUT(listed(tab), QSet<qint64>(created.keyBegin(), created.keyEnd()), networkTimeout);

        // The first match day: the earliest date the server set.
        QStringList days;
        for (const QString &date : created)
            days.append(date.section(QLatin1Char('T'), 0, 0));
        std::sort(days.begin(), days.end());
        const QString firstDay = days.first();
        QSet<qint64> onFirstDay;
        for (auto it = created.cbegin(); it != created.cend(); ++it)
            if (it.value().section(QLatin1Char('T'), 0, 0) == firstDay)
                onFirstDay.insert(it.key());
        QVERIFY(!onFirstDay.isEmpty() && onFirstDay.size() < created.size());
        tab->dayFilter()->setCurrentIndex(1);
        QTRY_COMPARE(listed(tab), onFirstDay);

        QTest::mouseClick(visibleButton(tab, QStringLiteral("clearMatches")), Qt::LeftButton);
        ui::ModalDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<ui::ModalDialog *>(QApplication::activeModalWidget())));
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
            if (button->text() == QLatin1String("Effacer"))
                button->click();
        QTRY_VERIFY_WITH_TIMEOUT(serverMatches(session, competitionId).isEmpty(), networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(listed(tab).isEmpty(), networkTimeout);
    }

    // The manager of a team registered in a competition whose selection is open opens the
    // team's selection from the competition's standings, adds a player and removes another.
    void managerSelectsPlayers()
    {
        ClientSession session;
        QVERIFY(session.signIn(managerEmail, managerPassword));
        QWidget &root = session.showRoot();
        const qint64 competitionId =
            recordNamed(session, QStringLiteral("competitions"), QStringLiteral("Coupe du District d'Abidjan"));
        const qint64 teamId = recordNamed(session, QStringLiteral("teams"), QStringLiteral("ES Plateau Seniors"));
        QVERIFY(competitionId > 0 && teamId > 0);
        const QSet<qint64> before = serverSelection(session, competitionId, teamId);
        QCOMPARE(before.size(), 2);

        Navigation(session.container()).go(QStringLiteral("/competitions/%1").arg(competitionId));
        CompetitionDetailScreen *competition = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((competition = shown<CompetitionDetailScreen>(&root)) && competition->tabView(),
                                 networkTimeout);
        competition->selectTab(CompetitionDetailScreen::teams);
        StandingsTable *standings = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((standings = competition->tabView()->findChild<StandingsTable *>()), networkTimeout);
        const qsizetype row = test::standingNames(*standings).indexOf(QStringLiteral("ES Plateau Seniors"));
        QVERIFY(row >= 0);
        test::clickStanding(*standings, int(row));
        CompetitionSelectionScreen *page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = shown<CompetitionSelectionScreen>(&root)) &&
                                     !tiles(page, QStringLiteral("player")).isEmpty(),
                                 networkTimeout);
        QCOMPARE(page->teamId(), teamId);
        QCOMPARE(tiles(page, QStringLiteral("selectedPlayer")), before);
        const qsizetype squad = tiles(page, QStringLiteral("player")).size() + before.size();
        QVERIFY(showsLabel(page, CompetitionSelectionScreen::countText(2, squad)));

        // An addition: the server keeps it, the page counts it.
        const qint64 added = *tiles(page, QStringLiteral("player")).cbegin();
        const auto buttonOf = [page](qint64 playerId) -> QAbstractButton * {
            for (PersonTile *tile : page->findChildren<PersonTile *>())
                if (tile->isVisible() && tile->property("playerId").toLongLong() == playerId)
                    return visibleButton(tile, QStringLiteral("selectionToggle"));
            return nullptr;
        };
        QTest::mouseClick(buttonOf(added), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(tiles(page, QStringLiteral("selectedPlayer")).contains(added), networkTimeout);
        QCOMPARE(serverSelection(session, competitionId, teamId), before + QSet<qint64>{added});
        QVERIFY(showsLabel(page, CompetitionSelectionScreen::countText(3, squad)));

        // A removal of one selected before.
        const qint64 removed = *before.cbegin();
        QTRY_VERIFY(buttonOf(removed));
        QTest::mouseClick(buttonOf(removed), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(tiles(page, QStringLiteral("player")).contains(removed), networkTimeout);
        QSet<qint64> after = before + QSet<qint64>{added};
        after.remove(removed);
        QCOMPARE(serverSelection(session, competitionId, teamId), after);

        // What the server answers on a new load is what the page showed.
        page->refreshAction()->trigger();
        QTRY_COMPARE_WITH_TIMEOUT(tiles(page, QStringLiteral("selectedPlayer")), after, networkTimeout);
        QVERIFY(showsLabel(page, CompetitionSelectionScreen::countText(2, squad)));
    }
};

KELZA_TEST_MAIN(TestCompetitionFixtures)
#include "tst_competition_fixtures.moc"
