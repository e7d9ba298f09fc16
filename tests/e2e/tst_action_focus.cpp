// Where the keyboard focus goes around the actions of the whole client, clicked and typed
// through its window as the window system delivers them: it stays where the user was.

#include "client_session.h"
#include "shown_screen.h"

#include "features/admin/presentation/admin_manage_screen.h"
#include "features/messaging/presentation/chat_bubbles.h"
#include "features/messaging/presentation/chat_pane.h"
#include "features/messaging/presentation/chat_screen.h"
#include "features/messaging/presentation/conversations_list_screen.h"
#include "features/messaging/presentation/widgets/chat_composer.h"
#include "features/messaging/presentation/widgets/contact_tile.h"
#include "features/messaging/presentation/widgets/contacts_panel.h"
#include "features/news/presentation/news_detail_screen.h"
#include "features/notifications/application/notifications_providers.h"
#include "features/notifications/presentation/notifications_list_screen.h"
#include "group_chat.h"
#include "http_core/timer_source.h"
#include "messaging_api.h"
#include "news_api.h"
#include "platform/routing/navigation.h"
#include "platform/ui/async_view.h"
#include "platform/ui/button.h"
#include "platform/ui/focus_ring.h"
#include "platform/ui/record_list.h"
#include "platform/ui/two_panes.h"
#include "propositions_api.h"
#include "shared/paths/admin_paths.h"
#include "shared/paths/messaging_paths.h"
#include "shared/paths/news_paths.h"
#include "shared/paths/notifications_paths.h"
#include "shared/widgets/multi_line_field.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QAbstractButton>
#include <QApplication>
#include <QPlainTextEdit>
#include <QTest>
#include <QWindow>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// A left click in the middle of `widget`, given to its window as the window system gives it.
void clickInWindow(QWidget *widget)
{
    QTest::mouseClick(widget->window()->windowHandle(), Qt::LeftButton, {},
                      widget->mapTo(widget->window(), widget->rect().center()));
}

// Keys typed on the keyboard: they go to whatever holds the focus in `window`.
void typeInWindow(QWidget *window, const QString &text)
{
    for (const QChar character : text)
        QTest::keyClick(window->windowHandle(), character.toLatin1());
}

// Whether a key given to `widget` would press or switch something: an enabled button, switch
// or check box, or anything showing a focus ring.
bool actsOnKeys(const QWidget *widget)
{
    if (!widget || !widget->isEnabled())
        return false;
    return qobject_cast<const QAbstractButton *>(widget) || ui::showsKeyboardFocus(*widget);
}

qint64 storedIdOf(ClientSession &session, const QString &table, const QString &key, const QString &value)
{
    const auto found = session.server().store().findFirst(
        table, [&key, &value](const QJsonObject &record) { return record.value(key).toString() == value; });
    return found ? found->value(QStringLiteral("id")).toInteger() : 0;
}

// A field to write in and the button that sends what it holds.
struct Composer
{
    MultiLineField *field = nullptr;
    ui::Button *send = nullptr;
};

enum class ComposerPlace { groupChat, messagingPane, commentBar };

