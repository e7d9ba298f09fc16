/*
 * Checks the settings screen with a repository that leaves every save open until the test answers
 * it, so the state between a click and its answer can be inspected. init() puts that repository
 * into the container; a test may then adjust its initial values or script routes before open()
 * builds the screen and waits for the settings. A click that saves adds an entry to the list of
 * held saves, and accepting or refusing that entry wakes the waiting coroutine, which returns
 * settings or throws a Failure. Clearing, account deletion and sign-out are checked through the
 * fixture's server, preferences and credentials. cleanup() answers the saves still open before it
 * takes the container down.
 */
#include "account_fixture.h"

#include "core/database/app_database.h"
#include "core/database/app_database_provider.h"
#include "core/network/api_client_provider.h"
#include "core/network/failure.h"
#include "features/profile_settings/application/profile_settings_providers.h"
#include "features/profile_settings/data/profile_repository.h"
#include "features/profile_settings/presentation/settings_screen.h"
#include "platform/json/json_codec.h"
#include "platform/ui/selection_controls.h"
#include "platform/ui/spinner.h"
#include "platform/ui/toggle_switch.h"
#include "support/test_main.h"

#include <QCoro/QCoroSignal>

using namespace kelza;
using namespace kelza::test;

namespace {

// One save held until the test answers it.
class HeldSave : public QObject
{
    Q_OBJECT

public:
    // What the screen asked to store; it is also the result when accept() is called without a
    // version of its own.
    AccountSettings asked;
    // Stays empty after accept() without an argument, so an empty answer does not mean that the
    // save is still waiting.
    std::optional<AccountSettings> answer;
    // Once set, it takes precedence over the answer and makes the save fail with this message.
    std::optional<QString> refusal;

    void accept(std::optional<AccountSettings> stored = std::nullopt)
    {
        // Stored before the signal, because the coroutine reads it as soon as it wakes.
        answer = stored;
        Q_EMIT released();
    }
    void refuse(const QString &message)
    {
        refusal = message;
        Q_EMIT released();
    }

Q_SIGNALS:
    // Carries no data: the woken coroutine reads the outcome from the fields above.
    void released();
};

// Reads the settings at once and holds every save until the test answers it.
class HeldRepository : public ProfileRepository
{
public:
    using ProfileRepository::ProfileRepository;

    // A copy: QCoro moves from what co_return is given.
    QCoro::Task<AccountSettings> fetchSettings() override { co_return AccountSettings(initial); }

    QCoro::Task<AccountSettings> updateSettings(AccountSettings settings) override
    {
        // Shared between the list and the coroutine frame, so the sender of the awaited signal
        // lives as long as either needs it.
        auto save = std::make_shared<HeldSave>();
        save->asked = settings;
        // Appended before the wait. A QCoro task runs at once up to its first suspension, so the
        // entry is already there when the call returns, and tests can check the list right after a
        // click.
        saves.append(save);
        co_await qCoro(save.get(), &HeldSave::released);
        if (save->refusal)
            throw Failure(*save->refusal);
        // A plain accept() echoes the request, like a server that stores what it is sent;
        // accept(stored) returns the server's own version instead.
        co_return save->answer.value_or(save->asked);
    }

    // Has to be changed before open(), since the screen reads it while opening.
    AccountSettings initial;
    // In the order of the calls: the first click that saves is saves[0]. Entries stay in the list
    // after they are answered.
    QList<std::shared_ptr<HeldSave>> saves;
};

} // namespace

class TestSettingsScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        prepareTestEnvironment();
        useAppTheme();
    }
    void init();
    void cleanup();

    void switchGreysItsBoxesAtOnceAndARefusalPutsThemBack();
    void secondQuickSaveRollsBackToItsOwnStart();
    void unsubscribingKeepsPrivacyAndSharing();
    void choosingTheChosenOptionAgainSavesNothing_data();
    void choosingTheChosenOptionAgainSavesNothing();
    void readFailureShowsTheRetry();
    void clearingKeepsSignInAndOutboxAndBringsTheTeamsBack();
    void dismissedConfirmationDoesNothing();
    void failedDeletionKeepsTheUserSignedIn();
    void withoutUserTheIdentityGoesAndDeletionIsOff();

