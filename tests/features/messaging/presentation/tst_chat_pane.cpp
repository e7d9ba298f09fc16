/*
 * Runs the chat pane against a scripted server and a virtual clock, and checks what it shows,
 * requests and sends. The free functions build the JSON threads, Chat opens the pane over a plain
 * page and closes it again, and chatRows turns the list into strings to compare with a whole
 * expected list. A test scripts its answers first, opens the pane, waits for the first load, then
 * moves the clock or sends input and compares widgets and recorded requests. Answers come through
 * the event loop, so what depends on them is awaited with the QTRY macros. Poll ticks and hold
 * delays come from the fixture's sleeper and pass only when a test advances it.
 */
#include "features/messaging/application/messaging_providers.h"
#include "features/messaging/messaging_routes.h"
#include "features/messaging/presentation/chat_pane.h"
#include "features/messaging/presentation/chat_screen.h"
#include "features/messaging/presentation/widgets/chat_bubble_row.h"
#include "features/messaging/presentation/widgets/chat_composer.h"
#include "features/messaging/presentation/widgets/chat_header.h"
#include "platform/routing/navigation.h"
#include "platform/ui/bottom_sheet.h"
#include "platform/ui/button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/label.h"
#include "platform/ui/press_and_hold.h"
#include "platform/ui/record_list.h"
#include "shared/paths/messaging_paths.h"
#include "shared/widgets/app_avatar.h"
#include "shared/widgets/multi_line_field.h"
#include "shared/widgets/pill_text.h"
#include "shared/widgets/scaled_down_label.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QContextMenuEvent>
#include <QLocale>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <boost/json/parse.hpp>
#include <boost/json/value.hpp>

#include <ctime>

using namespace kelza;
using namespace kelza::test;
using namespace std::chrono_literals;

namespace {

// Local dates as the server writes them without a zone (read as local time).
QByteArray chatLocalTime(int daysAgo, int hour, int minute)
{
    // A QDateTime in local time prints no offset in ISO form, as in "2026-03-01T08:00:00", which
    // is what makes the result zoneless. Counting days back from today keeps the "Hier" and
    // "Aujourd'hui" separators true on whatever day the tests run.
    return QDateTime(QDate::currentDate().addDays(-daysAgo), QTime(hour, minute)).toString(Qt::ISODate).toUtf8();
}

// The day ten days ago, as the UTC times of the fixture name it.
QByteArray chatOlderDay()
{
    // Gives the bare date, such as "2026-03-01"; chatGroupFixture appends the time and the Z that
    // makes it UTC.
    return QDate::currentDate().addDays(-10).toString(Qt::ISODate).toUtf8();
}

// Builds the expected text of a day separator, such as "dimanche 1 mars", with an explicit French
// locale so that the machine's own locale does not matter.
QString chatFrenchDay(const QDate &date)
{
    return QLocale(QLocale::French).toString(date, QStringLiteral("dddd d MMMM"));
}

// Builds a user object. A null pointer becomes a JSON null while "" becomes an empty string, so
// tests can tell a missing name from an empty one.
QByteArray chatPerson(qint64 id, const char *prenoms, const char *nom)
{
    // The value is put between quotes without any escaping, so names must not hold quotes,
    // backslashes or control characters.
    const auto text = [](const char *value) { return value ? '"' + QByteArray(value) + '"' : QByteArray("null"); };
    return R"({"id":)" + QByteArray::number(id) + R"(,"prenoms":)" + text(prenoms) + R"(,"nom":)" + text(nom) +
        R"(,"avatar":null})";
}

// Builds a message of conversation 3. The author and the date are inserted as raw JSON: a caller
// passes quoted(...) for a date string or "null" for none, while the text gets its quotes here.
QByteArray chatGroupMessage(qint64 id, qint64 author, const QByteArray &authorJson, const QByteArray &createdAt,
                            const char *text = "Salut")
{
    return R"({"id":)" + QByteArray::number(id) + R"(,"id_utilisateur":)" + QByteArray::number(author) +
        R"(,"id_conversation":3,"message":")" + text + R"(","created_at":)" + createdAt + R"(,"author":)" + authorJson +
        '}';
}

// Private counterpart of chatGroupMessage, with the same rule for raw JSON. Sender and receiver
// are null by default, so a thread names nobody unless a test asks for it; the ids are still there
// to tell the sides apart.
QByteArray chatPrivateMessage(qint64 id, qint64 from, qint64 to, int statut, const QByteArray &createdAt,
                              const QByteArray &sender = "null", const QByteArray &receiver = "null",
                              const char *text = "Bonjour")
{
    return R"({"id":)" + QByteArray::number(id) + R"(,"id_expediteur":)" + QByteArray::number(from) +
        R"(,"id_destinataire":)" + QByteArray::number(to) + R"(,"message":")" + text + R"(","statut":)" +
        QByteArray::number(statut) + R"(,"created_at":)" + createdAt + R"(,"sender":)" + sender + R"(,"receiver":)" +
        receiver + '}';
}

// Makes a JSON string of a date; without it the date would go into the message as bare text and
// the whole thread would not parse.
QByteArray quoted(const QByteArray &text)
{
    return '"' + text + '"';
}

// A run by Awa across three days (the first two one UTC evening either side of local
// midnight), one by the signed-in member (7) today, one without a date and one with a date
// that does not read, both by a member without names.
QByteArray chatGroupFixture()
{
    // The second person has neither first nor last name, so the expected rows of messages 5 and 6
    // carry no "name:" part.
    const QByteArray awa = chatPerson(21, "Awa", "Ndiaye");
    const QByteArray anonymous = chatPerson(22, nullptr, nullptr);
    const QByteArray older = chatOlderDay();
    // Message 4 is the newest dated one but comes first here, so the expected rows also prove that
    // the pane orders the messages itself. With the local zone one hour ahead of UTC, T22:00:00Z
    // reads 23:00 on the older day and T23:30:00Z reads 00:30 on the next, which puts a day
    // separator between messages 1 and 2.
    return "{\"data\":[" + chatGroupMessage(4, 7, chatPerson(7, "Moi", "Même"), quoted(chatLocalTime(0, 8, 0))) + ',' +
        chatGroupMessage(1, 21, awa, quoted(older + "T22:00:00Z")) + ',' +
        chatGroupMessage(2, 21, awa, quoted(older + "T23:30:00Z"), "<b>x</b>") + ',' +
        chatGroupMessage(3, 21, awa, quoted(chatLocalTime(1, 20, 0))) + ',' +
        chatGroupMessage(5, 22, anonymous, "null") + ',' + chatGroupMessage(6, 22, anonymous, "\"pas une date\"") +
        "]}";
}

// Awa (21) writes first; the member (7) answers three times: read, unread, and a statut
// that is not 1.
QByteArray chatPrivateFixture()
{
    // The statut values 1, 0 and 2 of the member's answers lead to read, unread and unread in the
    // expected rows: only 1 counts as read. Awa's message also has 1, yet a received message shows
    // no mark.
    return "[" + chatPrivateMessage(10, 21, 7, 1, quoted(chatLocalTime(0, 8, 0))) + ',' +
        chatPrivateMessage(11, 7, 21, 1, quoted(chatLocalTime(0, 8, 5))) + ',' +
        chatPrivateMessage(12, 7, 21, 0, quoted(chatLocalTime(0, 8, 10))) + ',' +
        chatPrivateMessage(13, 7, 21, 2, quoted(chatLocalTime(0, 8, 15))) + "]";
}

// A chat opened as a page of its own over "/", with the screens' waits in virtual time; at its
// end the page is closed and every wait it left runs out.
struct Chat
{
    // Declared before the pointer to the pane and used by every method; the destructor body still
    // needs it to close the page and run out the waits.
    ScreenFixture f;

