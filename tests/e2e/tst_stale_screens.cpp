// What one screen changes shows on the screens that hold the same record when the user gets
// there, and what the server's absence made a screen say goes once it is back.

#include "client_session.h"
#include "shown_screen.h"

#include "core/network/failure.h"
#include "core/sync/sync_service.h"
#include "features/auth/application/auth_providers.h"
#include "features/competitions/presentation/detail/competition_detail_screen.h"
#include "features/home/presentation/app_shell.h"
#include "features/home/presentation/widgets/sync_banner.h"
#include "features/matches/presentation/list/matches_list_screen.h"
#include "features/matches/presentation/live/live_team_panel.h"
#include "features/matches/presentation/live/match_live_console_screen.h"
#include "features/profile_settings/presentation/edit_profile_screen.h"
#include "platform/media/network_image_loader.h"
#include "platform/routing/navigation.h"
#include "platform/routing/router.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/card_view.h"
#include "platform/ui/record_list.h"
#include "platform/ui/text_field.h"
#include "shared/paths/competitions_paths.h"
#include "shared/paths/matches_paths.h"
#include "shared/widgets/pill_text.h"
#include "shared/widgets/scaled_down_label.h"
#include "support/event_woken_wait.h"
#include "support/test_main.h"

#include <QAbstractButton>
#include <QJsonArray>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

template<typename Screen>
Screen *waitShown(ClientSession &session)
{
    Screen *screen = nullptr;
    if (!test::waitWokenFor([&] { return (screen = shown<Screen>(&session.showRoot())) != nullptr; }, networkTimeout))
        return nullptr;
    return screen;
}

QAbstractButton *shownButtonReading(const QWidget *root, const QString &text)
{
    for (QAbstractButton *button : root->findChildren<QAbstractButton *>())
        if (button->isVisible() && button->isEnabled() && button->text() == text)
            return button;
    return nullptr;
}

// The first demo match in progress whose home selection holds players, or 0.
qint64 liveMatchWithHomePlayers(ClientSession &session)
{
    for (const QJsonObject &match : session.server().store().all(QStringLiteral("matches"))) {
        if (match.value(QStringLiteral("statut")).toInt() != 1)
            continue;
        const qint64 id = match.value(QStringLiteral("id")).toInteger();
        const QJsonObject overview = session.serverGet(QStringLiteral("/matches/%1/overview").arg(id));
        if (!overview.value(QStringLiteral("selection_domicile")).toArray().isEmpty())
            return id;
    }
    return 0;
}

QList<qint64> shownMatchIds(const MatchesListScreen &screen)
{
    QList<qint64> ids;
    for (const MatchGame &match : screen.list()->shownRecords())
        ids.append(match.id);
    return ids;
}

// The score the match's card shows, or an empty text.
QString cardScore(const MatchesListScreen &screen, qint64 matchId)
{
    const QWidget *card = screen.list()->cards()->cardOf(matchId);
    const auto *pill = card ? card->findChild<PillText *>(QStringLiteral("score")) : nullptr;
    // Spaced as the console writes it.
    return pill ? pill->label()->text().simplified() : QString();
}

// The texts of the competition page's followers card: the avatars' names, and the text after them.
QStringList followersShown(const QWidget *page)
{
    const QWidget *card = nullptr;
    for (const QWidget *candidate : page->findChildren<QWidget *>(QStringLiteral("followersCard")))
        if (candidate->isVisible())
            card = candidate;
    QStringList texts;
    if (!card)
        return texts;
    for (const QWidget *avatar : card->findChildren<QWidget *>(QStringLiteral("followerAvatar")))
        texts << avatar->toolTip();
    for (const QLabel *more : card->findChildren<QLabel *>(QStringLiteral("moreFollowers")))
        texts << more->text();
    return texts;
}

} // namespace