private:
    SettingsScreen *screen() const { return m_screen; }
    ui::Switch *channelSwitch(const QString &name) const
    {
        return visibleChild<ui::Switch>(m_screen, [&](ui::Switch *s) { return s->accessibleName() == name; });
    }
    // isVisibleTo() asks about visibility relative to the screen, so the result does not depend on
    // the screen itself being on display.
    bool spinnerShown() const
    {
        const QList<ui::Spinner *> spinners = m_screen->findChildren<ui::Spinner *>();
        return std::any_of(spinners.cbegin(), spinners.cend(),
                           [this](ui::Spinner *spinner) { return spinner->isVisibleTo(m_screen); });
    }
    ui::CheckBox *box(const QString &title) const
    {
        return visibleChild<ui::CheckBox>(m_screen, [&](ui::CheckBox *b) { return b->text() == title; });
    }
    void open();

    std::unique_ptr<AccountFixture> m_f;
    // The container holds the same object as a ProfileRepository; this pointer keeps the concrete
    // type, which gives access to the initial values and held saves.
    std::shared_ptr<HeldRepository> m_repository;
    SettingsScreen *m_screen = nullptr;
};

const QString kEmailSwitch = QStringLiteral("Notifications par e-mail");
// The order matters: secondQuickSaveRollsBackToItsOwnStart() clicks index 2 and expects
// notifSecurite to change.
const QStringList kEmailBoxes = {QStringLiteral("Modifications apportées à votre compte"),
                                 QStringLiteral("Modifications apportées aux groupes auxquels vous appartenez"),
                                 QStringLiteral("Alertes de sécurité")};
const QStringList kSmsBoxes = {
    QStringLiteral("Quelqu'un commente votre publication"),
    QStringLiteral("De nouvelles publications sont faites dans les groupes auxquels vous appartenez")};

void TestSettingsScreen::init()
{
    m_f = std::make_unique<AccountFixture>();
    auto db = m_f->container.read(appDatabaseProvider);
    auto api = m_f->container.read(apiClientProvider);
    m_repository = std::make_shared<HeldRepository>(*db, *api);
    // Installed before any screen exists, so the screen's first read already goes to the held
    // repository. The cast gives the override the base type instead of the derived one.
    m_f->container.overrideWith(profileRepositoryProvider, std::shared_ptr<ProfileRepository>(m_repository));
}

void TestSettingsScreen::open()
{
    m_screen = m_f->show(new SettingsScreen(m_f->container));
    // Empty until the read has arrived; after this wait, tests may dereference shownSettings().
    QTRY_VERIFY(m_screen->shownSettings().has_value());
}

