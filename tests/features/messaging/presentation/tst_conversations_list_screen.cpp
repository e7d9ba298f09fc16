/*
 * Runs the conversations list screen against a scripted server and checks its layout, selection,
 * search, unread counts, retry, new-message picker and theme contrast. A test creates a
 * ScreenFixture, signs in, scripts the answers with serveLists, and then builds MessagingHome,
 * which puts the screen in a window; the answers come first because the screen loads its lists
 * without being asked. Assertions then read the visible tiles, the router's location and the
 * server's request log. Since loading and layout finish in the event loop, tests wait with the
 * QTRY macros before they click or count.
 */
#include "core/constants/app_theme.h"
#include "features/messaging/presentation/chat_pane.h"
#include "features/messaging/presentation/conversations_list_screen.h"
#include "features/messaging/presentation/widgets/contact_tile.h"
#include "features/messaging/presentation/widgets/contacts_panel.h"
#include "features/messaging/presentation/widgets/user_picker_sheet.h"
#include "platform/routing/placeholder_page.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/record_list.h"
#include "platform/ui/search_field.h"
#include "platform/ui/tab_bar.h"
#include "platform/ui/tab_views.h"
#include "platform/ui/theme_manager.h"
#include "platform/ui/two_panes.h"
#include "shared/paths/messaging_paths.h"
#include "shared/widgets/elided_label.h"
#include "shared/widgets/empty_state.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/text_contrast.h"
#include "support/theme_width_rows.h"
#include "support/widget_queries.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>

using namespace kelza;
using namespace kelza::test;