    // The pane's own requests (marking read) are waited for before the fixture ends.
    explicit Chat(const Account &account = member)
        : f({.waits = VirtualSleeper::Mode::Manual, .waitForAnswers = true})
    {
        // The account is set before any page opens, because the pane decides from it which bubbles
        // are the user's own.
        f.signIn(account);
        for (const char *path :
             {"/api/messages/with/21/read", "/api/messages/with/22/read", "/api/conversations/3/read"})
            f.server.setRoute("PUT", QString::fromUtf8(path), ScriptedResponse::json(200, R"({"message":"ok"})"));
        // "/" is a plain label page. The pane is opened on top of it, so popping the pane leaves a
        // page behind.
        f.route(messagingRoutes() + labelRoutes({QStringLiteral("/")}), QStringLiteral("/"));
    }

    // Closes the pane if a test has not already done so, as poll and paneRemovedDuringASend do.
    // Popping without that check would act on the page below.
    ~Chat()
    {
        if (opened)
            Navigation(f.container).pop();
        // The page goes away through the event loop. The QPointer turns null once the pane is
        // destroyed, which makes it the sign that closing is over.
        QTRY_VERIFY(!opened);
        // Comes after the pane is gone, so that the waits run out without a live pane that could
        // start new ones.
        f.sleeper->completeAll();
    }

    // Opens a pane for a user or for a conversation; callers give one id and leave the other
    // empty. Server routes have to be set before this call, since the pane asks for its messages
    // as soon as it opens. It does not wait for them: loaded() does.
    ChatPane *open(std::optional<qint64> userId, std::optional<qint64> conversationId,
                   std::optional<MessageParticipant> participant = {}, int width = 900)
    {
        f.show(width);
        Navigation(f.container).openPage(new ChatPane(f.container, userId, conversationId, participant, true));
        // The pane is looked up from the fixture rather than kept from the new expression, so a
        // page that did not open gives null and the caller's QVERIFY fails cleanly.
        opened = f.page<ChatPane>();
        return opened;
    }

    // Scripts one fixed answer for the thread with user 21, opens the pane and waits for the first
    // load. Tests that need a sequence of answers or another window width call open() themselves.
    ChatPane *openPrivate(const QByteArray &thread, std::optional<MessageParticipant> participant = {})
    {
        f.server.setRoute("GET", QStringLiteral("/api/messages/with/21"), ScriptedResponse::json(200, thread));
        ChatPane *pane = open(21, std::nullopt, participant);
        // loaded() reads the pane through the pointer, so it runs only when there is one.
        if (pane)
            loaded();
        return pane;
    }

    // Group counterpart of openPrivate for conversation 3. Only the messages are awaited; the
    // details are a separate request and may still be on the way when this returns, so the tests
    // wait for the header on their own.
    ChatPane *openGroup(const QByteArray &messages, const ScriptedResponse &detail)
    {
        f.server.setRoute("GET", QStringLiteral("/api/conversations/3/messages"),
                          ScriptedResponse::json(200, messages));
        f.server.setRoute("GET", QStringLiteral("/api/conversations/3"), detail);
        ChatPane *pane = open(std::nullopt, 3);
        if (pane)
            loaded();
        return pane;
    }

    // Waits until the list has left its loading face, whatever it shows then: data, empty or
    // error. It is a void method of its own because QTRY_VERIFY leaves with a bare return on
    // failure, which would not compile in the methods that return the pane.
    void loaded() { QTRY_VERIFY(opened->messages()->face() != ui::ListTemplate::Face::Loading); }

    // Counts the requests to one path by method. The method matters: in a group the same path
    // serves the GET that reads the messages and the POST that sends one.
    qsizetype requestsTo(const char *method, const QString &path) const
    {
        qsizetype count = 0;
        for (const RecordedRequest &request : f.server.requestsTo(path))
            count += request.method == method;
        return count;
    }

    // The body of the last POST to `path`.
    boost::json::value postedBody(const QString &path) const
    {
        // Each POST overwrites the one before, so the last wins; without any POST the result is a
        // JSON null, which equals no expected body.
        boost::json::value body;
        for (const RecordedRequest &request : f.server.requestsTo(path))
            if (request.method == "POST")
                body = request.jsonBody();
        return body;
    }

    // Guarded pointer: it turns null by itself when the pane is destroyed, and tests read that as
    // "the pane is closed".
    QPointer<ChatPane> opened;
};

// What the list shows, top to bottom: "[day]" for a separator, else the message id, its side,
// then its name, avatar, time and read mark when it has them.
QStringList chatRows(ChatPane *pane)
{
    // A message row reads like "11 right time:08:05 read". One string per key keeps the number and
    // order of the rows comparable in a single step.
    QStringList rows;
    const ui::CardView *view = pane->messages()->cards();
    for (const ui::CardView::Key key : view->keys()) {
        QWidget *card = view->cardOf(key);
        // Cards are built over several turns of the event loop, so a key may have none yet. The
        // placeholder keeps the row in the count and lets a QTRY comparison go on until the card
        // is there.
        if (!card) {
            rows.append(QStringLiteral("<not built>"));
            continue;
        }
        // Looked for first, since a separator's card holds no message and would otherwise end as
        // "<unknown>".
        if (const auto *pill = card->findChild<PillText *>(QStringLiteral("chatDayLabel"))) {
            rows.append(u"[%1]"_qs.arg(pill->label()->text()));
            continue;
        }
        const auto *row = qobject_cast<ChatBubbleRow *>(card);
        if (!row) {
            rows.append(QStringLiteral("<unknown>"));
            continue;
        }
        // The side is read from the real geometry, by comparing the bubble's centre with the
        // middle of its row, so a wrong alignment fails even if the row's data is right.
        const QRect bubble = row->bubble()->geometry();
        QStringList parts{QString::number(row->property("messageId").toLongLong()),
                          bubble.center().x() > row->width() / 2 ? u"right"_qs : u"left"_qs};
        // Name, avatar and marks are added only when shown, so an expected string without them
        // also asserts their absence.
        if (const QList<ui::Label *> names = shown<ui::Label>(*row, QStringLiteral("chatSender")); !names.isEmpty())
            parts.append(u"name:"_qs + names.first()->text());
        if (!shown<AppAvatar>(*row, QStringLiteral("chatAvatar")).isEmpty())
            parts.append(u"avatar"_qs);
        // The time label must exist in every bubble row; a message without a readable date gives
        // an empty text, hence the bare "time:" in the expected rows.
        parts.append(u"time:"_qs + row->findChild<ui::Label *>(QStringLiteral("chatTime"))->text());
        if (!shown<QWidget>(*row, QStringLiteral("chatReadMark")).isEmpty())
            parts.append(u"read"_qs);
        if (!shown<QWidget>(*row, QStringLiteral("chatUnreadMark")).isEmpty())
            parts.append(u"unread"_qs);
        rows.append(parts.join(u' '));
    }
    return rows;
}

// Cards are keyed by message id, so the id finds the row directly. The result is null until the
// card is built, which is why tests wait with QTRY_VERIFY before they use the bubble.
ChatBubbleRow *chatRowOf(ChatPane *pane, qint64 id)
{
    return qobject_cast<ChatBubbleRow *>(pane->messages()->cards()->cardOf(id));
}

// Sets the text at once instead of typing it, then presses the real button, so blank and
// multi-line texts reach the pane exactly as given.
void typeAndSend(ChatPane *pane, const QString &text)
{
    pane->composer()->setText(text);
    QTest::mouseClick(pane->composer()->sendButton(), Qt::LeftButton);
}

// Returns the first visible sheet at any depth below the window, or null. Hidden sheets are passed
// over, as an object may outlive its time on screen.
ui::BottomSheet *shownSheet(QWidget *window)
{
    for (ui::BottomSheet *sheet : window->findChildren<ui::BottomSheet *>())
        if (sheet->isVisible())
            return sheet;
    return nullptr;
}

} // namespace

