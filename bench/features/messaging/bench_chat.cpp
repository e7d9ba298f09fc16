// A private chat against a bare QListView (uniform item sizes, stock Qt's look) over a
// QStringListModel of one line per message, in the same run. Both read the thread from the same
// loopback server, the same JSON: the chat through its repository, the bare view with a
// QNetworkAccessManager and Boost.JSON. The thread has about 50 messages a day, some long
// enough to wrap. Four steps, each measured until the window shows what was asked with no row
// left to build, then painted:
//   - opening a chat of 500 messages (a new chat each round, at its end once the move there is
//     over), against a new bare view in the bare window that reads the thread, at its end;
//   - scrolling to the top from the end of 5,000 messages, where the chat opened (a new chat
//     each round, so that no card of the top is kept from an earlier round), against the bare
//     view doing the same;
//   - the 8-second poll reading the whole thread of 5,000 again, unchanged, against the bare
//     view reading it and showing it again;
//   - the same poll bringing one new message (the chat moves to it), against the bare view
//     reading the longer thread and showing it at its end.
// With the longest turn of the event loop during each step (goal for the chat: none over
// 16 ms during a poll). Each in CPU time of the process over rounds that alternate which side
// goes first; the medians, the spreads and the median of the rounds' ratios (chat / bare view;
// goal at most 3 for the opening and the scroll) are printed.
// Run offscreen: QT_QPA_PLATFORM=offscreen ./bench_chat [rounds]

#include "features/messaging/application/messaging_providers.h"
#include "features/messaging/messaging_routes.h"
#include "features/messaging/presentation/chat_pane.h"
#include "platform/json/json_codec.h"
#include "platform/routing/navigation.h"
#include "platform/ui/card_view.h"
#include "platform/ui/record_list.h"
#include "support/bare_list.h"
#include "support/cpu_time.h"
#include "support/rounds.h"
#include "support/screen_complete.h"
#include "support/screen_fixture.h"
#include "support/stall_watch.h"

#include <QAbstractAnimation>
#include <QApplication>
#include <QPointer>
#include <QScrollArea>
#include <QScrollBar>

#include <boost/json/array.hpp>
#include <boost/json/object.hpp>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>

using namespace kelza;
using namespace kelza::bench;
using namespace std::chrono_literals;

namespace {

constexpr int kFewMessages = 500;
constexpr int kMessages = 5000;
constexpr int kPerDay = 50;
constexpr int kDefaultRounds = 15;
constexpr QSize kWindow{1300, 900};
constexpr qint64 kMe = 7;
constexpr qint64 kOther = 21;
const QString kThreadPath = QStringLiteral("/api/messages/with/21");

// The thread of `count` messages as the server answers it: the oldest first, the two taking
// turns in runs.
QByteArray threadJson(int count)
{
    const QString words =
        QStringLiteral("On se retrouve au terrain avant l'entraînement pour revoir la composition de samedi et les "
                       "consignes du coach sur le pressing haut, puis on passe au vestiaire récupérer les maillots.");
    const QDateTime first(QDate(2025, 1, 1), QTime(8, 0));
    const MessageParticipant other{kOther, QStringLiteral("Ndiaye"), QStringLiteral("Awa"), std::nullopt};
    const MessageParticipant me{kMe, QStringLiteral("Même"), QStringLiteral("Moi"), std::nullopt};
    boost::json::array messages;
    for (int i = 0; i < count; ++i) {
        Message message;
        message.id = i + 1;
        const bool mine = (i / 3) % 2 == 0;
        message.idExpediteur = mine ? kMe : kOther;
        message.idDestinataire = mine ? kOther : kMe;
        message.message = QStringLiteral("Message %1 : ").arg(i + 1) + words.left(20 + (i * 37) % (words.size() - 20));
        message.statut = 1;
        message.createdAt = first.addDays(i / kPerDay).addSecs((i % kPerDay) * 600).toString(Qt::ISODate);
        message.sender = mine ? me : other;
        message.receiver = mine ? other : me;
        messages.push_back(message.toJson());
    }
    return json::serializeJson(messages);
}

// The chat, a page of its own over "/", over a thread of `messages`.
struct ChatWindow
{
    ChatWindow(const QByteArray &thread, int messages)
        : fixture({.waits = test::VirtualSleeper::Mode::Manual, .pictures = false})
        , messages(messages)
    {
        fixture.signIn(test::member);
        fixture.server.setRoute("GET", kThreadPath, test::ScriptedResponse::json(200, thread));
        fixture.server.setRoute("PUT", kThreadPath + QStringLiteral("/read"),
                                test::ScriptedResponse::json(200, R"({"message":"ok"})"));
        fixture.route(messagingRoutes() + test::labelRoutes({QStringLiteral("/")}), QStringLiteral("/"));
        fixture.show(kWindow.width());
        fixture.window.resize(kWindow);
    }

    ~ChatWindow()
    {
        close();
        fixture.sleeper->completeAll();
    }

    // A new chat, at its end once the move there is over.
    bool open()
    {
        close();
        Navigation(fixture.container).openPage(new ChatPane(fixture.container, kOther, std::nullopt, {}, true));
        pane = fixture.page<ChatPane>();
        return pane && complete();
    }

    void close()
    {
        if (!pane)
            return;
        Navigation(fixture.container).pop();
        completeScreen(fixture.window, [this] { return !pane; });
    }

    // Until the chat shows the whole thread, not moving, with its rows built; then painted
    // unless told not to.
    bool complete(bool paint = true)
    {
        return completeScreen(
            fixture.window,
            [this] {
                ui::RecordList<ChatBubble> *list = pane->messages();
                const AsyncValue<QList<Message>> thread = fixture.container.read(privateThreadProvider(kOther));
                return list->face() == ui::ListTemplate::Face::Data && thread.hasValue() && !thread.isLoading() &&
                    !list->cards()->scrollAnimation() && list->records().size() >= messages;
            },
            paint);
    }