void TestSettingsScreen::cleanup()
{
    // Wakes the saves that a test left open, so that no coroutine is still suspended when the
    // container goes. A save already accepted without an argument also matches the condition, but
    // its signal has no waiter left.
    for (const auto &save : m_repository->saves) {
        if (!save->answer && !save->refusal)
            save->accept();
    }
    // Cleared first, so it never points at a screen that went with the fixture.
    m_screen = nullptr;
    m_f.reset();
    // Released after the container, whose screens and providers may still use it while they are
    // taken down.
    m_repository.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void TestSettingsScreen::switchGreysItsBoxesAtOnceAndARefusalPutsThemBack()
{
    open();
    QVERIFY(channelSwitch(kEmailSwitch)->isChecked());
    for (const QString &title : kEmailBoxes)
        QVERIFY(box(title)->isEnabled());
    // The SMS channel is off by default: its boxes are greyed but keep their values.
    for (const QString &title : kSmsBoxes) {
        QVERIFY(!box(title)->isEnabled());
        QVERIFY(box(title)->isChecked());
    }

    channelSwitch(kEmailSwitch)->click();
    // Checked without a wait: the change has to show before the save is answered.
    QVERIFY(!channelSwitch(kEmailSwitch)->isChecked());
    for (const QString &title : kEmailBoxes) {
        QVERIFY(!box(title)->isEnabled());
        // Only the enabled state follows the channel. The ticks stay, so turning the channel on
        // again brings back the same choices.
        QVERIFY(box(title)->isChecked());
    }
    QVERIFY(screen()->isSaving());
    QCOMPARE(m_repository->saves.size(), 1);
    // The request carries the new value, although nothing has been confirmed yet.
    QVERIFY(!m_repository->saves[0]->asked.notifEmail);

    m_repository->saves[0]->refuse(QStringLiteral("Préférences indisponibles"));
    // The refusal reaches the screen through the event loop, so this wait has to come before the
    // checks on the restored state.
    QTRY_VERIFY(!screen()->isSaving());
    QVERIFY(channelSwitch(kEmailSwitch)->isChecked());
    for (const QString &title : kEmailBoxes)
        QVERIFY(box(title)->isEnabled());
    // The rollback must reach the settings copy as well as the widgets, because the next save is
    // built from that copy.
    QVERIFY(screen()->shownSettings()->notifEmail);
    QCOMPARE(snackMessage(screen()), QStringLiteral("Préférences indisponibles"));
}

void TestSettingsScreen::secondQuickSaveRollsBackToItsOwnStart()
{
    open();
    // Two clicks with no answer in between leave both saves open at once, so they can be answered
    // in reverse order.
    channelSwitch(QStringLiteral("Notifications push"))->click();
    box(kEmailBoxes[2])->click();
    QCOMPARE(m_repository->saves.size(), 2);
    // The second save starts from the copy on screen, which holds the first change.
    QVERIFY(!m_repository->saves[1]->asked.notifPush);
    QVERIFY(!m_repository->saves[1]->asked.notifSecurite);

    // Push and security go from on/on to off/on with the first click, then to off/off with the
    // second. Refusing the second returns to off/on: security comes back while the unconfirmed
    // push change stays.
    m_repository->saves[1]->refuse(QStringLiteral("Refusé"));
    QTRY_VERIFY(screen()->shownSettings()->notifSecurite);
    QVERIFY(!screen()->shownSettings()->notifPush);
    QVERIFY(box(kEmailBoxes[2])->isChecked());
    QVERIFY(!channelSwitch(QStringLiteral("Notifications push"))->isChecked());
    // The progress indicator stays while a save is still on its way.
    QVERIFY(screen()->isSaving());
    QVERIFY(spinnerShown());

    // The first answer wins as it arrives: the server's own version.
    AccountSettings stored;
    // Privacy starts as public and no click has touched it, so finding "prive" on screen proves
    // that the server's version was taken over, not the requested one.
    stored.notifPush = false;
    stored.confidentialite = QStringLiteral("prive");
    m_repository->saves[0]->accept(stored);
    QTRY_VERIFY(!screen()->isSaving());
    QVERIFY(!spinnerShown());
    QCOMPARE(screen()->shownSettings()->confidentialite, QStringLiteral("prive"));
    QVERIFY(
        visibleChild<ui::RadioButton>(screen(), [](ui::RadioButton *r) { return r->text() == u"Privé"; })->isChecked());
}

void TestSettingsScreen::unsubscribingKeepsPrivacyAndSharing()
{
    // All three differ from the defaults, so an unsubscribe that simply reset the settings would
    // be caught. With SMS on as well, both groups of boxes start enabled, and greying them is the
    // work of the click.
    m_repository->initial.confidentialite = QStringLiteral("prive");
    m_repository->initial.partageDonnees = false;
    m_repository->initial.notifSms = true;
    open();
    buttonOf(screen(), QStringLiteral("Se désabonner de toutes les notifications"))->click();
    QCOMPARE(m_repository->saves.size(), 1);
    // Comparing the serialized form covers every field that toJson() writes, including those this
    // test does not name.
    QCOMPARE(json::serializeJson(boost::json::value(m_repository->saves[0]->asked.toJson())),
             json::serializeJson(boost::json::value(m_repository->initial.withoutNotifications().toJson())));
    for (const QString &title : kEmailBoxes + kSmsBoxes)
        QVERIFY(!box(title)->isEnabled());
    // Echoes the request, so the privacy and sharing values checked below are the ones the screen
    // sent.
    m_repository->saves[0]->accept();
    QTRY_COMPARE(snackMessage(screen()), QStringLiteral("Vous êtes désabonné de toutes les notifications"));
    QCOMPARE(screen()->shownSettings()->confidentialite, QStringLiteral("prive"));
    QVERIFY(!screen()->shownSettings()->partageDonnees);
}

void TestSettingsScreen::choosingTheChosenOptionAgainSavesNothing_data()
{
    QTest::addColumn<QString>("chosen"); // selected at start
    QTest::addColumn<QString>("other");
    QTest::addColumn<QString>("message");
    // Each row covers one radio group: the option selected by default, its alternative, and the
    // message expected after a save.
    QTest::newRow("privacy") << u"Public"_qs << u"Privé"_qs << u"Confidentialité enregistrée"_qs;
    QTest::newRow("data sharing") << u"Oui, partager des données et des rapports d'erreur avec les développeurs"_qs
                                  << u"Non, limiter le partage de mes données"_qs << u"Préférence enregistrée"_qs;
}

void TestSettingsScreen::choosingTheChosenOptionAgainSavesNothing()
{
    QFETCH(QString, chosen);
    QFETCH(QString, other);
    QFETCH(QString, message);
    open();
    const auto radio = [this](const QString &text) {
        return visibleChild<ui::RadioButton>(screen(), [&](ui::RadioButton *r) { return r->text() == text; });
    };
    QVERIFY(radio(chosen)->isChecked());
    QTest::mouseClick(radio(chosen), Qt::LeftButton);
    // Checked directly after the click, since a save would already have been added to the list by
    // then.
    QVERIFY(m_repository->saves.isEmpty());
    QVERIFY(!screen()->isSaving());

    QTest::mouseClick(radio(other), Qt::LeftButton);
    QCOMPARE(m_repository->saves.size(), 1);
    m_repository->saves[0]->accept();
    QTRY_COMPARE(snackMessage(screen()), message);
    // The alternative is now the chosen option, so clicking it once more must leave the count at
    // one.
    QTest::mouseClick(radio(other), Qt::LeftButton);
    QCOMPARE(m_repository->saves.size(), 1);
}

void TestSettingsScreen::readFailureShowsTheRetry()
{
    // Nothing cached and the server refuses: the error panel with its retry.
    m_f->container.overrideWith(profileRepositoryProvider, [](Ref &ref) {
        // The held repository answers reads from memory. The plain class takes its place here so
        // that the read goes to the scripted server.
        return std::make_shared<ProfileRepository>(*ref.watch(appDatabaseProvider), *ref.watch(apiClientProvider));
    });
    m_f->server.setRoute("GET", QStringLiteral("/api/settings"),
                         ScriptedResponse::json(503, R"({"message":"Service indisponible"})"));
    // open() does not fit here: it waits for settings, which cannot arrive before the retry.
    m_screen = m_f->show(new SettingsScreen(m_f->container));
    QTRY_VERIFY(buttonOf(screen(), QStringLiteral("Réessayer")));
    QVERIFY(labelOf(screen(), QStringLiteral("Service indisponible")));
    // Replaced before the click, so that the retry meets the new answer.
    m_f->server.setRoute("GET", QStringLiteral("/api/settings"), ScriptedResponse::json(200, R"({"notif_sms":true})"));
    buttonOf(screen(), QStringLiteral("Réessayer"))->click();
    QTRY_VERIFY(screen()->shownSettings().has_value());
    // SMS is off by default, so a checked switch shows that the value came from the second
    // response.
    QTRY_VERIFY(channelSwitch(QStringLiteral("Notifications SMS"))->isChecked());
}

void TestSettingsScreen::clearingKeepsSignInAndOutboxAndBringsTheTeamsBack()
{
    // Used twice: as the cached row that gets cleared and as the row the server sends back.
    const QByteArray team = R"({"id":5,"nom":"Étoile","updated_at":"2026-01-10T10:00:00Z"})";
    const auto db = m_f->container.read(appDatabaseProvider);
    QVERIFY(runTask(db->upsertEntity(QStringLiteral("team"), QStringLiteral("5"), team, QDateTime::currentDateTime()))
                .succeeded());
    // With this mark in place, a pull would ask only for later changes. Clearing must remove it
    // along with the rows, or the old teams would not be sent again.
    QVERIFY(runTask(db->setLastSyncedAt(QStringLiteral("team"), QDateTime::currentDateTimeUtc())).succeeded());
    // A creation not yet sent exists nowhere but in this queue, so clearing has to leave it alone.
    QVERIFY(
        runTask(db->enqueueOperation(QStringLiteral("/teams"), QStringLiteral("team"), QStringLiteral("local_1"),
                                     QStringLiteral("POST"), QStringLiteral("create"), QByteArray(R"({"nom":"B"})")))
            .succeeded());
    // Both keys have to be gone after the clearing; only the stored user may remain among the
    // preferences.
    m_f->preferences->setValue(QStringLiteral("messages_last_notified_id"), QStringLiteral("12"));
    m_f->preferences->setValue(QStringLiteral("notifications_last_notified_id"), QStringLiteral("4"));
    // The server sends back only what changed since the watermark it is given.
    m_f->server.setRoute("GET", QStringLiteral("/api/teams"),
                         ScriptedResponse::json(200, QByteArray(R"({"data":[)") + team + "]}"));
    m_f->server.setRoute("POST", QStringLiteral("/api/teams"), ScriptedResponse::json(201, R"({"id":6,"nom":"B"})"));
    open();

    buttonOf(screen(), QStringLiteral("Effacer les données locales"))->click();
    QVERIFY(answerDialog(screen(), QStringLiteral("Confirmer")));
    QTRY_COMPARE(snackMessage(screen()), QStringLiteral("Données locales effacées."));
    QCOMPARE(m_f->preferences->keys(), QStringList{QStringLiteral("current_user_json")});
    QCOMPARE(m_f->credentials->entries().value(QStringLiteral("access_token")), QStringLiteral("token"));
    QCOMPARE(m_f->status(), SignInStatus::signedIn);

    // The next sync replays the kept outbox and pulls the teams from the start.
    QTRY_COMPARE(m_f->server.requestsTo(QStringLiteral("/api/teams")).size(), 2);
    const RecordedRequest pull = m_f->server.requestsTo(QStringLiteral("/api/teams")).constLast();
    QCOMPARE(pull.method, QByteArray("GET"));
    // Without this parameter the server is asked for the full list, so team 5 returns although it
    // has not changed.
    QVERIFY(!pull.query.hasQueryItem(QStringLiteral("updated_since")));
    QTRY_VERIFY(runTask(db->findOne(QStringLiteral("team"), QStringLiteral("5"))).get().has_value());
    // The queue is read only after the sync has ended, when the replayed operation has been
    // removed.
    waitForSyncEnd(m_f->container);
    QVERIFY(runTask(db->pendingOps()).get().isEmpty());
}

void TestSettingsScreen::dismissedConfirmationDoesNothing()
{
    // Serves as a marker: a clearing would remove it, so its presence shows that nothing was
    // cleared.
    m_f->preferences->setValue(QStringLiteral("messages_last_notified_id"), QStringLiteral("12"));
    // A successful answer stands ready, so a deletion sent by mistake would go through and show in
    // the checks at the end.
    m_f->server.setRoute("DELETE", QStringLiteral("/api/users/2"), ScriptedResponse::json(200, "{}"));
    open();
    buttonOf(screen(), QStringLiteral("Effacer les données locales"))->click();
    QVERIFY(answerDialog(screen(), QStringLiteral("Annuler")));
    // The first dialog may be destroyed or merely hidden. Either way it has to be out of sight
    // before the second one is opened.
    QTRY_VERIFY(!screen()->findChild<ui::ModalDialog *>() || !screen()->findChild<ui::ModalDialog *>()->isVisible());
    QVERIFY(m_f->preferences->value(QStringLiteral("messages_last_notified_id")).has_value());

    buttonOf(screen(), QStringLiteral("Je comprends, supprimer mon compte"))->click();
    QTRY_VERIFY(screen()->findChild<ui::ModalDialog *>());
    // Closes the dialog without pressing a button, the other way to decline besides "Annuler".
    screen()->findChild<ui::ModalDialog *>()->reject();
    // One pass through the event loop lets pending continuations run; otherwise the check for no
    // request could come too early.
    QTest::qWait(0);
    QVERIFY(m_f->server.requestsTo(QStringLiteral("/api/users/2")).isEmpty());
    QCOMPARE(m_f->status(), SignInStatus::signedIn);
}

void TestSettingsScreen::failedDeletionKeepsTheUserSignedIn()
{
    m_f->server.setRoute("DELETE", QStringLiteral("/api/users/2"),
                         ScriptedResponse::json(500, R"({"message":"Suppression impossible"})"));
    open();
    buttonOf(screen(), QStringLiteral("Je comprends, supprimer mon compte"))->click();
    // The confirming button in the dialog has the same text as the button on the page that opens
    // it.
    QVERIFY(answerDialog(screen(), QStringLiteral("Je comprends, supprimer mon compte")));
    QTRY_COMPARE(snackMessage(screen()), QStringLiteral("Suppression impossible"));
    QCOMPARE(m_f->status(), SignInStatus::signedIn);
    QVERIFY(m_f->credentials->entries().contains(QStringLiteral("access_token")));
    // A refused deletion must stop before the sign-out: the token stays stored and the server
    // receives no logout.
    QVERIFY(m_f->server.requestsTo(QStringLiteral("/api/auth/logout")).isEmpty());
}

void TestSettingsScreen::withoutUserTheIdentityGoesAndDeletionIsOff()
{
    open();
    // The card and the address are confirmed first, so that their absence later means they were
    // removed.
    QVERIFY(screen()->findChild<QWidget *>(QStringLiteral("identityCard")));
    QVERIFY(labelOf(screen(), QStringLiteral("issa@club.test")));
    // Between a sign-out and the redirect to the sign-in page.
    m_f->container.read(authNotifierProvider.notifier())->forceLogout();
    QTRY_VERIFY(!screen()->findChild<QWidget *>(QStringLiteral("identityCard")));
    // The button stays on the page but is disabled, as there is no account left to delete.
    QVERIFY(!buttonOf(screen(), QStringLiteral("Je comprends, supprimer mon compte"))->isEnabled());
    for (QLabel *current : screen()->findChildren<QLabel *>(QStringLiteral("currentContact")))
        QVERIFY(current->text().isEmpty());
    QVERIFY(!labelOf(screen(), QStringLiteral("issa@club.test")));
    QVERIFY(!labelOf(screen(), QStringLiteral("0701")));
}

KELZA_TEST_MAIN(TestSettingsScreen)
#include "tst_settings_screen.moc"