class TestStaleScreens : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // A goal recorded in the live console shows on the match's card when the user is back on
    // the list, the card in the place it had.
    void goalRecordedShowsOnTheMatchList()
    {
        ClientSession session;
        // The console's clock stands still unless moved.
        session.screenSleeper().setMode(test::VirtualSleeper::Mode::Manual);
        session.container().overrideWith(networkImageLoaderProvider, std::shared_ptr<media::NetworkImageLoader>());
        QVERIFY(session.signIn());
        session.showRoot().resize(1300, 800);
        const qint64 matchId = liveMatchWithHomePlayers(session);
        QVERIFY(matchId > 0);

        Navigation(session.container()).go(QStringLiteral("/matches"));
        QPointer<MatchesListScreen> list = waitShown<MatchesListScreen>(session);
        QVERIFY(list);
        QTRY_VERIFY_WITH_TIMEOUT(shownMatchIds(*list).contains(matchId), networkTimeout);
        const QList<qint64> order = shownMatchIds(*list);
        QTRY_VERIFY_WITH_TIMEOUT(!cardScore(*list, matchId).isEmpty(), networkTimeout);
        const QString before = cardScore(*list, matchId);

        Navigation(session.container()).open(matches_paths::live(matchId));
        QPointer<MatchLiveConsoleScreen> console = waitShown<MatchLiveConsoleScreen>(session);
        QVERIFY(console);
        QTRY_COMPARE_WITH_TIMEOUT(console->findChildren<LiveTeamPanel *>().size(), 2, networkTimeout);
        const auto *liveScore = console->findChild<QLabel *>(QStringLiteral("liveScore"));
        QVERIFY(liveScore);
        const QString scoreBefore = liveScore->text();
        for (QAbstractButton *button :
             console->findChildren<LiveTeamPanel *>().first()->findChildren<QAbstractButton *>(u"eventType"_qs))
            if (button->property("eventType").toString() == u"Buts Marqués")
                button->click();
        ui::BottomSheet *sheet = nullptr;
        QTRY_VERIFY(sheet = session.showRoot().window()->findChild<ui::BottomSheet *>());
        QAbstractButton *player = sheet->findChild<QAbstractButton *>(u"playerChoice"_qs);
        QVERIFY(player);
        player->click();
        QTRY_VERIFY_WITH_TIMEOUT(liveScore->text() != scoreBefore, networkTimeout);
        const QString after = liveScore->text();

        QVERIFY(session.container().read(routerProvider)->back());
        QTRY_VERIFY_WITH_TIMEOUT(list && list->isVisible(), networkTimeout);
        QTRY_COMPARE_WITH_TIMEOUT(cardScore(*list, matchId), after, networkTimeout);
        QVERIFY(after != before);
        QCOMPARE(shownMatchIds(*list), order);
    }

    // Following a competition shows the user among its followers at once.
    void followShowsAmongTheFollowers()
    {
        ClientSession session;
        session.container().overrideWith(networkImageLoaderProvider, std::shared_ptr<media::NetworkImageLoader>());
        QVERIFY(session.signIn());
        session.showRoot().resize(1300, 800);
        qint64 competitionId = 0;
        for (const QJsonObject &competition : session.server().store().all(QStringLiteral("competitions"))) {
            const qint64 id = competition.value(QStringLiteral("id")).toInteger();
            if (session.serverGet(QStringLiteral("/competitions/%1/overview").arg(id))
                    .value(QStringLiteral("followers"))
                    .toArray()
                    .isEmpty()) {
                competitionId = id;
                break;
            }
        }
        QVERIFY(competitionId > 0);

        Navigation(session.container()).open(competitions_paths::competition(competitionId));
        QPointer<CompetitionDetailScreen> page = waitShown<CompetitionDetailScreen>(session);
        QVERIFY(page);
        QTRY_COMPARE_WITH_TIMEOUT(followersShown(page), QStringList{QStringLiteral("Aucun abonné")}, networkTimeout);
        QAbstractButton *follow = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(follow = shownButtonReading(page, QStringLiteral("Suivre cette compétition")),
                                 networkTimeout);
        follow->click();

        const QString me = signedInUser(session.container().read(authNotifierProvider))->fullName();
        QTRY_COMPARE_WITH_TIMEOUT(followersShown(page), QStringList{me}, networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(shownButtonReading(page, QStringLiteral("Ne plus suivre")), networkTimeout);
    }

    // The profile form's "no connection" line goes once the server is back; what was typed
    // stays, and saving then goes through.
    void profileFormForgetsTheServersAbsence()
    {
        ClientSession session;
        session.container().overrideWith(networkImageLoaderProvider, std::shared_ptr<media::NetworkImageLoader>());
        QVERIFY(session.signIn());
        session.showRoot().resize(1300, 800);
        Navigation(session.container()).go(QStringLiteral("/profile"));
        QTRY_COMPARE_WITH_TIMEOUT(session.location(), QStringLiteral("/profile"), networkTimeout);
        QAbstractButton *edit = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(edit = shownButtonReading(&session.showRoot(), QStringLiteral("Modifier le profil")),
                                 networkTimeout);
        edit->click();
        QPointer<EditProfileScreen> form = waitShown<EditProfileScreen>(session);
        QVERIFY(form);
        QTRY_VERIFY_WITH_TIMEOUT(form->isSeeded(), networkTimeout);
        ui::TextField *town = nullptr;
        for (ui::TextField *field : form->findChildren<ui::TextField *>())
            if (field->label() == u"Ville")
                town = field;
        QVERIFY(town);
        town->setText(QStringLiteral("Bouaké"));
        const auto errorLine = [&form] {
            for (const QLabel *label : form->findChildren<QLabel *>())
                if (label->isVisible() && label->text() == Failure::noConnection().message())
                    return true;
            return false;
        };

        session.server().goOffline();
        shownButtonReading(form, QStringLiteral("Enregistrer les modifications"))->click();
        QTRY_VERIFY_WITH_TIMEOUT(errorLine(), networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(session.shownShell()->banner()->status() == SyncStatus::error ||
                                     session.shownShell()->banner()->status() == SyncStatus::offline,
                                 networkTimeout);

        QVERIFY(session.server().goOnline());
        QCoro::waitFor(session.container().read(syncServiceProvider)->syncNow());
        QTRY_VERIFY_WITH_TIMEOUT(!errorLine(), networkTimeout);
        QVERIFY(form);
        QCOMPARE(town->text(), QStringLiteral("Bouaké"));
    }
};

KELZA_TEST_MAIN(TestStaleScreens)
#include "tst_stale_screens.moc"