    QScrollBar *bar() const
    {
        return pane->findChild<QScrollArea *>(QStringLiteral("chatScroll"))->verticalScrollBar();
    }

    bool scrollToTop()
    {
        bar()->setValue(0);
        return complete();
    }

    // The server's thread is now `answer`, of one message more.
    void serveOneMore(const QByteArray &answer)
    {
        fixture.server.setRoute("GET", kThreadPath, test::ScriptedResponse::json(200, answer));
        ++messages;
    }

    // The poll's wait runs out: the thread is read again (the caller paints).
    bool poll()
    {
        const qsizetype before = fixture.server.requestsTo(kThreadPath).size();
        fixture.sleeper->advance(ChatPane::kPollPeriod);
        return completeScreen(
                   fixture.window, [this, before] { return fixture.server.requestsTo(kThreadPath).size() > before; },
                   false) &&
            complete(false);
    }

    test::ScreenFixture fixture;
    QPointer<ChatPane> pane;
    qsizetype messages;
};

// The bare view, one line per message, at its end.
struct BareWindow
{
    explicit BareWindow(test::LoopbackServer &server)
        : server(server)
    { }

    // Reads the thread and shows it, at its end; then paints unless told not to.
    bool read(bool paint = true)
    {
        return list->fetch(
            server.url(kThreadPath),
            [this](const boost::json::value &answer) {
                const boost::json::array &messages = answer.as_array();
                QStringList rows;
                rows.reserve(qsizetype(messages.size()));
                for (const boost::json::value &item : messages) {
                    const boost::json::object &message = item.as_object();
                    rows.append(jsonText(message, "created_at") + u' ' + jsonText(message, "message"));
                }
                list->model.setStringList(rows);
                list->view->scrollToBottom();
            },
            paint);
    }

    bool scrollToTop()
    {
        list->view->scrollToTop();
        return completeScreen(list->window);
    }

    // A new view in the window, then the thread read into it.
    bool open()
    {
        list->renewView();
        return read();
    }

    test::LoopbackServer &server;
    std::unique_ptr<BareList> list = std::make_unique<BareList>(kWindow);
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    test::prepareScreens();
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : kDefaultRounds;
    bool ok = true;

    Rounds opening;
    LongestTurns openingTurns;
    {
        ChatWindow chat(threadJson(kFewMessages), kFewMessages);
        BareWindow bare(chat.fixture.server);
        // Once unmeasured each: the first chat of a run builds its fonts and styles.
        ok = chat.open() && bare.open();
        qint64 chatTurn = 0;
        qint64 bareTurn = 0;
        for (int round = 0; round < rounds && ok; ++round) {
            opening.round([&] { return timedTurns(ok, chatTurn, [&] { return chat.open(); }); },
                          [&] { return timedTurns(ok, bareTurn, [&] { return bare.open(); }); });
            openingTurns.add(chatTurn, bareTurn);
        }
    }

    ChatWindow chat(threadJson(kMessages), kMessages);
    BareWindow bare(chat.fixture.server);
    ok = ok && chat.open() && bare.read();

    Rounds scrolling;
    LongestTurns scrollingTurns;
    qint64 chatTurn = 0;
    qint64 bareTurn = 0;
    for (int round = 0; round < rounds && ok; ++round) {
        ok = chat.open() && bare.read();
        scrolling.round([&] { return timedTurns(ok, chatTurn, [&] { return chat.scrollToTop(); }); },
                        [&] { return timedTurns(ok, bareTurn, [&] { return bare.scrollToTop(); }); });
        scrollingTurns.add(chatTurn, bareTurn);
    }

    ok = ok && chat.open() && bare.read();
    Rounds polling;
    LongestTurns pollingTurns;
    for (int round = 0; round < rounds && ok; ++round) {
        polling.round(
            [&] { return timedWithTurns(ok, chatTurn, chat.fixture.window, [&] { return chat.poll(); }); },
            [&] { return timedWithTurns(ok, bareTurn, bare.list->window, [&] { return bare.read(false); }); });
        pollingTurns.add(chatTurn, bareTurn);
    }

    // Each round the thread has one message more, its answer made before either side's clock
    // starts; both sides read the same answer.
    Rounds bringing;
    LongestTurns bringingTurns;
    for (int round = 0; round < rounds && ok; ++round) {
        chat.serveOneMore(threadJson(int(chat.messages) + 1));
        bringing.round(
            [&] { return timedWithTurns(ok, chatTurn, chat.fixture.window, [&] { return chat.poll(); }); },
            [&] { return timedWithTurns(ok, bareTurn, bare.list->window, [&] { return bare.read(false); }); });
        bringingTurns.add(chatTurn, bareTurn);
    }
    if (!ok) {
        std::fprintf(stderr, "a step did not show what was asked\n");
        return 1;
    }
    std::printf("chat (goal: open and scroll ratios <= 3; no turn of a poll over 16 ms)\n");
    opening.print("open, 500 messages", "chat");
    openingTurns.print("while opening", "chat", "bare view");
    scrolling.print("scroll to the top, 5,000", "chat");
    scrollingTurns.print("while scrolling", "chat", "bare view");
    polling.print("poll, unchanged, 5,000", "chat");
    pollingTurns.print("during the poll", "chat", "bare view");
    bringing.print("poll, a new message, 5,000", "chat");
    bringingTurns.print("during the poll", "chat", "bare view");
    return 0;
}