// Qt Test runs the private slots, each once per row of its _data slot if there is one. Each run
// builds its own Chat or fixture, so no server script, clock or pane is carried from one row to
// the next; the time zone set at the start is the state they share.
class TestChatPane : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase()
    {
        // One hour ahead of UTC, so that a UTC evening may be the next local day.
        qputenv("TZ", "Africa/Douala");
        // Makes the C library read the new TZ value. It runs before any screen or date is made,
        // because the expected 23:00 and 00:30 depend on the zone.
        tzset();
        prepareScreens();
    }

    // An empty participant stands for none given. The rows cover the sources of the title: the
    // messages, the participant handed over, and the fallback built from the user id.
    void privateHeader_data()
    {
        QTest::addColumn<QByteArray>("thread");
        QTest::addColumn<QByteArray>("participant");
        QTest::addColumn<QString>("title");
        const QByteArray awaSender = chatPerson(21, "Awa", "Ndiaye");
        QTest::newRow("no participant, no message") << QByteArray("[]") << QByteArray() << u"Utilisateur #21"_qs;
        QTest::newRow("the participant given") << QByteArray("[]") << chatPerson(21, "Awa", nullptr) << u"Awa"_qs;
        // A null first name and an empty last name both count as missing, so the title falls back
        // to the id.
        QTest::newRow("a participant without names")
            << QByteArray("[]") << chatPerson(21, nullptr, "") << u"Utilisateur #21"_qs;
        // The first message names nobody, so the search must go on to the second. The name found
        // there wins over the participant given: "Awa Ndiaye", not "Ancien Nom".
        QTest::newRow("found as the sender") << "[" + chatPrivateMessage(1, 7, 21, 0, "null") + ',' +
                chatPrivateMessage(2, 21, 7, 0, "null", chatPerson(21, "Awa", "Ndiaye")) + "]"
                                             << chatPerson(21, "Ancien", "Nom") << u"Awa Ndiaye"_qs;
        // The sender here has a name too but is member 7, so the match must go by id and not by
        // the first name met.
        QTest::newRow("found as the receiver") << "[" +
                chatPrivateMessage(1, 7, 21, 0, "null", chatPerson(7, "Moi", nullptr),
                                   chatPerson(21, "Bintou", nullptr)) +
                "]" << QByteArray() << u"Bintou"_qs;
    }

    // Checks the title, the fixed subtitle and the missing group button of a private chat.
    void privateHeader()
    {
        QFETCH(QByteArray, thread);
        QFETCH(QByteArray, participant);
        QFETCH(QString, title);
        Chat chat;
        // Parsed from JSON as a server answer would be, so null and empty names take the same way
        // into the object.
        std::optional<MessageParticipant> given;
        if (!participant.isEmpty())
            given = MessageParticipant::fromJson(boost::json::parse(participant.toStdString()).as_object());
        ChatPane *pane = chat.openPrivate(thread, given);
        QVERIFY(pane);
        QTRY_COMPARE(pane->header()->title(), title);
        QCOMPARE(pane->header()->subtitle(), std::optional(u"Message privé"_qs));
        QVERIFY(!shown<QWidget>(*pane, QStringLiteral("chatGroupInfo")).size());
        // Embedded: no back arrow.
        QVERIFY(shown<QWidget>(*pane, QStringLiteral("chatBack")).isEmpty());
    }

    void groupHeader_data()
    {
        QTest::addColumn<ScriptedResponse>("detail");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("subtitle"); // "<none>": no subtitle line
        // The closing brace is added after the extra fields, so each row passes either nothing or
        // text that starts with a comma.
        const auto group = [](const QByteArray &members) {
            return ScriptedResponse::json(200, R"({"id":3,"id_utilisateur":21)" + members + "}");
        };
        // The count and the list disagree on purpose: 5 counted, one listed. The subtitle must
        // show 5, so users_count wins.
        QTest::newRow("subject and count") << group(R"(,"sujet":"Les Lions","users_count":5,"users":[{"id":1}])")
                                           << u"Les Lions"_qs << u"5 participant(s)"_qs;
        // Without users_count the listed members are counted, here 3.
        QTest::newRow("members listed") << group(R"(,"sujet":"Les Lions","users":[{"id":1},{"id":2},{"id":3}])")
                                        << u"Les Lions"_qs << u"3 participant(s)"_qs;
        QTest::newRow("no count, no members") << group("") << u"Groupe"_qs << u"0 participant(s)"_qs;
        // Failed details leave the default title and no subtitle at all, unlike a group that is
        // known to be empty, which shows "0 participant(s)".
        QTest::newRow("details that fail")
            << ScriptedResponse::json(500, R"({"message":"Erreur"})") << u"Groupe"_qs << u"<none>"_qs;
    }

    void groupHeader()
    {
        QFETCH(ScriptedResponse, detail);
        QFETCH(QString, title);
        QFETCH(QString, subtitle);
        Chat chat;
        ChatPane *pane = chat.openGroup(chatGroupFixture(), detail);
        QVERIFY(pane);
        QTRY_COMPARE(pane->header()->title(), title);
        QTRY_COMPARE(pane->header()->subtitle().value_or(u"<none>"_qs), subtitle);
        // The messages show whatever the details did.
        QCOMPARE(pane->messages()->face(), ui::ListTemplate::Face::Data);
        QVERIFY(!shown<QWidget>(*pane, QStringLiteral("chatGroupInfo")).isEmpty());
    }

    // Both fixtures are shown to a signed-in member and to nobody, since the account decides the
    // side, the name and the marks of a bubble.
    void bubbles_data()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<Account>("account");
        QTest::addColumn<QStringList>("rows");
        const QDate older = QDate::currentDate().addDays(-10);
        const QString olderDay = u"[%1]"_qs.arg(chatFrenchDay(older));
        const QString nextDay = u"[%1]"_qs.arg(chatFrenchDay(older.addDays(1)));
        // The avatar sits on the last bubble of a run by one author: messages 1 and 2 have none
        // because 3 follows, even across day separators. Message 5, without a date, comes first
        // and message 6, whose date does not read, last; neither gets a separator or a time.
        QTest::newRow("group, signed in") << true << member
                                          << QStringList{u"5 left avatar time:"_qs,
                                                         olderDay,
                                                         u"1 left name:Awa Ndiaye time:23:00"_qs,
                                                         nextDay,
                                                         u"2 left name:Awa Ndiaye time:00:30"_qs,
                                                         u"[Hier]"_qs,
                                                         u"3 left name:Awa Ndiaye avatar time:20:00"_qs,
                                                         u"[Aujourd'hui]"_qs,
                                                         u"4 right time:08:00"_qs,
                                                         u"6 left avatar time:"_qs};
        // With nobody signed in no message is the user's own, so message 4 moves to the left and
        // gains a name and an avatar.
        QTest::newRow("group, signed out") << true << nobody
                                           << QStringList{u"5 left avatar time:"_qs,
                                                          olderDay,
                                                          u"1 left name:Awa Ndiaye time:23:00"_qs,
                                                          nextDay,
                                                          u"2 left name:Awa Ndiaye time:00:30"_qs,
                                                          u"[Hier]"_qs,
                                                          u"3 left name:Awa Ndiaye avatar time:20:00"_qs,
                                                          u"[Aujourd'hui]"_qs,
                                                          u"4 left name:Moi Même avatar time:08:00"_qs,
                                                          u"6 left avatar time:"_qs};
        // A private chat shows neither names nor avatars, and only the member's own messages carry
        // a read or unread mark.
        QTest::newRow("private, signed in")
            << false << member
            << QStringList{u"[Aujourd'hui]"_qs, u"10 left time:08:00"_qs, u"11 right time:08:05 read"_qs,
                           u"12 right time:08:10 unread"_qs, u"13 right time:08:15 unread"_qs};
        // Signed out, all four messages go to the left and the marks vanish, as they belong to own
        // messages only.
        QTest::newRow("private, signed out")
            << false << nobody
            << QStringList{u"[Aujourd'hui]"_qs, u"10 left time:08:00"_qs, u"11 left time:08:05"_qs,
                           u"12 left time:08:10"_qs, u"13 left time:08:15"_qs};
    }

    void bubbles()
    {
        QFETCH(bool, group);
        QFETCH(Account, account);
        QFETCH(QStringList, rows);
        Chat chat(account);
        // The group's details fail here, which shows that the bubbles take the names from the
        // messages and not from the member list.
        ChatPane *pane = group ? chat.openGroup(chatGroupFixture(), ScriptedResponse::json(500, "{}"))
                               : chat.openPrivate(chatPrivateFixture());
        QVERIFY(pane);
        // Compared again and again until the last card is built; until then some rows read "<not
        // built>".
        QTRY_COMPARE(chatRows(pane), rows);
        // Texts are plain text: markup shows as it is written.
        for (const ui::Label *label : pane->findChildren<ui::Label *>())
            QCOMPARE(label->textFormat(), Qt::PlainText);
        if (group)
            QCOMPARE(chatRowOf(pane, 2)->findChild<ui::Label *>(QStringLiteral("chatText"))->text(), u"<b>x</b>"_qs);
    }

    // The bubbles' limit is 72 % of the window, from 220 to 520 pixels.
    void bubbleWidth_data()
    {
        // The three rows meet each branch of the limit: 72 % of 280 is 201.6 and is raised to 220,
        // of 600 it is 432 and stands, of 1300 it is 936 and is cut to 520.
        QTest::addColumn<int>("window");
        QTest::addColumn<int>("limit");
        QTest::newRow("narrow") << 280 << 220;
        QTest::newRow("middle") << 600 << 432;
        QTest::newRow("wide") << 1300 << 520;
    }

    void bubbleWidth()
    {
        QFETCH(int, window);
        QFETCH(int, limit);
        Chat chat;
        // 800 characters of short words wrap at any of the tested widths and leave little room at
        // the end of a line.
        const QByteArray longText = QByteArray("mot ").repeated(200);
        chat.f.server.setRoute(
            "GET", QStringLiteral("/api/messages/with/21"),
            ScriptedResponse::json(200, "[" + chatPrivateMessage(1, 21, 7, 0, "null", "null", "null", longText) + "]"));
        // Opened directly because openPrivate has no width parameter; the bubble limit depends on
        // the window's width.
        ChatPane *pane = chat.open(21, std::nullopt, {}, window);
        QVERIFY(pane);
        chat.loaded();
        QTRY_VERIFY(chatRowOf(pane, 1));
        // As wide as the widest wrapped line: within a word of the limit.
        const int width = chatRowOf(pane, 1)->bubble()->width();
        // A line breaks before the word that would not fit, so the bubble may end short of the
        // limit. The width of "mot mot" is the slack allowed; a bubble narrower than that was
        // limited too early.
        QVERIFY2(width <= limit && width > limit - chatRowOf(pane, 1)->fontMetrics().horizontalAdvance(u"mot mot"_qs),
                 qPrintable(QString::number(width)));
    }

    // Every tick reads the messages again, with the ids of the moment, and nothing else; a new
    // conversation is marked read once; a pane removed polls no more.
    void poll()
    {
        Chat chat;
        const QString thread21 = u"/api/messages/with/21"_qs;
        const QString thread22 = u"/api/messages/with/22"_qs;
        // The second thread is scripted before the pane exists, so the answer is ready when
        // reconfigure asks for it.
        chat.f.server.setRoute("GET", thread22, ScriptedResponse::json(200, "[]"));
        ChatPane *pane = chat.openPrivate("[]");
        QVERIFY(pane);
        QTRY_COMPARE(chat.requestsTo("PUT", u"/api/messages/with/21/read"_qs), 1);
        QCOMPARE(chat.requestsTo("GET", thread21), 1);

        // One millisecond short of the period nothing may be read. Together with the next step of
        // 1 ms, this pins the tick to the period itself.
        chat.f.sleeper->advance(ChatPane::kPollPeriod - 1ms);
        // Gives a request sent too early the chance to be recorded; without it the count would
        // stay at 1 and prove nothing.
        QCoreApplication::processEvents();
        QCOMPARE(chat.requestsTo("GET", thread21), 1);
        chat.f.sleeper->advance(1ms);
        QTRY_COMPARE(chat.requestsTo("GET", thread21), 2);
        chat.f.sleeper->advance(ChatPane::kPollPeriod);
        QTRY_COMPARE(chat.requestsTo("GET", thread21), 3);

        // Switches the living pane to another user. The new thread is read and marked read at
        // once, without waiting for a tick.
        pane->reconfigure(22, std::nullopt, std::nullopt);
        QTRY_COMPARE(chat.requestsTo("PUT", u"/api/messages/with/22/read"_qs), 1);
        QTRY_COMPARE(chat.requestsTo("GET", thread22), 1);
        chat.f.sleeper->advance(ChatPane::kPollPeriod);
        QTRY_COMPARE(chat.requestsTo("GET", thread22), 2);
        // Still 3, as before the switch: the tick went to thread 22 alone, so the poll uses the
        // current id and not the one it started with.
        QCOMPARE(chat.requestsTo("GET", thread21), 3);
        // The same conversation again: nothing is marked read.
        pane->reconfigure(22, std::nullopt, std::nullopt);
        QCoreApplication::processEvents();
        QCOMPARE(chat.requestsTo("PUT", u"/api/messages/with/22/read"_qs), 1);
        QCOMPARE(chat.requestsTo("PUT", u"/api/messages/with/21/read"_qs), 1);
        // Only the thread was asked for: no list of threads, no group.
        for (const RecordedRequest &request : chat.f.server.requests())
            QVERIFY2(request.path.startsWith(u"/api/messages/with/"_qs), qPrintable(request.path));

        Navigation(chat.f.container).pop();
        QTRY_VERIFY(!chat.opened);
        // Three periods pass after the removal. A poll still alive would raise the count above 2.
        chat.f.sleeper->advance(3 * ChatPane::kPollPeriod);
        QCoreApplication::processEvents();
        QCOMPARE(chat.requestsTo("GET", thread22), 2);
    }

    // Marking read invalidates the thread list (or the user's groups) when it worked; a
    // failure shows nothing and invalidates nothing.
    void markRead_data()
    {
        // listLoads counts the reads of the list: 1 for the first load by the listener, 2 when
        // marking read caused one more.
        QTest::addColumn<bool>("group");
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("listLoads");
        QTest::newRow("private, marked") << false << 200 << 2;
        QTest::newRow("private, refused") << false << 500 << 1;
        QTest::newRow("group, marked") << true << 200 << 2;
        QTest::newRow("group, refused") << true << 500 << 1;
    }

    void markRead()
    {
        QFETCH(bool, group);
        QFETCH(int, status);
        QFETCH(int, listLoads);
        Chat chat;
        const QString readPath = group ? u"/api/conversations/3/read"_qs : u"/api/messages/with/21/read"_qs;
        const QString listPath = group ? u"/api/conversations"_qs : u"/api/messages/threads"_qs;
        // Takes the place of the 200 answer that Chat's constructor set for this path, so the
        // refused rows get their 500.
        chat.f.server.setRoute("PUT", readPath, ScriptedResponse::json(status, R"({"message":"Refusé"})"));
        chat.f.server.setRoute("GET", listPath, ScriptedResponse::json(200, group ? R"({"data":[]})" : "[]"));
        // The lists are requested because something listens to them; poll marks a thread read
        // without listeners and sees no list request. The returned handles are kept in variables
        // until the end of the test.
        auto threads = chat.f.container.listen(messageThreadsProvider, [](const AsyncValue<QList<MessageThread>> &) {});
        auto groups = chat.f.container.listen(myConversationsProvider, [](const AsyncValue<QList<Conversation>> &) {});
        // The first load has to be over before the pane opens. Otherwise an invalidation could
        // fall into it, and the second load could not be counted apart.
        QTRY_COMPARE(chat.requestsTo("GET", listPath), 1);
        ChatPane *pane = group
            ? chat.openGroup(R"({"data":[]})", ScriptedResponse::json(200, R"({"id":3,"id_utilisateur":1})"))
            : chat.openPrivate("[]");
        QVERIFY(pane);
        QTRY_COMPARE(chat.requestsTo("PUT", readPath), 1);
        QTRY_COMPARE(chat.requestsTo("GET", listPath), listLoads);
        // For a refused row the count is already 1, so the wait above ends at once. Running the
        // events and comparing again gives an unwanted reload time to show, and also catches a
        // third load in the other rows.
        QCoreApplication::processEvents();
        QCOMPARE(chat.requestsTo("GET", listPath), listLoads);
        QCOMPARE(snackText(pane), QString());
    }

    // The list goes to its newest message when it first shows and whenever the number of
    // messages changed; a reload with as many messages leaves it where the user put it.
    void scrollsWhenTheCountChanges()
    {
        Chat chat;
        // Odd ids come from user 21 and even ids from member 7, so the thread holds both sides.
        const auto thread = [](int count) {
            QByteArray json = "[";
            for (int id = 1; id <= count; ++id)
                json += (id > 1 ? "," : "") + chatPrivateMessage(id, id % 2 ? 21 : 7, id % 2 ? 7 : 21, 1, "null");
            return ScriptedResponse::json(200, json + "]");
        };
        // The first answer serves the opening and the other three one poll each. The calls to open
        // and loaded replace openPrivate, which would script a single fixed answer.
        chat.f.server.setRouteSequence("GET", u"/api/messages/with/21"_qs,
                                       {thread(30), thread(30), thread(31), thread(30)});
        ChatPane *pane = chat.open(21, std::nullopt);
        QVERIFY(pane);
        chat.loaded();
        QScrollBar *bar = pane->findChild<QScrollArea *>(QStringLiteral("chatScroll"))->verticalScrollBar();
        // Jumps a running scroll animation to its end, so the position can be read without waiting
        // for it in real time.
        const auto settle = [pane] {
            QCoreApplication::processEvents();
            if (QAbstractAnimation *move = pane->messages()->cards()->scrollAnimation())
                move->setCurrentTime(move->duration());
        };
        settle();
        // The thread must be taller than the view. With a maximum of 0 the next comparison would
        // hold even if the list never scrolled.
        QTRY_VERIFY(bar->maximum() > 0);
        QTRY_COMPARE(bar->value(), bar->maximum());

        // From 30 messages the reloads bring 30, 31 and 30 again: the same number must not move
        // the list, while both a rise and a fall must.
        const struct
        {
            int count;
            bool moves;
        } reloads[] = {{30, false}, {31, true}, {30, true}};
        int reads = 1;
        for (const auto &reload : reloads) {
            // Puts the list at the top, as far from the newest message as it gets, so any jump is
            // visible.
            bar->setValue(0);
            chat.f.sleeper->advance(ChatPane::kPollPeriod);
            ++reads;
            QTRY_COMPARE(chat.requestsTo("GET", u"/api/messages/with/21"_qs), reads);
            QTRY_COMPARE(pane->messages()->records().size(), reload.count);
            // The request is counted when it reaches the server, and with 30 messages before and
            // after the size says nothing. Only the end of the refresh shows that the answer has
            // been taken in.
            QTRY_VERIFY(!pane->messages()->isRefreshing());
            settle();
            if (reload.moves) {
                QTRY_COMPARE(bar->value(), bar->maximum());
            } else {
                // Two checks, because a scroll that had only begun could still be at 0: no
                // animation may exist, and the position must be unchanged.
                QCOMPARE(pane->messages()->cards()->scrollAnimation(), nullptr);
                QCOMPARE(bar->value(), 0);
            }
        }
    }

    // Sending takes the trimmed text, never a blank one; a sent message empties the field and
    // reads the messages and the lists again; a refusal shows its message and keeps the text.
    void send_data()
    {
        QTest::addColumn<bool>("group");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::addColumn<QByteArray>("sentBody"); // empty: nothing sent
        QTest::addColumn<QString>("textAfter");
        QTest::addColumn<QString>("snack");
        const auto created = ScriptedResponse::json(201, chatPrivateMessage(50, 7, 21, 0, "null"));
        // Nothing is left after trimming, so nothing is sent, and the field keeps the blanks as
        // typed.
        QTest::newRow("blanks and line breaks")
            << false << u"  \n \t\n "_qs << created << QByteArray() << u"  \n \t\n "_qs << QString();
        QTest::newRow("private, sent") << false << u"  Bonjour !\n"_qs << created
                                       << QByteArray(R"({"id_destinataire":21,"message":"Bonjour !"})") << QString()
                                       << QString();
        // Only the ends are trimmed: the space after "tous" goes and the inner line break stays.
        // In the raw string, \n is the JSON escape for that break.
        QTest::newRow("group, sent") << true << u"Salut\nà tous "_qs
                                     << ScriptedResponse::json(201, chatGroupMessage(60, 7, "null", "null"))
                                     << QByteArray(R"({"message":"Salut\nà tous"})") << QString() << QString();
        QTest::newRow("refused") << false << u"Bonjour"_qs
                                 << ScriptedResponse::json(422, R"({"message":"Le message est requis."})")
                                 << QByteArray(R"({"id_destinataire":21,"message":"Bonjour"})") << u"Bonjour"_qs
                                 << u"Le message est requis."_qs;
        QTest::newRow("too many, group")
            << true << u"Salut"_qs
            << ScriptedResponse::json(
                   429, "{\"message\":\"Trop d'envois en peu de temps : patientez un instant avant de réessayer.\"}")
            << QByteArray(R"({"message":"Salut"})") << u"Salut"_qs
            << u"Trop d'envois en peu de temps : patientez un instant avant de réessayer."_qs;
        // The answer is HTML and holds no message to show, so the pane falls back to its own text
        // for status 429.
        QTest::newRow("too many, without a message")
            << false << u"Bonjour"_qs << ScriptedResponse::html(429, "<h1>Too Many Requests</h1>")
            << QByteArray(R"({"id_destinataire":21,"message":"Bonjour"})") << u"Bonjour"_qs
            << u"Trop de requêtes envoyées : patientez un instant avant de réessayer."_qs;
        // The status says created, but the id is not a number. The pane treats this as a failure:
        // the text stays and a general error shows.
        QTest::newRow("an answer that does not read")
            << false << u"Bonjour"_qs << ScriptedResponse::json(201, R"({"id":"x"})")
            << QByteArray(R"({"id_destinataire":21,"message":"Bonjour"})") << u"Bonjour"_qs
            << u"Une erreur est survenue."_qs;
    }

    void send()
    {
        QFETCH(bool, group);
        QFETCH(QString, typed);
        QFETCH(ScriptedResponse, answer);
        QFETCH(QByteArray, sentBody);
        QFETCH(QString, textAfter);
        QFETCH(QString, snack);
        Chat chat;
        const QString sendPath = group ? u"/api/conversations/3/messages"_qs : u"/api/messages"_qs;
        // In a group this equals sendPath, so the counts below rely on the method to keep reads
        // and sends apart.
        const QString readPath = group ? u"/api/conversations/3/messages"_qs : u"/api/messages/with/21"_qs;
        chat.f.server.setRoute("POST", sendPath, answer);
        chat.f.server.setRoute("GET", u"/api/messages/threads"_qs, ScriptedResponse::json(200, "[]"));
        chat.f.server.setRoute("GET", u"/api/conversations"_qs, ScriptedResponse::json(200, R"({"data":[]})"));
        auto threads = chat.f.container.listen(messageThreadsProvider, [](const AsyncValue<QList<MessageThread>> &) {});
        auto groups = chat.f.container.listen(myConversationsProvider, [](const AsyncValue<QList<Conversation>> &) {});
        ChatPane *pane = group
            ? chat.openGroup(R"({"data":[]})", ScriptedResponse::json(200, R"({"id":3,"id_utilisateur":1})"))
            : chat.openPrivate("[]");
        QVERIFY(pane);
        QTRY_COMPARE(chat.requestsTo("PUT", group ? u"/api/conversations/3/read"_qs : u"/api/messages/with/21/read"_qs),
                     1);
        // Three loads are two first ones, one per list, plus the one that marking read causes.
        // Waiting for them here keeps that reload out of the baselines taken next; taken earlier,
        // they would make it look like an effect of the send.
        QTRY_COMPARE(
            chat.requestsTo("GET", u"/api/messages/threads"_qs) + chat.requestsTo("GET", u"/api/conversations"_qs), 3);
        const qsizetype reads = chat.requestsTo("GET", readPath);
        const qsizetype threadLoads = chat.requestsTo("GET", u"/api/messages/threads"_qs);
        const qsizetype groupLoads = chat.requestsTo("GET", u"/api/conversations"_qs);

        typeAndSend(pane, typed);
        // An empty sentBody means that no request may start, so there is no sending state to wait
        // for.
        if (sentBody.isEmpty()) {
            QCoreApplication::processEvents();
            QVERIFY(!pane->isSending());
        } else {
            // Checked right after the click and before events run again: the answer cannot have
            // arrived, so the pane and its button must be busy now.
            QVERIFY(pane->isSending());
            QVERIFY(pane->composer()->sendButton()->isBusy());
            QTRY_VERIFY(!pane->isSending());
            // Both sides are parsed, so the order of the keys and the spacing of the body do not
            // matter.
            QCOMPARE(chat.postedBody(sendPath), boost::json::parse(sentBody.toStdString()));
        }
        QCOMPARE(chat.requestsTo("POST", sendPath), sentBody.isEmpty() ? 0 : 1);
        QCOMPARE(pane->composer()->text(), textAfter);
        QTRY_COMPARE(snackText(pane), snack);
        // A message went through if a body was expected and the field ends empty; failed sends
        // keep their text. Only then is one more read of the messages and of each list expected.
        const bool sent = !sentBody.isEmpty() && textAfter.isEmpty();
        QTRY_COMPARE(chat.requestsTo("GET", readPath), reads + (sent ? 1 : 0));
        // Both lists are read again after a send.
        QTRY_COMPARE(chat.requestsTo("GET", u"/api/messages/threads"_qs), threadLoads + (sent ? 1 : 0));
        QTRY_COMPARE(chat.requestsTo("GET", u"/api/conversations"_qs), groupLoads + (sent ? 1 : 0));
    }

    // A message sent with the mouse leaves the keyboard in the composer, in the conversations'
    // pane as on the chat's own page (whose back arrow is next round the window): the next keys
    // write the next message and the chat stays open. From the keyboard, the send button keeps it.
    void composerKeepsTheFocus_data()
    {
        // The pane alone is opened through openPrivate; the own page goes through the route and
        // wraps the pane in a ChatScreen with its back arrow.
        QTest::addColumn<bool>("ownPage");
        QTest::addColumn<bool>("fromTheKeyboard");
        QTest::newRow("pane") << false << false;
        QTest::newRow("own page") << true << false;
        QTest::newRow("own page, from the keyboard") << true << true;
    }

    void composerKeepsTheFocus()
    {
        QFETCH(bool, ownPage);
        QFETCH(bool, fromTheKeyboard);
        Chat chat;
        chat.f.server.setRoute("POST", u"/api/messages"_qs,
                               ScriptedResponse::json(201, chatPrivateMessage(50, 7, 21, 0, "null")));
        ChatPane *pane = nullptr;
        if (ownPage) {
            chat.f.server.setRoute("GET", u"/api/messages/with/21"_qs, ScriptedResponse::json(200, "[]"));
            chat.f.show(900);
            Navigation(chat.f.container).open(messaging_paths::privateChat(21));
            QTRY_VERIFY(chat.f.page<ChatScreen>());
            // Storing the pane here lets loaded() and the destructor of Chat work as if open() had
            // been used.
            pane = chat.opened = chat.f.page<ChatScreen>()->pane();
            chat.loaded();
        } else {
            pane = chat.openPrivate("[]");
        }
        QVERIFY(pane);
        // Qt reports a focus widget only for the active window, so the comparison below would fail
        // without this wait.
        QVERIFY(QTest::qWaitForWindowActive(pane->window()));
        QWidget *editor = pane->composer()->field()->editor();
        ui::Button *send = pane->composer()->sendButton();
        QTest::mouseClick(editor, Qt::LeftButton);
        QTest::keyClicks(editor, u"Bonjour"_qs);
        if (fromTheKeyboard) {
            // Focus is moved as the Tab key would move it, and Space then presses the button, so
            // no mouse event takes part.
            send->setFocus(Qt::TabFocusReason);
            QTest::keyClick(send, Qt::Key_Space);
        } else {
            QTest::mouseClick(send, Qt::LeftButton);
        }
        QVERIFY(pane->isSending());
        QTRY_VERIFY(!pane->isSending());
        QCOMPARE(pane->composer()->text(), QString());
        // Which widget must hold the focus depends on the input: the editor after a mouse click,
        // the button itself after a key press.
        QCOMPARE(QApplication::focusWidget(), fromTheKeyboard ? static_cast<QWidget *>(send) : editor);
        if (fromTheKeyboard)
            return;
        // The keys go to whatever has the focus, not to the editor by name. The text starts with a
        // space on purpose: had the focus gone to the back arrow, that space would press it and
        // close the chat.
        QTest::keyClicks(QApplication::focusWidget(), u" Et merci"_qs);
        QCOMPARE(pane->composer()->text(), u" Et merci"_qs);
        QCoreApplication::processEvents();
        QVERIFY(chat.opened);
    }

    // In the composer Enter starts a new line, and the field grows with its lines up to five.
    void enterAddsALine()
    {
        Chat chat;
        ChatPane *pane = chat.openPrivate("[]");
        QVERIFY(pane);
        MultiLineField *field = pane->composer()->field();
        // Height with a single line, kept to show later that the field has grown.
        const int oneLine = field->height();
        field->editor()->setFocus();
        QTest::keyClicks(field->editor(), u"Bonjour"_qs);
        for (int line = 2; line <= 6; ++line) {
            QTest::keyClick(field->editor(), Qt::Key_Return);
            QTest::keyClicks(field->editor(), QString::number(line));
        }
        QCOMPARE(pane->composer()->text(), u"Bonjour\n2\n3\n4\n5\n6"_qs);
        QCOMPARE(field->shownLines(), 5);
        // The new height comes with a later layout pass, so it is awaited.
        QTRY_VERIFY(field->height() > oneLine);
        QCOMPARE(chat.requestsTo("POST", u"/api/messages"_qs), 0);
    }

    // A second press while a message is being sent sends nothing more.
    void secondPressWhileSending()
    {
        Chat chat;
        chat.f.server.setRoute("POST", u"/api/messages"_qs,
                               ScriptedResponse::json(201, chatPrivateMessage(50, 7, 21, 0, "null")));
        ChatPane *pane = chat.openPrivate("[]");
        QVERIFY(pane);
        typeAndSend(pane, u"Bonjour"_qs);
        QVERIFY(pane->isSending());
        QVERIFY(!pane->composer()->sendButton()->isEnabled());
        pane->composer()->setText(u"Encore"_qs);
        // The button is disabled by now and a click on it would do nothing. Emitting the
        // composer's signal directly tests the pane's own guard, and "Encore" makes sure that a
        // blank text is not what stops the second send.
        QMetaObject::invokeMethod(pane->composer(), &ChatComposer::sendRequested);
        QTRY_VERIFY(!pane->isSending());
        QCOMPARE(chat.requestsTo("POST", u"/api/messages"_qs), 1);
        QVERIFY(pane->composer()->sendButton()->isEnabled());
    }

    // A pane removed while its message is on the way: the answer touches nothing.
    void paneRemovedDuringASend_data()
    {
        // One row for each way an answer can end: accepted, refused with a message, and accepted
        // but unreadable.
        QTest::addColumn<ScriptedResponse>("answer");
        QTest::newRow("sent") << ScriptedResponse::json(201, chatPrivateMessage(50, 7, 21, 0, "null"));
        QTest::newRow("refused") << ScriptedResponse::json(422, R"({"message":"Le message est requis."})");
        QTest::newRow("unreadable") << ScriptedResponse::json(201, R"({"id":"x"})");
    }

    void paneRemovedDuringASend()
    {
        QFETCH(ScriptedResponse, answer);
        Chat chat;
        chat.f.server.setRoute("POST", u"/api/messages"_qs, answer);
        ChatPane *pane = chat.openPrivate("[]");
        QVERIFY(pane);
        typeAndSend(pane, u"Bonjour"_qs);
        QVERIFY(pane->isSending());
        // The page is closed after the request has started and before its answer is handled, which
        // is the moment the test is about. Chat's destructor then finds no pane and pops nothing.
        Navigation(chat.f.container).pop();
        QTRY_VERIFY(!chat.opened);
        // Removing the pane does not take the message back: the request still reaches the server,
        // once.
        QTRY_COMPARE(chat.requestsTo("POST", u"/api/messages"_qs), 1);
    }

    // Pressing and holding a bubble, or a right click, or the menu key, shows the details of a
    // private message; nothing in a group.
    void details_data()
    {
        QTest::addColumn<QString>("gesture");
        QTest::newRow("press and hold") << u"hold"_qs;
        QTest::newRow("right click") << u"right click"_qs;
        QTest::newRow("menu key") << u"menu key"_qs;
    }

    void details()
    {
        QFETCH(QString, gesture);
        Chat chat;
        // The thread of the fixture names nobody, but this answer for the single message does.
        // "Moi Même" in the sheet therefore proves that the details were read from here.
        chat.f.server.setRoute(
            "GET", u"/api/messages/11"_qs,
            ScriptedResponse::json(
                200, chatPrivateMessage(11, 7, 21, 1, "\"2026-03-01T10:30:00\"", chatPerson(7, "Moi", "Même"))));
        ChatPane *pane = chat.openPrivate(chatPrivateFixture());
        QVERIFY(pane);
        QTRY_VERIFY(chatRowOf(pane, 11));
        QWidget *bubble = chatRowOf(pane, 11)->bubble();
        if (gesture == u"hold"_qs) {
            // The clock moves between press and release, because the hold has to last the full
            // delay while the button is down.
            QTest::mousePress(bubble, Qt::LeftButton, {}, QPoint(5, 5));
            chat.f.sleeper->advance(ui::PressAndHold::kHoldDelay);
            QTest::mouseRelease(bubble, Qt::LeftButton, {}, QPoint(5, 5));
        } else {
            if (gesture == u"menu key"_qs)
                bubble->setFocus();
            // Qt Test's mouse and key helpers do not stand in for the window system's context menu
            // request, so the event is built by hand. Its reason, Mouse or Keyboard, tells the two
            // gestures apart.
            QContextMenuEvent menu(gesture == u"menu key"_qs ? QContextMenuEvent::Keyboard : QContextMenuEvent::Mouse,
                                   QPoint(5, 5), bubble->mapToGlobal(QPoint(5, 5)));
            QCoreApplication::sendEvent(bubble, &menu);
        }
        QTRY_VERIFY(shownSheet(pane->window()));
        ui::BottomSheet *sheet = shownSheet(pane->window());
        QVERIFY(!shown<QLabel>(*sheet).isEmpty());
        QCOMPARE(shown<QLabel>(*sheet).first()->text(), u"Détails du message"_qs);
        // From message 11: the sender has names, the receiver is null and shows as a dash, the
        // date is written out without its time, and statut 1 reads "Lu".
        QCOMPARE(infoRowValue(*sheet, u"De"_qs), u"Moi Même"_qs);
        QCOMPARE(infoRowValue(*sheet, u"À"_qs), u"—"_qs);
        QCOMPARE(infoRowValue(*sheet, u"Envoyé"_qs), u"dimanche 1 mars 2026"_qs);
        QCOMPARE(infoRowValue(*sheet, u"Statut"_qs), u"Lu"_qs);
        sheet->done();
        QTRY_VERIFY(!shownSheet(pane->window()));
    }

    // When the details cannot be read, the server's message appears as a snack and no sheet opens.
    void detailsFailure()
    {
        Chat chat;
        chat.f.server.setRoute("GET", u"/api/messages/11"_qs,
                               ScriptedResponse::json(404, R"({"message":"Message introuvable."})"));
        ChatPane *pane = chat.openPrivate(chatPrivateFixture());
        QVERIFY(pane);
        QTRY_VERIFY(chatRowOf(pane, 11));
        QWidget *bubble = chatRowOf(pane, 11)->bubble();
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), bubble->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(bubble, &menu);
        QTRY_COMPARE(snackText(pane), u"Message introuvable."_qs);
        QVERIFY(!shownSheet(pane->window()));
    }

    // Tries both a right click and a full hold on a group bubble. Neither may open a sheet or send
    // a request.
    void noDetailsInAGroup()
    {
        Chat chat;
        ChatPane *pane = chat.openGroup(chatGroupFixture(), ScriptedResponse::json(500, "{}"));
        QVERIFY(pane);
        QTRY_VERIFY(chatRowOf(pane, 3));
        QWidget *bubble = chatRowOf(pane, 3)->bubble();
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(5, 5), bubble->mapToGlobal(QPoint(5, 5)));
        QCoreApplication::sendEvent(bubble, &menu);
        QTest::mousePress(bubble, Qt::LeftButton, {}, QPoint(5, 5));
        chat.f.sleeper->advance(ui::PressAndHold::kHoldDelay);
        QTest::mouseRelease(bubble, Qt::LeftButton, {}, QPoint(5, 5));
        QCoreApplication::processEvents();
        // A group's own traffic goes to /api/conversations, so any request under /api/messages/
        // would be a read of details.
        for (const RecordedRequest &request : chat.f.server.requests())
            QVERIFY(!request.path.startsWith(u"/api/messages/"_qs));
        QVERIFY(!shownSheet(pane->window()));
    }

    // A failed reload shows the error until a later one brings the messages back; "Actualiser"
    // reads the messages again, not the group's details.
    void reloadFailsThenRecovers()
    {
        Chat chat;
        // The four answers serve the opening, the first tick, the press on the refresh button and
        // the second tick, in that order.
        chat.f.server.setRouteSequence(
            "GET", u"/api/conversations/3/messages"_qs,
            {ScriptedResponse::json(200, chatGroupFixture()), ScriptedResponse::json(500, R"({"message":"Panne"})"),
             ScriptedResponse::json(500, R"({"message":"Panne"})"), ScriptedResponse::json(200, chatGroupFixture())});
        chat.f.server.setRoute("GET", u"/api/conversations/3"_qs,
                               ScriptedResponse::json(200, R"({"id":3,"id_utilisateur":1,"sujet":"Les Lions"})"));
        ChatPane *pane = chat.open(std::nullopt, 3);
        QVERIFY(pane);
        QTRY_COMPARE(pane->messages()->face(), ui::ListTemplate::Face::Data);
        const int built = pane->messages()->cards()->buildCount();

        chat.f.sleeper->advance(ChatPane::kPollPeriod);
        QTRY_COMPARE(pane->messages()->face(), ui::ListTemplate::Face::Error);
        QTest::mouseClick(pane->findChild<QAbstractButton *>(QStringLiteral("chatRefresh")), Qt::LeftButton);
        // The third read comes from the button, since the clock has not moved. It fails too, so
        // the error stays.
        QTRY_COMPARE(chat.requestsTo("GET", u"/api/conversations/3/messages"_qs), 3);
        QCOMPARE(pane->messages()->face(), ui::ListTemplate::Face::Error);
        chat.f.sleeper->advance(ChatPane::kPollPeriod);
        QTRY_COMPARE(pane->messages()->face(), ui::ListTemplate::Face::Data);
        // Four reads of the messages but one of the details: neither the poll nor the button asks
        // for the group again.
        QCOMPARE(chat.requestsTo("GET", u"/api/conversations/3"_qs), 1);
        QVERIFY(pane->messages()->cards()->buildCount() >= built);
    }

    // A reload that brings the same messages builds no row again.
    void sameMessagesBuildNothing()
    {
        Chat chat;
        ChatPane *pane = chat.openPrivate(chatPrivateFixture());
        QVERIFY(pane);
        // Five rows are one day separator and four messages; cards not yet built are counted too,
        // so the next wait is still needed.
        QTRY_COMPARE(chatRows(pane).size(), 5);
        // The rows come a row per turn of the event loop.
        QTRY_VERIFY(!chatRows(pane).contains(QStringLiteral("<not built>")));
        // Taken only after every card is there. Any earlier, cards still being built would raise
        // the count and look like a rebuild.
        const int built = pane->messages()->cards()->buildCount();
        chat.f.sleeper->advance(ChatPane::kPollPeriod);
        QTRY_COMPARE(chat.requestsTo("GET", u"/api/messages/with/21"_qs), 2);
        // The request count rises before the answer is applied, so the end of the refresh is
        // awaited before the build counts are compared.
        QTRY_VERIFY(!pane->messages()->isRefreshing());
        QCoreApplication::processEvents();
        QCOMPARE(pane->messages()->cards()->buildCount(), built);
    }

    // On its own page the chat has the back arrow, which closes it.
    void ownPage()
    {
        // Uses the fixture directly instead of Chat, because the app has to start at the chat's
        // own address and through its route.
        ScreenFixture f{{.waits = VirtualSleeper::Mode::Manual}};
        f.signIn(member);
        f.server.setRoute("GET", u"/api/messages/with/21"_qs, ScriptedResponse::json(200, "[]"));
        f.server.setRoute("PUT", u"/api/messages/with/21/read"_qs, ScriptedResponse::json(200, "{}"));
        f.start(messagingRoutes() + labelRoutes({u"/people"_qs}), messaging_paths::privateChat(21), u"/people"_qs);
        QTRY_VERIFY(f.page<ChatScreen>());
        // A guarded pointer again: it turns null when the back arrow has closed the screen, and
        // that is the final check.
        QPointer<ChatScreen> screen = f.page<ChatScreen>();
        QTRY_COMPARE(screen->pane()->messages()->face(), ui::ListTemplate::Face::Empty);
        QCOMPARE(screen->pane()->header()->title(), u"Utilisateur #21"_qs);
        auto *back = screen->findChild<QAbstractButton *>(QStringLiteral("chatBack"));
        QVERIFY(back && back->isVisible());
        QTest::mouseClick(back, Qt::LeftButton);
        QTRY_VERIFY(!screen);
        f.sleeper->completeAll();
    }
};

// Supplies the program's main function for this class. As the class is declared in a .cpp file and
// uses Q_OBJECT, its meta-object code is included right after.
KELZA_TEST_MAIN(TestChatPane)
#include "tst_chat_pane.moc"
