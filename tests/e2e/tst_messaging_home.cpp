#include "client_session.h"
#include "shown_screen.h"

#include "dev_server.h"
#include "features/messaging/presentation/chat_pane.h"
#include "features/messaging/presentation/chat_screen.h"
#include "features/messaging/presentation/conversations_list_screen.h"
#include "features/messaging/presentation/widgets/chat_composer.h"
#include "features/messaging/presentation/widgets/contact_tile.h"
#include "features/messaging/presentation/widgets/contacts_panel.h"
#include "features/messaging/presentation/widgets/user_picker_sheet.h"
#include "platform/routing/navigation.h"
#include "platform/ui/button.h"
#include "platform/ui/search_field.h"
#include "platform/ui/two_panes.h"
#include "shared/paths/messaging_paths.h"
#include "support/test_main.h"
#include "users.h"

#include <QLineEdit>
#include <QTest>

#include <algorithm>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// The user ids of the private threads listed, top to bottom.
QList<qint64> listedThreads(ContactsPanel *panel)
{
    QList<ContactTile *> tiles;
    for (ContactTile *tile : panel->findChildren<ContactTile *>())
        if (tile->property("userId").isValid() && tile->isVisibleTo(panel))
            tiles.append(tile);
    std::sort(tiles.begin(), tiles.end(), [panel](const ContactTile *a, const ContactTile *b) {
        return a->mapTo(panel, QPoint()).y() < b->mapTo(panel, QPoint()).y();
    });
    QList<qint64> ids;
    for (const ContactTile *tile : std::as_const(tiles))
        ids.append(tile->property("userId").toLongLong());
    return ids;
}

ContactTile *listedThread(ContactsPanel *panel, qint64 userId)
{
    for (ContactTile *tile : panel->findChildren<ContactTile *>())
        if (tile->property("userId").toLongLong() == userId && tile->isVisibleTo(panel))
            return tile;
    return nullptr;
}

// A user of the directory the demo manager has no thread with yet, and their name.
std::pair<qint64, QString> strangerOf(ClientSession &session, const QList<qint64> &partners)
{
    const QList<QJsonObject> users = session.server().store().all(devserver::users::table);
    for (auto it = users.crbegin(); it != users.crend(); ++it) {
        const qint64 id = it->value(QStringLiteral("id")).toInteger();
        const QString first = it->value(QStringLiteral("prenoms")).toString();
        if (!partners.contains(id) && !first.isEmpty() && it->value(QStringLiteral("email")).toString() != managerEmail)
            return {id, first};
    }
    return {0, {}};
}

} // namespace

class TestMessagingHome : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // Wide: a new message to a stranger through the picker, sent from the pane beside the list.
    void newMessageBesideTheList()
    {
        ClientSession session;
        // The chat's 8-second poll waits until the test lets it go.
        session.screenSleeper().setMode(test::VirtualSleeper::Mode::Manual);
        QVERIFY(session.signIn(managerEmail, managerPassword));
        QWidget &root = session.showRoot();
        root.resize(1300, 800);
        Navigation(session.container()).go(messaging_paths::conversations());
        ConversationsListScreen *screen = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((screen = shown<ConversationsListScreen>(&root)) != nullptr, networkTimeout);
        QTRY_VERIFY(screen->panes()->isWide());
        ContactsPanel *panel = screen->contacts();
        QTRY_COMPARE_WITH_TIMEOUT(listedThreads(panel).size() >= 6, true, networkTimeout);
        const auto [foundId, strangerName] = strangerOf(session, listedThreads(panel));
        const qint64 strangerId = foundId;
        QVERIFY(strangerId > 0);

        QTest::mouseClick(screen->newMessageButton(), Qt::LeftButton);
        UserPickerSheet *picker = nullptr;
        QTRY_VERIFY((picker = root.findChild<UserPickerSheet *>()) != nullptr);
        QTest::keyClicks(picker->searchField()->lineEdit(), strangerName);
        QAbstractButton *row = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT(
            [&] {
                for (QAbstractButton *candidate :
                     picker->findChildren<QAbstractButton *>(QStringLiteral("userPickerRow")))
                    if (candidate->property("userId").toLongLong() == strangerId && candidate->isVisible())
                        return (row = candidate) != nullptr;
                return false;
            }(),
            networkTimeout);
        QTest::mouseClick(row, Qt::LeftButton);
        QTRY_COMPARE(screen->selectionKey(), QStringLiteral("u%1").arg(strangerId));
        auto *chat = qobject_cast<ChatPane *>(screen->rightPane());
        QVERIFY(chat);
        QVERIFY(!listedThread(panel, strangerId));

        chat->composer()->setText(QStringLiteral("Bonjour, bienvenue au club !"));
        QTest::mouseClick(chat->composer()->sendButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(listedThread(panel, strangerId) != nullptr, networkTimeout);
        QTRY_COMPARE(listedThreads(panel).first(), strangerId);
        QVERIFY(listedThread(panel, strangerId)->isSelected());
        QCOMPARE(screen->rightPane(), chat); // the same conversation keeps its pane
    }

    // Narrow: a thread opens its own page; going back reloads both lists.
    void narrowThreadOpensItsPage()
    {
        ClientSession session;
        // The chat's 8-second poll waits until the test lets it go.
        session.screenSleeper().setMode(test::VirtualSleeper::Mode::Manual);
        QVERIFY(session.signIn(managerEmail, managerPassword));
        QWidget &root = session.showRoot();
        root.resize(800, 800);
        Navigation(session.container()).go(messaging_paths::conversations());
        ConversationsListScreen *screen = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((screen = shown<ConversationsListScreen>(&root)) != nullptr, networkTimeout);
        QTRY_VERIFY(!screen->panes()->isWide());
        ContactsPanel *panel = screen->contacts();
        QTRY_VERIFY_WITH_TIMEOUT(!listedThreads(panel).isEmpty(), networkTimeout);
        const qint64 first = listedThreads(panel).first();
        const int threadLoads = session.server().requestLog().count(QStringLiteral("GET /messages/threads"));
        const int groupLoads = session.server().requestLog().count(QStringLiteral("GET /conversations"));
        QTest::mouseClick(listedThread(panel, first), Qt::LeftButton);
        QTRY_COMPARE(session.location(), messaging_paths::privateChat(first));
        ChatScreen *chat = nullptr;
        QTRY_VERIFY((chat = shown<ChatScreen>(&root)) != nullptr);
        QCOMPARE(chat->pane()->userId(), first);
        QVERIFY(!screen->rightPane());

        QVERIFY(Navigation(session.container()).pop());
        QTRY_COMPARE(session.location(), messaging_paths::conversations());
        QTRY_VERIFY_WITH_TIMEOUT(
            session.server().requestLog().count(QStringLiteral("GET /messages/threads")) > threadLoads, networkTimeout);
        QTRY_VERIFY_WITH_TIMEOUT(session.server().requestLog().count(QStringLiteral("GET /conversations")) > groupLoads,
                                 networkTimeout);
    }
};

KELZA_TEST_MAIN(TestMessagingHome)
#include "tst_messaging_home.moc"
