#include "client_session.h"
#include "shown_screen.h"

#include "features/competitions/presentation/competitions_list_screen.h"
#include "features/competitions/presentation/detail/competition_detail_screen.h"
#include "features/competitions/presentation/widgets/competition_card.h"
#include "features/rankings/presentation/rankings_screen.h"
#include "features/teams/application/teams_providers.h"
#include "platform/routing/navigation.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/chip.h"
#include "platform/ui/record_list.h"
#include "platform/ui/snack_bar.h"
#include "shared/widgets/filter_chips.h"
#include "shared/widgets/standings_table.h"
#include "support/standings_queries.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QApplication>
#include <QJsonArray>
#include <QLabel>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>

#include <algorithm>

using namespace kelza;
using namespace kelza::e2e;

namespace {

const QString kCompetition = QStringLiteral("Coupe du District d'Abidjan");

QJsonObject serverRecord(ClientSession &session, const QString &table, const QString &key, const QString &value)
{
    for (const QJsonObject &record : session.server().store().all(table))
        if (record.value(key).toString() == value)
            return record;
    return {};
}

// The teams registered in the competition, as the server keeps them.
QList<qint64> registeredTeams(ClientSession &session, qint64 competitionId)
{
    QList<qint64> ids;
    const auto competition = session.server().store().find(QStringLiteral("competitions"), competitionId);
    if (competition) {
        for (const QJsonValue &team : competition->value(QStringLiteral("teams")).toArray())
            ids.append(team.toObject().value(QStringLiteral("id")).toInteger());
    }
    return ids;
}

// The names of the standings rows shown under `root`, in order.
QStringList standingNames(QWidget *root)
{
    QStringList names;
    for (StandingsTable *table : root->findChildren<StandingsTable *>()) {
        if (!table->isVisible())
            continue;
        names += test::standingNames(*table);
    }
    return names;
}

ui::BottomSheet *shownSheet()
{
    for (QWidget *widget : QApplication::topLevelWidgets())
        for (auto *sheet : widget->findChildren<ui::BottomSheet *>())
            if (sheet->isVisible())
                return sheet;
    return nullptr;
}

QAbstractButton *shownButton(QWidget *root, const QString &name, const QString &text = {})
{
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>(name))
        if (button->isVisible() && (text.isEmpty() || button->text() == text))
            return button;
    return nullptr;
}

} // namespace