// Opens `place` as the demo manager, at a width that shows it, and returns its composer once
// what it shows has loaded.
Composer openComposer(ClientSession &session, ComposerPlace place)
{
    QWidget &root = session.showRoot();
    Navigation navigation(session.container());
    switch (place) {
    case ComposerPlace::groupChat: {
        navigation.open(
            messaging_paths::group(storedIdOf(session, devserver::group_chat::conversationsTable,
                                              QStringLiteral("sujet"), QStringLiteral("Parents des Cadets"))));
        ChatScreen *screen = nullptr;
        if (!QTest::qWaitFor([&] { return (screen = shown<ChatScreen>(&root)); }, networkTimeout))
            return {};
        ChatPane *pane = screen->pane();
        if (!QTest::qWaitFor([&] { return pane->messages()->face() == ui::ListTemplate::Face::Data; }, networkTimeout))
            return {};
        return {pane->composer()->field(), pane->composer()->sendButton()};
    }
    case ComposerPlace::messagingPane: {
        root.resize(1300, 800);
        navigation.go(messaging_paths::conversations());
        ConversationsListScreen *screen = nullptr;
        ContactTile *thread = nullptr;
        const bool listed = QTest::qWaitFor(
            [&] {
                screen = shown<ConversationsListScreen>(&root);
                if (!screen || !screen->panes()->isWide())
                    return false;
                for (ContactTile *tile : screen->contacts()->findChildren<ContactTile *>())
                    if (tile->property("userId").isValid() && tile->isVisible())
                        return (thread = tile) != nullptr;
                return false;
            },
            networkTimeout);
        if (!listed)
            return {};
        clickInWindow(thread);
        ChatPane *pane = nullptr;
        if (!QTest::qWaitFor(
                [&] {
                    pane = qobject_cast<ChatPane *>(screen->rightPane());
                    return pane && pane->messages()->face() == ui::ListTemplate::Face::Data;
                },
                networkTimeout))
            return {};
        return {pane->composer()->field(), pane->composer()->sendButton()};
    }
    case ComposerPlace::commentBar: {
        const QList<QJsonObject> posts = session.server().store().all(devserver::NewsApi::table);
        if (posts.isEmpty())
            return {};
        navigation.open(news_paths::post(posts.first().value(QStringLiteral("id")).toInteger()));
        NewsDetailScreen *screen = nullptr;
        if (!QTest::qWaitFor(
                [&] { return (screen = shown<NewsDetailScreen>(&root)) && screen->commentField()->isVisible(); },
                networkTimeout))
            return {};
        return {screen->commentField(), screen->sendButton()};
    }
    }
    return {};
}

// The one record of `table` whose `key` holds `text`, written by the client.
bool storedOnce(ClientSession &session, const QString &table, const QString &key, const QString &text)
{
    const QList<QJsonObject> records = session.server().store().all(table);
    return std::ranges::count_if(records,
                                 [&](const QJsonObject &record) { return record.value(key).toString() == text; }) == 1;
}

} // namespace