namespace {

using Ids = QList<qint64>;

// The same constants script an answer and later select its entries in the request log, so a count
// can't drift from the route it is about.
const QString kThreadsPath = QStringLiteral("/api/messages/threads");
const QString kGroupsPath = QStringLiteral("/api/conversations");
const QString kHomeUsersPath = QStringLiteral("/api/users");

// The numeric arg calls fill the lowest marker left, so their order matters: userId goes to both
// %1 places, the two names go to %2 and %3 in one call, then come the message id and the unread
// count. User 4 gets message 104 and the text "Salut Awa".
QByteArray threadJson(qint64 userId, const char *prenoms, const char *nom, qint64 unread)
{
    return QStringLiteral(R"({"user":{"id":%1,"prenoms":"%2","nom":"%3","avatar":null},)"
                          R"("last_message":{"id":%4,"id_expediteur":%1,"id_destinataire":7,"message":"Salut %2",)"
                          R"("statut":0},"unread_count":%5})")
        .arg(userId)
        .arg(QString::fromUtf8(prenoms), QString::fromUtf8(nom))
        .arg(100 + userId)
        .arg(unread)
        .toUtf8();
}

// Awa Diallo (2 unread), Hélène Koné (3), Yann Kouadio (0).
QByteArray threeThreads()
{
    // Threads are a bare JSON array, while the groups below are wrapped in a "data" object. Unread
    // counts add up to 2 + 3 + 0 = 5, the number the private tab is expected to show.
    return "[" + threadJson(4, "Awa", "Diallo", 2) + "," + threadJson(5, "Hélène", "Koné", 3) + "," +
        threadJson(6, "Yann", "Kouadio", 0) + "]";
}

// "<i>x</i>" (1 unread, three members), a group without subject (users listed), "Staff ES Plateau".
QByteArray threeGroups()
{
    // Group 12 has no subject, unread_count or users_count, which exercises the fallbacks: the
    // title "Groupe", zero unread and a member count taken from its two listed users. The unread
    // total is 1 + 0 + 4 = 5.
    return R"({"data":[{"id":11,"id_utilisateur":7,"sujet":"<i>x</i>","unread_count":1,"users_count":3},)"
           R"({"id":12,"id_utilisateur":9,"users":[{"id":1},{"id":2}]},)"
           R"({"id":13,"id_utilisateur":9,"sujet":"Staff ES Plateau","unread_count":4,)"
           R"("last_message":{"id":5,"id_utilisateur":4,"id_conversation":13,"message":"Bonjour",)"
           R"("author":{"id":4,"prenoms":"Awa","nom":"Diallo"}}}]})";
}

// The chat pane polls through the screens' waits: they wait until the test completes them.
const ScreenFixtureOptions homeOptions{.waits = VirtualSleeper::Mode::Manual, .waitForAnswers = true};

// The two lists, and what the chats opened beside them read and write.
void serveLists(ScreenFixture &f, const QByteArray &threads = threeThreads(), const QByteArray &groups = threeGroups())
{
    f.server.setRoute("GET", kThreadsPath, ScriptedResponse::json(200, threads));
    f.server.setRoute("GET", kGroupsPath, ScriptedResponse::json(200, groups));
    // These are the users whose chat opens beside the list in the tests: 4 and 5 from the threads,
    // and 21 from the picker. A test that opens another user in the wide layout needs that user's
    // routes here too.
    for (const qint64 user : {4, 5, 21}) {
        f.server.setRoute("GET", QStringLiteral("/api/messages/with/%1").arg(user), ScriptedResponse::json(200, "[]"));
        f.server.setRoute("PUT", QStringLiteral("/api/messages/with/%1/read").arg(user), ScriptedResponse::empty(204));
    }
    // Group 13 is the one that wide tests open, so it has its detail, messages and read answers.
    f.server.setRoute("GET", u"/api/conversations/13"_qs,
                      ScriptedResponse::json(200, R"({"id":13,"id_utilisateur":9,"sujet":"Staff ES Plateau"})"));
    f.server.setRoute("GET", u"/api/conversations/13/messages"_qs, ScriptedResponse::json(200, R"({"data":[]})"));
    f.server.setRoute("PUT", u"/api/conversations/13/read"_qs, ScriptedResponse::empty(204));
}

QList<ScreenRoute> testRoutes()
{
    // The chat pages are placeholders, so a narrow test can check the location and the object
    // handed over without building a real chat.
    QList<ScreenRoute> routes{
        screenRoute<ConversationsListScreen>(messaging_paths::conversations()),
        placeholderRoute(QStringLiteral("/messaging/private/:userId"), QStringLiteral("ChatScreen"), {}, true),
        placeholderRoute(QStringLiteral("/messaging/groups/:id"), QStringLiteral("ChatScreen"))};
    routes.append(labelRoutes({messaging_paths::directory(), messaging_paths::createGroup()}));
    return routes;
}

// The screen beside a fixed strip that stands for the shell, in a window of its own.
struct MessagingHome
{
    // The fixture must outlive this object, so tests declare it first. The screen is placed
    // straight into this window instead of being taken from the router's view; a navigation
    // therefore changes the router's location while the screen under test stays in place.
    MessagingHome(ScreenFixture &f, int windowWidth, int shellWidth = 0)
    {
        f.route(testRoutes(), messaging_paths::conversations());
        auto *row = new QHBoxLayout(&window);
        row->setContentsMargins(0, 0, 0, 0);
        row->setSpacing(0);
        auto *shell = new QWidget;
        // The fixed strip takes its width first and the screen stretches over the rest: a 1100
        // window with a 201 strip leaves the screen 899.
        shell->setFixedWidth(shellWidth);
        row->addWidget(shell);
        screen = new ConversationsListScreen(f.container);
        row->addWidget(screen, 1);
        window.resize(windowWidth, 760);
        window.show();
        // Tiles are collected by what is shown and sorted by position, so the window has to be on
        // display before a test reads them.
        QVERIFY(QTest::qWaitForWindowExposed(&window));
    }

    ContactsPanel *panel() const { return screen->contacts(); }

    // Thread tiles carry a "userId" property and group tiles a "groupId" one; a tile without the
    // named property yields an invalid variant and is skipped. Tests switch to a tab before they
    // read its tiles.
    QList<ContactTile *> tiles(const char *idName) const
    {
        QList<ContactTile *> found;
        for (ContactTile *tile : shown<ContactTile>(*panel()))
            if (tile->property(idName).isValid())
                found.append(tile);
        // Child widgets aren't listed in visual order, so tiles are sorted by their top edge.
        // Mapping to the panel gives tiles with different parents a common origin.
        std::sort(found.begin(), found.end(), [this](const ContactTile *a, const ContactTile *b) {
            return a->mapTo(panel(), QPoint()).y() < b->mapTo(panel(), QPoint()).y();
        });
        return found;
    }