class TestCompetitionRegistration : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // A manager opens a competition in progress from the list, registers one of their own
    // teams from the teams tab (a team of another category is refused with the server's
    // message), and finds it in the competition's standings and in the rankings.
    void managerRegistersATeamAndFindsItInTheStandings()
    {
        ClientSession session({teamsSyncResource});
        QVERIFY(session.signIn(managerEmail, managerPassword));
        QWidget &root = session.showRoot();
        const qint64 managerId = serverRecord(session, QStringLiteral("users"), QStringLiteral("email"), managerEmail)
                                     .value(QStringLiteral("id"))
                                     .toInteger();
        const qint64 competitionId =
            serverRecord(session, QStringLiteral("competitions"), QStringLiteral("nom"), kCompetition)
                .value(QStringLiteral("id"))
                .toInteger();
        QVERIFY(managerId > 0 && competitionId > 0);
        QStringList candidates;
        for (const QJsonObject &team : session.server().store().all(QStringLiteral("teams"))) {
            if (team.value(QStringLiteral("id_utilisateur")).toInteger() == managerId &&
                !registeredTeams(session, competitionId).contains(team.value(QStringLiteral("id")).toInteger()))
                candidates.append(team.value(QStringLiteral("nom")).toString());
        }
        QVERIFY(!candidates.isEmpty());

        // From the list to the competition's page.
        Navigation(session.container()).go(QStringLiteral("/competitions"));
        CompetitionsListScreen *list = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((list = shown<CompetitionsListScreen>(&root)) != nullptr, networkTimeout);
        // Its card is built once the list is scrolled to it, as a user would.
        CompetitionCard *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (CompetitionCard *candidate : list->findChildren<CompetitionCard *>())
                    if (candidate->isVisible() && candidate->property("competitionId").toLongLong() == competitionId)
                        card = candidate;
                if (!card) {
                    for (QScrollArea *area : list->findChildren<QScrollArea *>())
                        area->verticalScrollBar()->setValue(area->verticalScrollBar()->value() +
                                                            area->verticalScrollBar()->pageStep() / 2);
                }
                return card != nullptr;
            }(),
            networkTimeout);
        QScrollArea *area = nullptr;
        for (QWidget *parent = card->parentWidget(); parent && !area; parent = parent->parentWidget())
            area = qobject_cast<QScrollArea *>(parent);
        if (area)
            area->ensureWidgetVisible(card);
        QTest::mouseClick(card->findChild<QAbstractButton *>(QStringLiteral("viewDetails")), Qt::LeftButton);
        CompetitionDetailScreen *page = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((page = shown<CompetitionDetailScreen>(&root)) != nullptr, networkTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(page->title(), kCompetition, networkTimeout);
        QCOMPARE(session.location(), QStringLiteral("/competitions/%1").arg(competitionId));

        // The teams tab: the manager's teams are cached by the sync before the sheet lists them.
        auto *tabs = page->findChild<FilterChipBar *>(QStringLiteral("competitionTabs"));
        QVERIFY(tabs);
        QTest::mouseClick(tabs->chips().at(CompetitionDetailScreen::teams), Qt::LeftButton);
        QTRY_COMPARE(page->selectedTab(), int(CompetitionDetailScreen::teams));
        const QStringList before = standingNames(page);
        QVERIFY(!before.isEmpty());
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                const AsyncValue<QList<Team>> teams = session.container().read(teamsListProvider);
                if (!teams.hasValue())
                    return false;
                QStringList cached;
                for (const Team &team : teams.value())
                    cached.append(team.nom);
                return std::all_of(candidates.cbegin(), candidates.cend(),
                                   [&cached](const QString &name) { return cached.contains(name); });
            }(),
            networkTimeout);
        QAbstractButton *registerButton = shownButton(page, QStringLiteral("registerTeam"));
        QVERIFY(registerButton);
        QTest::mouseClick(registerButton, Qt::LeftButton);
        ui::BottomSheet *sheet = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((sheet = shownSheet()) != nullptr, networkTimeout);
        QStringList offered;
        for (QAbstractButton *choice : sheet->findChildren<QAbstractButton *>(QStringLiteral("teamChoice")))
            offered.append(choice->text());
        std::sort(offered.begin(), offered.end());
        std::sort(candidates.begin(), candidates.end());
        QCOMPARE(offered, candidates);
        // A team of another category is refused with the server's message; nothing changes.
        const QString juniors = QStringLiteral("ES Plateau Juniors");
        QVERIFY(candidates.contains(juniors));
        QAbstractButton *refused = shownButton(sheet, QStringLiteral("teamChoice"), juniors);
        QVERIFY(refused);
        QTest::mouseClick(refused, Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(
            ui::SnackBarHost::of(page)->current() &&
                ui::SnackBarHost::of(page)->current()->message() ==
                    QStringLiteral("Cette équipe n'est pas de la catégorie de la compétition (Senior)."),
            networkTimeout);
        QCOMPARE(standingNames(page), before);

        // A seniors team of the manager's is taken.
        const QString chosen = QStringLiteral("ES Plateau Vétérans");
        QVERIFY(candidates.contains(chosen));
        QTRY_VERIFY_WITH_TIMEOUT(!shownSheet(), networkTimeout);
        QTest::mouseClick(shownButton(page, QStringLiteral("registerTeam")), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT((sheet = shownSheet()) != nullptr, networkTimeout);
        QAbstractButton *choice = shownButton(sheet, QStringLiteral("teamChoice"), chosen);
        QVERIFY(choice);
        QTest::mouseClick(choice, Qt::LeftButton);

        // The server registers it; the page reloads and lists it in the standings.
        const qint64 chosenId = serverRecord(session, QStringLiteral("teams"), QStringLiteral("nom"), chosen)
                                    .value(QStringLiteral("id"))
                                    .toInteger();
        QTRY_VERIFY_WITH_TIMEOUT(registeredTeams(session, competitionId).contains(chosenId), networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(standingNames(page).contains(chosen), networkTimeout);
        QCOMPARE(standingNames(page).size(), before.size() + 1);
        QCOMPARE(page->selectedTab(), int(CompetitionDetailScreen::teams));
        QTRY_COMPARE(ui::SnackBarHost::of(page)->current()->message(),
                     QStringLiteral("Équipe inscrite à la compétition."));

        // The rankings show it under the competition too.
        Navigation(session.container()).go(QStringLiteral("/rankings"));
        RankingsScreen *rankings = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((rankings = shown<RankingsScreen>(&root)) != nullptr, networkTimeout);
        // Its row is in the competition's standings the page lists.
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (const CompetitionStandings &standings : rankings->list()->records()) {
                    if (standings.idCompetition != competitionId)
                        continue;
                    for (const StandingRow &row : standings.classement)
                        if (row.id == chosenId && row.nom == chosen)
                            return true;
                }
                return false;
            }(),
            networkTimeout);
    }
};

KELZA_TEST_MAIN(TestCompetitionRegistration)
#include "tst_competition_registration.moc"