class TestActionFocus : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // Sent with a click, a message leaves the keyboard in its field: what is typed while it is
    // being sent and after it is written there, and only what was sent leaves the field.
    void typingGoesOnThroughAClickedSend_data()
    {
        QTest::addColumn<ComposerPlace>("place");
        QTest::addColumn<QString>("table");
        QTest::addColumn<QString>("key");
        QTest::newRow("group chat page") << ComposerPlace::groupChat << devserver::group_chat::messagesTable
                                         << u"message"_qs;
        QTest::newRow("pane beside the conversations")
            << ComposerPlace::messagingPane << devserver::MessagingApi::table << u"message"_qs;
        QTest::newRow("comment bar of a post")
            << ComposerPlace::commentBar << devserver::NewsApi::commentsTable << u"contenu"_qs;
    }

    void typingGoesOnThroughAClickedSend()
    {
        QFETCH(ComposerPlace, place);
        QFETCH(QString, table);
        QFETCH(QString, key);
        // The server's answers wait until the test lets them go.
        httpcore::ManualTimerSource serverTimers;
        ClientSession session({}, {}, &serverTimers);
        // The chat's 8-second poll waits until the test lets it go.
        session.screenSleeper().setMode(test::VirtualSleeper::Mode::Manual);
        QVERIFY(session.signIn(managerEmail, managerPassword));
        QWidget &window = session.showRoot();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const Composer composer = openComposer(session, place);
        QVERIFY(composer.field);
        QWidget *editor = composer.field->editor();

        clickInWindow(editor);
        typeInWindow(&window, u"Bonjour la compagnie"_qs);
        session.server().setDelay(1);
        clickInWindow(composer.send);
        QVERIFY(composer.send->isBusy());
        typeInWindow(&window, u" et encore"_qs);
        QCOMPARE(QApplication::focusWidget(), editor);
        session.server().setDelay(0);
        serverTimers.advance(std::chrono::milliseconds(1));
        QTRY_VERIFY_WITH_TIMEOUT(!composer.send->isBusy(), networkTimeout);
        QVERIFY(storedOnce(session, table, key, u"Bonjour la compagnie"_qs));
        typeInWindow(&window, u" merci"_qs);

        QCOMPARE(QApplication::focusWidget(), editor);
        QCOMPARE(composer.field->text(), u" et encore merci"_qs);
    }

    // The administrator changes a user's status: once it is done, the focus is on nothing that a
    // key would press, and a space typed then changes nothing on the server.
    void statusUpdateLeavesNothingToPress()
    {
        ClientSession session;
        QVERIFY(session.signIn(adminEmail, adminPassword));
        QWidget &window = session.showRoot();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        const qint64 managerId = storedIdOf(session, u"users"_qs, u"email"_qs, managerEmail);
        Navigation(session.container())
            .open(admin_paths::manage(AdminEntity(AdminEntity::utilisateurs).key(), managerId));
        AdminManageScreen *editor = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((editor = shown<AdminManageScreen>(&window)) &&
                                     editor->recordView()->face() == ui::AsyncView::Face::Data,
                                 networkTimeout);

        editor->choose(2);
        clickInWindow(editor->updateButton());
        QTRY_COMPARE_WITH_TIMEOUT(test::snackText(editor), u"Statut mis à jour."_qs, networkTimeout);
        // The record read again shows its new status: nothing left to update.
        QTRY_VERIFY_WITH_TIMEOUT(!editor->updateButton()->isEnabled() && !editor->isBusy(), networkTimeout);
        QVERIFY2(!actsOnKeys(QApplication::focusWidget()), qPrintable(QApplication::focusWidget()->objectName()));

        typeInWindow(&window, u" "_qs);
        QCoreApplication::processEvents();
        const auto manager = session.server().store().find(u"users"_qs, managerId);
        QVERIFY(manager);
        QVERIFY(!manager->value(QStringLiteral("is_blocked")).toBool());
        QCOMPARE(manager->value(QStringLiteral("statut")).toInt(), 2);
    }

    // The manager opens the notification of a proposal with a click: its answers show, none of
    // them holding the focus, and a space typed then answers nothing.
    void openedProposalLeavesNothingToPress()
    {
        ClientSession session({notificationsSyncResource});
        QVERIFY(session.signIn(managerEmail, managerPassword));
        QWidget &window = session.showRoot();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        Navigation(session.container()).go(notifications_paths::list());
        const qint64 notification =
            storedIdOf(session, u"notifications"_qs, u"titre"_qs, u"Proposition de match amical"_qs);
        const qint64 proposition = session.server()
                                       .store()
                                       .find(u"notifications"_qs, notification)
                                       ->value(QStringLiteral("id_proposition"))
                                       .toInteger();
        const auto pending = [&session, proposition] {
            return session.server()
                       .store()
                       .find(devserver::PropositionsApi::table, proposition)
                       ->value(QStringLiteral("statut"))
                       .toInt() == 0;
        };
        QVERIFY(pending());
        QWidget *card = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QWidget *candidate : window.findChildren<QWidget *>(u"notificationCard"_qs))
                    if (candidate->isVisible() && candidate->property("notificationId").toLongLong() == notification)
                        return (card = candidate) != nullptr;
                return false;
            }(),
            networkTimeout);

        clickInWindow(card);
        ui::Button *accept = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((accept = window.findChild<ui::Button *>(u"acceptProposition"_qs)) &&
                                     accept->isVisible() && accept->isEnabled(),
                                 networkTimeout);
        QVERIFY2(!actsOnKeys(QApplication::focusWidget()), qPrintable(QApplication::focusWidget()->objectName()));

        typeInWindow(&window, u" "_qs);
        QCoreApplication::processEvents();
        QVERIFY(pending());
    }
};

KELZA_TEST_MAIN(TestActionFocus)
#include "tst_action_focus.moc"
