#include "client_session.h"
#include "shown_screen.h"

#include "features/competitions/presentation/detail/competition_detail_screen.h"
#include "features/competitions/presentation/detail/competition_matches_tab.h"
#include "features/competitions/presentation/detail/schedule_matches_sheet.h"
#include "features/matches/presentation/list/filter_dropdown.h"
#include "platform/routing/navigation.h"
#include "platform/ui/modal_dialog.h"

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
QStringList listed(QWidget *tab)
{
    QStringList numbers;
    for (QLabel *label : tab->findChildren<QLabel *>(QStringLiteral("matchNumber")))
        if (label->isVisible())
            numbers.append(label->text());
    return numbers;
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
        QTRY_COMPARE_WITH_TIMEOUT(listed(tab).size(), created.size(), networkTimeout);

        // The first match day: the earliest date the server set.
        QStringList days;
        for (const QString &date : created)
            days.append(date.section(QLatin1Char('T'), 0, 0));
        std::sort(days.begin(), days.end());
        const QString firstDay = days.first();
        QStringList onFirstDay;
        for (auto it = created.cbegin(); it != created.cend(); ++it)
            if (it.value().section(QLatin1Char('T'), 0, 0) == firstDay)
                onFirstDay.append(QStringLiteral("n° %1").arg(it.key()));
        QVERIFY(!onFirstDay.isEmpty() && onFirstDay.size() < created.size());
        tab->dayFilter()->setCurrentIndex(1);
        const auto listedSet = [tab] {
            const QStringList numbers = listed(tab);
            return QSet<QString>(numbers.cbegin(), numbers.cend());
        };
        QTRY_COMPARE(listedSet(), QSet<QString>(onFirstDay.cbegin(), onFirstDay.cend()));

        QTest::mouseClick(visibleButton(tab, QStringLiteral("clearMatches")), Qt::LeftButton);
        ui::ModalDialog *dialog = nullptr;
        QTRY_VERIFY((dialog = qobject_cast<ui::ModalDialog *>(QApplication::activeModalWidget())));
        for (QAbstractButton *button : dialog->findChildren<QAbstractButton *>())
            if (button->text() == QLatin1String("Effacer"))
                button->click();
        QTRY_VERIFY_WITH_TIMEOUT(serverMatches(session, competitionId).isEmpty(), networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(listed(tab).isEmpty(), networkTimeout);
    }
};

QTEST_MAIN(TestCompetitionFixtures)
#include "tst_competition_fixtures.moc"