    // Ids come back from top to bottom, so comparing with a list such as {4, 5, 6} checks the
    // order as well as the content.
    Ids ids(const char *idName) const
    {
        Ids found;
        for (const ContactTile *tile : tiles(idName))
            found.append(tile->property(idName).toLongLong());
        return found;
    }

    // Gives null when no shown tile has the id. Callers first wait for the rows to load, because
    // the result is used without a null check.
    ContactTile *tile(const char *idName, qint64 id) const
    {
        for (ContactTile *tile : tiles(idName))
            if (tile->property(idName).toLongLong() == id)
                return tile;
        return nullptr;
    }

    // Index 0 is the private threads and 1 the groups.
    void showTab(int index) const { panel()->tabs()->setCurrentIndex(index); }

    // The window owns the screen through its layout. The QPointer below turns null if the screen
    // is deleted first, as one test does on purpose.
    QWidget window;
    QPointer<ConversationsListScreen> screen;
};

// Returns whole label texts, so contains() on the result needs an exact match, not a fragment.
QStringList labelTexts(const QWidget &root)
{
    QStringList texts;
    for (const QLabel *label : shown<QLabel>(root))
        texts.append(label->text());
    return texts;
}

} // namespace

// Qt Test runs each private slot as a test, and a slot ending in _data supplies the rows for the
// test of the same name. Tests build their own fixture and window, so requests, routes and
// selection don't carry over from one to the next.
class TestConversationsListScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    void pageFrame()
    {
        ScreenFixture f{homeOptions};
        f.signIn(manager);
        serveLists(f);
        MessagingHome s(f, 1300);
        QCOMPARE(s.screen->title(), u"Messagerie");
        QCOMPARE(s.screen->directoryButton()->toolTip(), u"Groupes de discussion");
        QCOMPARE(s.screen->createGroupButton()->toolTip(), u"Créer un groupe");
        QCOMPARE(s.screen->newMessageButton()->text(), u"Nouveau message");
        // A floating button over the list's corner, clear of the conversation beside it.
        QCOMPARE(s.screen->floatingAction(), s.screen->newMessageButton());
        const QWidget *contacts = s.screen->contacts();
        // Compares the right edges of the button and the contacts panel, both in screen
        // coordinates. It is retried because the button's place depends on a finished layout.
        QTRY_VERIFY(
            s.screen->newMessageButton()->mapTo(s.screen, QPoint(s.screen->newMessageButton()->width(), 0)).x() <=
            contacts->mapTo(s.screen, QPoint(contacts->width(), 0)).x());
        QTRY_COMPARE(s.ids("userId"), (Ids{4, 5, 6}));
        QTest::mouseClick(s.screen->directoryButton(), Qt::LeftButton);
        QTRY_COMPARE(f.router->location(), messaging_paths::directory());
        // Goes back to the list first, so that the second button is tried from the same starting
        // location as the first.
        f.router->pop();
        QTest::mouseClick(s.screen->createGroupButton(), Qt::LeftButton);
        QTRY_COMPARE(f.router->location(), messaging_paths::createGroup());
    }

    // The layout follows the width the screen gets, not the window's.
    void layout_data()
    {
        QTest::addColumn<int>("windowWidth");
        QTest::addColumn<int>("shellWidth");
        QTest::addColumn<bool>("wide");
        // The two-pane layout starts at 900 inclusive. The last two rows use the same 1100 window
        // and differ by one pixel of strip: 1100 - 200 = 900 is wide, 1100 - 201 = 899 is not.
        QTest::newRow("900 without shell") << 900 << 0 << true;
        QTest::newRow("899 without shell") << 899 << 0 << false;
        QTest::newRow("1100 window, 900 left by the shell") << 1100 << 200 << true;
        QTest::newRow("1100 window, 899 left by the shell") << 1100 << 201 << false;
    }

    void layout()
    {
        QFETCH(int, windowWidth);
        QFETCH(int, shellWidth);
        QFETCH(bool, wide);
        ScreenFixture f{homeOptions};
        f.signIn(manager);
        serveLists(f);
        MessagingHome s(f, windowWidth, shellWidth);
        QTRY_COMPARE(s.screen->panes()->isWide(), wide);
        QTRY_COMPARE(s.ids("userId").size(), 3);
        if (wide) {
            // Wide, the list keeps a fixed 360 and the right pane shows a hint until something is
            // chosen.
            QCOMPARE(s.panel()->width(), 360);
            QVERIFY(s.screen->rightPane());
            QVERIFY(qobject_cast<EmptyState *>(s.screen->rightPane()));
            QVERIFY(labelTexts(*s.screen->rightPane()).contains(u"Sélectionnez une conversation"));
            QVERIFY(labelTexts(*s.screen->rightPane()).contains(u"Choisissez un contact ou un groupe dans la liste."));
        } else {
            // Narrow, the right pane is null rather than hidden, and the list takes the full width
            // of the screen.
            QVERIFY(!s.screen->rightPane());
            QCOMPARE(s.panel()->width(), s.screen->width());
        }
    }

    // A thread, then a group, then the same group: the pane is replaced, then kept.
    void selection()
    {
        ScreenFixture f{homeOptions};
        f.signIn(manager);
        serveLists(f);
        MessagingHome s(f, 1300);
        QTRY_COMPARE(s.ids("userId").size(), 3);
        QTest::mouseClick(s.tile("userId", 5), Qt::LeftButton);
        // The key is "u" or "g" followed by the id, so a user and a group with the same number
        // stay distinct. It is compared without waiting: the click itself must set it.
        QCOMPARE(s.screen->selectionKey(), u"u5");
        QPointer<QWidget> threadPane = s.screen->rightPane();
        QCOMPARE(threadPane->property("paneKey").toString(), u"u5");
        auto *chat = qobject_cast<ChatPane *>(threadPane.data());
        QVERIFY(chat);
        QCOMPARE(chat->userId(), 5);
        QVERIFY(!chat->isGroup());
        QVERIFY(s.tile("userId", 5)->isSelected());

        s.showTab(1);
        QTRY_COMPARE(s.ids("groupId").size(), 3);
        QTest::mouseClick(s.tile("groupId", 13), Qt::LeftButton);
        QCOMPARE(s.screen->selectionKey(), u"g13");
        // The QPointer becomes null once the old pane is destroyed, which proves the pane was
        // replaced and not just covered. The wait allows for a deletion that happens later in the
        // event loop.
        QTRY_VERIFY(!threadPane);
        QPointer<QWidget> groupPane = s.screen->rightPane();
        QCOMPARE(groupPane->property("paneKey").toString(), u"g13");
        QCOMPARE(qobject_cast<ChatPane *>(groupPane.data())->conversationId(), 13);
        QVERIFY(s.tile("groupId", 13)->isSelected());
        s.showTab(0);
        // Both tabs share one selection, so choosing group 13 must have cleared the tint on thread
        // 5.
        QVERIFY(!s.tile("userId", 5)->isSelected());

        s.showTab(1);
        QTest::mouseClick(s.tile("groupId", 13), Qt::LeftButton);
        // Compares pointers, not keys: a pane rebuilt for the same group would have the right key
        // but would fail here.
        QCOMPARE(s.screen->rightPane(), groupPane.data());
    }

    // Narrow, the choice stays stored and tinted without a pane, and shows again once wide.
    void selectionOutlivesANarrowWindow()
    {
        ScreenFixture f{homeOptions};
        f.signIn(manager);
        serveLists(f);
        MessagingHome s(f, 1300);
        QTRY_COMPARE(s.ids("userId").size(), 3);
        QTest::mouseClick(s.tile("userId", 4), Qt::LeftButton);
        // 800 is below the 900 limit, so the pane goes away while the stored choice must survive.
        s.window.resize(800, 760);
        QTRY_VERIFY(!s.screen->panes()->isWide());
        QVERIFY(!s.screen->rightPane());
        QVERIFY(s.tile("userId", 4)->isSelected());
        s.window.resize(1300, 760);
        QTRY_VERIFY(s.screen->panes()->isWide());
        QVERIFY(s.screen->rightPane());
        QCOMPARE(s.screen->rightPane()->property("paneKey").toString(), u"u4");
    }

    // Narrow, a conversation opens on its own page; back from it, both lists reload.
    void narrowOpensThePageAndReloadsOnReturn_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("location");
        QTest::newRow("thread") << 0 << qint64(5) << messaging_paths::privateChat(5);
        QTest::newRow("group") << 1 << qint64(12) << messaging_paths::group(12);
    }

    void narrowOpensThePageAndReloadsOnReturn()
    {
        QFETCH(int, tab);
        QFETCH(qint64, id);
        QFETCH(QString, location);
        ScreenFixture f{homeOptions};
        f.signIn(manager);
        serveLists(f);
        MessagingHome s(f, 800);
        s.showTab(tab);
        const char *idName = tab == 0 ? "userId" : "groupId";
        QTRY_COMPARE(s.ids(idName).size(), 3);
        QTest::mouseClick(s.tile(idName, id), Qt::LeftButton);
        QTRY_COMPARE(f.router->location(), location);
        // A conversation opened on its own page isn't stored as the selection, unlike a choice
        // made in the wide layout.
        QCOMPARE(s.screen->selectionKey(), QString());
        if (tab == 0) {
            auto *page = f.router->view()->findChild<PlaceholderPage *>();
            QVERIFY(page);
            // The pointer form of any_cast gives null when the object has another type, so a
            // mismatch fails the next check instead of throwing.
            const auto *participant = std::any_cast<MessageParticipant>(&page->passedObject());
            QVERIFY(participant);
            QCOMPARE(participant->id, 5);
            QCOMPARE(participant->fullName(), u"Hélène Koné");
        }
        // Counted after the page has opened and before going back, so the expected + 1 is the
        // reload caused by the return. Both counts must rise whichever tab was in use.
        const qsizetype threadLoads = f.server.requestsTo(kThreadsPath).size();
        const qsizetype groupLoads = f.server.requestsTo(kGroupsPath).size();
        f.router->pop();
        QTRY_COMPARE(f.server.requestsTo(kThreadsPath).size(), threadLoads + 1);
        QTRY_COMPARE(f.server.requestsTo(kGroupsPath).size(), groupLoads + 1);
    }

    void filter_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Ids>("threads");
        QTest::addColumn<Ids>("groups");
        QTest::newRow("empty") << "" << Ids{4, 5, 6} << Ids{11, 12, 13};
        // Outer blanks are trimmed and case is ignored, so "  KOU " finds Kouadio; Koné has no
        // "kou" and stays out.
        QTest::newRow("blanks and capitals") << "  KOU " << Ids{6} << Ids{};
        QTest::newRow("accented name") << "hélène" << Ids{5} << Ids{};
        // Accents are not folded: "helene" doesn't find Hélène, although "hélène" in small letters
        // does.
        QTest::newRow("accents exact") << "helene" << Ids{} << Ids{};
        // Only names and subjects are searched. Every thread's last message, "Salut ...", and the
        // "participant(s)" subtitles contain an "s", yet the sole match is "Staff ES Plateau".
        QTest::newRow("subject, absent one left out") << "s" << Ids{} << Ids{13};
        QTest::newRow("markup is text") << "<i>" << Ids{} << Ids{11};
    }

    void filter()
    {
        QFETCH(QString, typed);
        QFETCH(Ids, threads);
        QFETCH(Ids, groups);
        ScreenFixture f{homeOptions};
        f.signIn(manager);
        serveLists(f);
        MessagingHome s(f, 1300);
        QTRY_COMPARE(s.ids("userId").size(), 3);
        // Both lists must have finished loading before the requests are counted, or a late answer
        // to the first load could be mistaken for a request caused by typing.
        QTRY_COMPARE(s.panel()->groups()->face(), ui::ListTemplate::Face::Data);
        const qsizetype requests = f.server.requests().size();
        s.panel()->searchField()->setText(typed);
        // No wait here: the thread rows must already be filtered when setText returns. The same
        // text then applies to the groups after the tab change.
        QCOMPARE(s.ids("userId"), threads);
        s.showTab(1);
        QTRY_COMPARE(s.ids("groupId"), groups);
        QCOMPARE(f.server.requests().size(), requests); // filtered in memory
        // Each tab's empty state, "Aucun groupe" also while the user has groups.
        QCOMPARE(s.panel()->groups()->face() == ui::ListTemplate::Face::Empty, groups.isEmpty());
        if (groups.isEmpty()) {
            QVERIFY(labelTexts(*s.panel()).contains(u"Aucun groupe"));
            QVERIFY(labelTexts(*s.panel()).contains(u"Rejoignez ou créez un groupe de discussion."));
            QAbstractButton *browse = buttonReading(*s.panel(), QStringLiteral("Parcourir les groupes"));
            QVERIFY(browse);
            // The empty state's button leads to the directory. The checks below still work because
            // the screen stays in its own window after the navigation.
            QTest::mouseClick(browse, Qt::LeftButton);
            QTRY_COMPARE(f.router->location(), messaging_paths::directory());
        }
        s.showTab(0);
        QCOMPARE(s.panel()->threads()->face() == ui::ListTemplate::Face::Empty, threads.isEmpty());
        if (threads.isEmpty()) {
            QVERIFY(labelTexts(*s.panel()).contains(u"Aucune conversation"));
            QVERIFY(labelTexts(*s.panel()).contains(u"Démarrez une discussion avec le bouton « Nouveau message »."));
        }
    }

    void pills_data()
    {
        QTest::addColumn<QByteArray>("threads");
        QTest::addColumn<int>("threadStatus");
        QTest::addColumn<int>("privateCount");
        QTest::addColumn<int>("groupCount");
        // The pill is the sum over a list: 2 + 3 + 0 for the threads, and 1 + 0 + 4 for the
        // groups, where the group without unread_count adds nothing.
        QTest::newRow("sums") << threeThreads() << 200 << 5 << 5;
        QTest::newRow("zero") << QByteArray("[" + threadJson(6, "Yann", "Kouadio", 0) + "]") << 200 << 0 << 5;
        // The body still holds threads with unread messages, but with status 500 the count must be
        // 0, and the groups keep their own 5.
        QTest::newRow("failed") << threeThreads() << 500 << 0 << 5;
    }

    void pills()
    {
        QFETCH(QByteArray, threads);
        QFETCH(int, threadStatus);
        QFETCH(int, privateCount);
        QFETCH(int, groupCount);
        ScreenFixture f{homeOptions};
        f.signIn(manager);
        serveLists(f, threads);
        // Replaces the 200 answer that serveLists has just set with the row's status.
        f.server.setRoute("GET", kThreadsPath, ScriptedResponse::json(threadStatus, threads));
        MessagingHome s(f, 1300);
        // A count of 0 is also what the tab shows during loading, so the test waits for the list
        // to settle before it trusts a zero.
        QTRY_VERIFY(s.panel()->threads()->face() != ui::ListTemplate::Face::Loading);
        QTRY_COMPARE(s.panel()->tabs()->tabCount(1), groupCount);
        QCOMPARE(s.panel()->tabs()->tabCount(0), privateCount);
    }

    // While the threads load for the first time there is no pill.
    void noPillWhileLoading()
    {
        ScreenFixture f{homeOptions};
        f.signIn(manager);
        serveLists(f);
        ScriptedResponse slow = ScriptedResponse::json(200, threeThreads());
        // The delay lets the groups arrive first, which leaves a moment when their count is 5 and
        // the threads are still loading.
        slow.delay = std::chrono::milliseconds(300);
        f.server.setRoute("GET", kThreadsPath, slow);
        MessagingHome s(f, 1300);
        QTRY_COMPARE(s.panel()->tabs()->tabCount(1), 5);
        QCOMPARE(s.panel()->threads()->face(), ui::ListTemplate::Face::Loading);
        // A count of 0 stands for no pill.
        QCOMPARE(s.panel()->tabs()->tabCount(0), 0);
        QTRY_COMPARE(s.panel()->tabs()->tabCount(0), 5);
    }

    // A failed list retries both lists; the other tab keeps its rows.
    void retryReloadsBothLists()
    {
        ScreenFixture f{homeOptions};
        f.signIn(manager);
        serveLists(f);
        f.server.setRoute("GET", kThreadsPath, ScriptedResponse::json(500, R"({"message":"Panne"})"));
        MessagingHome s(f, 1300);
        QTRY_COMPARE(s.panel()->threads()->face(), ui::ListTemplate::Face::Error);
        // Waits for the groups' first load to finish, so the count taken next is a firm base for
        // the + 1 after the retry.
        QTRY_COMPARE(s.panel()->groups()->face(), ui::ListTemplate::Face::Data);
        const qsizetype groupLoads = f.server.requestsTo(kGroupsPath).size();
        // The route is changed before the click because the retry is answered by whatever is
        // scripted when its request arrives.
        f.server.setRoute("GET", kThreadsPath, ScriptedResponse::json(200, threeThreads()));
        QTest::mouseClick(buttonReading(*s.panel(), QStringLiteral("Réessayer")), Qt::LeftButton);
        QTRY_COMPARE(s.ids("userId"), (Ids{4, 5, 6}));
        QTRY_COMPARE(f.server.requestsTo(kGroupsPath).size(), groupLoads + 1);
        // Checked once and without waiting, right after the second groups request is seen: the
        // list must keep its rows during a reload instead of falling back to the loading face.
        QVERIFY(s.panel()->groups()->face() == ui::ListTemplate::Face::Data);
    }

    void tiles()
    {
        ScreenFixture f{homeOptions};
        f.signIn(manager);
        serveLists(f);
        MessagingHome s(f, 1300);
        QTRY_COMPARE(s.ids("userId").size(), 3);
        ContactTile *awa = s.tile("userId", 4);
        // fullText is compared rather than the drawn text, which may be shortened to fit the tile.
        QCOMPARE(awa->titleLabel()->fullText(), u"Awa Diallo");
        QCOMPARE(awa->subtitleLabel()->fullText(), u"Salut Awa");
        QCOMPARE(awa->unreadShown(), 2);
        QCOMPARE(s.tile("userId", 6)->unreadShown(), 0);
        s.showTab(1);
        QTRY_COMPARE(s.ids("groupId").size(), 3);
        ContactTile *markup = s.tile("groupId", 11);
        QCOMPARE(markup->titleLabel()->fullText(), u"<i>x</i>");
        // Subjects come from users, so the label must use plain text; as rich text, "<i>x</i>"
        // would appear as an italic x.
        QCOMPARE(markup->titleLabel()->textFormat(), Qt::PlainText);
        // Without a last message the subtitle gives the member count, here from users_count, and
        // the time is empty. Group 12 below gets its 2 from the listed users.
        QCOMPARE(markup->subtitleLabel()->fullText(), u"3 participant(s)");
        QCOMPARE(markup->timeText(), QString());
        QCOMPARE(s.tile("groupId", 12)->titleLabel()->fullText(), u"Groupe");
        QCOMPARE(s.tile("groupId", 12)->subtitleLabel()->fullText(), u"2 participant(s)");
        // In a group the preview starts with the author's first name, while a private thread shows
        // the bare message.
        QCOMPARE(s.tile("groupId", 13)->subtitleLabel()->fullText(), u"Awa: Bonjour");
    }

    // "Nouveau message": the person picked opens beside the list; closing the picker opens nothing.
    void newMessage_data()
    {
        QTest::addColumn<bool>("picks");
        QTest::newRow("picked") << true;
        QTest::newRow("dismissed") << false;
    }

    void newMessage()
    {
        QFETCH(bool, picks);
        ScreenFixture f{homeOptions};
        f.signIn(manager);
        serveLists(f);
        // User 21 has no thread in the list, so picking this person also covers starting a
        // conversation that doesn't exist yet.
        f.server.setRoute("GET", kHomeUsersPath,
                          ScriptedResponse::json(200, R"({"data":[{"id":21,"prenoms":"Franck","nom":"Kessié"}]})"));
        MessagingHome s(f, 1300);
        QTRY_COMPARE(s.ids("userId").size(), 3);
        QTest::mouseClick(s.screen->newMessageButton(), Qt::LeftButton);
        auto *picker = s.window.findChild<UserPickerSheet *>();
        QVERIFY(picker);
        QTRY_COMPARE(shown<QAbstractButton>(*picker, QStringLiteral("userPickerRow")).size(), 1);
        // The picker loads people at once, with a search value that is absent or empty.
        QCOMPARE(f.server.requestsTo(kHomeUsersPath).first().queryMap().value(QStringLiteral("search")), QString());
        if (picks)
            QTest::mouseClick(shown<QAbstractButton>(*picker, QStringLiteral("userPickerRow")).first(), Qt::LeftButton);
        else
            QTest::keyClick(picker->searchField()->lineEdit(), Qt::Key_Escape);
        // A sheet counts as closed when it is destroyed or merely hidden, so the check doesn't
        // depend on when it is deleted.
        QTRY_VERIFY(!s.window.findChild<ui::BottomSheet *>() || !s.window.findChild<ui::BottomSheet *>()->isVisible());
        QCOMPARE(s.screen->selectionKey(), picks ? u"u21"_qs : QString());
        // After a dismissal the wide layout still has a right pane, but it carries no paneKey; the
        // missing property reads as an empty string.
        QCOMPARE(s.screen->rightPane()->property("paneKey").toString(), picks ? u"u21"_qs : QString());
    }

    // Closing the page while the picker is open opens nothing.
    void pickerOutlivingThePage()
    {
        ScreenFixture f{homeOptions};
        f.signIn(manager);
        serveLists(f);
        f.server.setRoute("GET", kHomeUsersPath,
                          ScriptedResponse::json(200, R"({"data":[{"id":21,"prenoms":"Franck","nom":"Kessié"}]})"));
        MessagingHome s(f, 1300);
        QTRY_COMPARE(s.ids("userId").size(), 3);
        QTest::mouseClick(s.screen->newMessageButton(), Qt::LeftButton);
        // The picker is looked up under the window, not the screen, which is why it can still be
        // there after the screen is deleted.
        QPointer<UserPickerSheet> picker = s.window.findChild<UserPickerSheet *>();
        QTRY_COMPARE(shown<QAbstractButton>(*picker, QStringLiteral("userPickerRow")).size(), 1);
        // The row is fetched before the deletion so that the click can follow it directly.
        QAbstractButton *row = shown<QAbstractButton>(*picker, QStringLiteral("userPickerRow")).first();
        // Deleting the screen also removes it from the window's children, so the window won't
        // delete it a second time. The pick that follows must not act on the screen that is gone,
        // and the location must not change.
        delete s.screen.data();
        QTest::mouseClick(row, Qt::LeftButton);
        QCOMPARE(f.router->location(), messaging_paths::conversations());
    }

    // A group chosen (two panes when wide, the list alone when narrow), then the picker over it.
    void rendersInBothThemes_data() { test::addThemeWidthRows(); }

    void rendersInBothThemes()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        // The theme is set before the screen is built and without a transition, so contrast is
        // measured on final colours.
        ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                    ui::ThemeManager::Transition::Immediate);
        ScreenFixture f{homeOptions};
        f.signIn(manager);
        serveLists(f);
        f.server.setRoute("GET", kHomeUsersPath,
                          ScriptedResponse::json(200, R"({"data":[{"id":21,"prenoms":"Franck","nom":"Kessié"}]})"));
        MessagingHome s(f, width);
        s.showTab(1);
        QTRY_COMPARE(s.ids("groupId").size(), 3);
        // Narrow, a click would open the chat on its own page, so the list is measured with
        // nothing chosen.
        if (s.screen->panes()->isWide())
            QTest::mouseClick(s.tile("groupId", 13), Qt::LeftButton);
        QCoreApplication::processEvents();
        // The scene names both the contrast report and the images; a dark row of width 900 gives
        // "messaging-home-900-dark".
        const QString scene = QStringLiteral("messaging-home-%1-%2").arg(width).arg(dark ? "dark" : "light");
        const QStringList failures = contrastFailures(measureTexts(scene, &s.window));
        QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
        // Images are written when this variable names a folder, which is created if needed; when
        // it is unset or empty, the contrast check still runs. With a folder set, an image that
        // can't be saved fails the test.
        const QString folder = qEnvironmentVariable("KELZA_SHOTS_DIR");
        if (!folder.isEmpty()) {
            QDir().mkpath(folder);
            QVERIFY(render(&s.window).save(QDir(folder).filePath(scene + QStringLiteral(".png"))));
        }
        QTest::mouseClick(s.screen->newMessageButton(), Qt::LeftButton);
        // Waits for the person's row, so the second image shows a filled picker and not one still
        // loading.
        QTRY_COMPARE(shown<QAbstractButton>(*s.window.findChild<UserPickerSheet *>(), u"userPickerRow"_qs).size(), 1);
        if (!folder.isEmpty())
            QVERIFY(render(&s.window).save(QDir(folder).filePath(scene + QStringLiteral("-picker.png"))));
        // Puts the light theme back, since the theme is set outside the fixture and would
        // otherwise remain after the row.
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    }
};

// The .moc include after this is required because a Q_OBJECT class is defined in a .cpp file;
// without it the class's meta-object code would be missing at link time.
KELZA_TEST_MAIN(TestConversationsListScreen)
#include "tst_conversations_list_screen.moc"
