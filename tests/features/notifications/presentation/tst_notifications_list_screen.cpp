#include "features/notifications/application/notifications_providers.h"
#include "features/notifications/notifications_routes.h"
#include "features/notifications/presentation/notifications_list_screen.h"
#include "features/notifications/presentation/widgets/notification_expanded_body.h"
#include "features/notifications/presentation/widgets/proposition_block.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_reader.h"
#include "platform/ui/button.h"
#include "platform/ui/card.h"
#include "platform/ui/record_list.h"
#include "shared/widgets/empty_state.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/widget_queries.h"

#include <QLabel>
#include <QPointer>

#include <boost/json/object.hpp>
#include <boost/json/parse.hpp>
#include <boost/json/serialize.hpp>

#include <algorithm>

using namespace kelza;
using namespace kelza::test;

namespace {

using Ids = QList<qint64>;
using OptionalPath = std::optional<QString>;

QByteArray notificationJson(qint64 id, const QByteArray &extra = {})
{
    QByteArray json =
        R"({"id":)" + QByteArray::number(id) + R"(,"titre":"Notification )" + QByteArray::number(id) + '"';
    if (!extra.isEmpty())
        json += ',' + extra;
    return json + '}';
}

// 5 and 9 unread, 12 read on the server, 3 read here, 7 "Lu" (not the server's exact "lu"),
// 2 without a reading state.
void cacheSixNotifications(ScreenFixture &f)
{
    f.cacheEntity(QStringLiteral("notification"), notificationJson(12, R"("statut_lecture":"lu")"), 1);
    f.cacheEntity(QStringLiteral("notification"), notificationJson(5, R"("statut_lecture":"non lu")"), 2);
    f.cacheEntity(QStringLiteral("notification"), notificationJson(3, R"("_read_local":true)"), 3);
    f.cacheEntity(QStringLiteral("notification"), notificationJson(9, R"("statut_lecture":"non lu")"), 4);
    f.cacheEntity(QStringLiteral("notification"), notificationJson(7, R"("statut_lecture":"Lu")"), 5);
    f.cacheEntity(QStringLiteral("notification"), notificationJson(2), 6);
}

// The ids of the cards shown, top to bottom.
Ids shownCards(const QWidget *root)
{
    QList<QWidget *> cards = shown<QWidget>(*root, QStringLiteral("notificationCard"));
    std::ranges::sort(cards, [root](const QWidget *a, const QWidget *b) {
        return a->mapTo(root, QPoint()).y() < b->mapTo(root, QPoint()).y();
    });
    Ids ids;
    for (const QWidget *card : std::as_const(cards))
        ids.append(card->property("notificationId").toLongLong());
    return ids;
}

// The ids of the notifications the list shows, in its order.
Ids listedIds(const NotificationsListScreen *screen)
{
    Ids ids;
    for (const AppNotification &n : screen->list()->shownRecords())
        ids.append(n.id);
    return ids;
}

QWidget *cardOf(const QWidget *root, qint64 id)
{
    for (QWidget *card : shown<QWidget>(*root, QStringLiteral("notificationCard")))
        if (card->property("notificationId").toLongLong() == id)
            return card;
    return nullptr;
}

QString bannerText(const QWidget *root)
{
    const QList<QLabel *> labels = shown<QLabel>(*root, QStringLiteral("bannerText"));
    return labels.isEmpty() ? QString() : labels.first()->text();
}

QStringList emptyTexts(const QWidget *root)
{
    QStringList texts;
    for (const EmptyState *state : shown<EmptyState>(*root))
        for (const QLabel *label : state->findChildren<QLabel *>())
            texts.append(label->text());
    return texts;
}

NotificationsListScreen *openScreen(ScreenFixture &f)
{
    f.signIn(manager);
    f.start(notificationsRoutes(), QStringLiteral("/notifications"));
    if (!QTest::qWaitFor([&f] { return f.page<NotificationsListScreen>() != nullptr; }))
        return nullptr;
    return f.page<NotificationsListScreen>();
}

QStringList alertTexts(const QWidget *root)
{
    QStringList texts;
    for (const QWidget *alert : root->findChildren<QWidget *>(QStringLiteral("propositionAlert")))
        for (const QLabel *label : alert->findChildren<QLabel *>())
            texts.append(label->text());
    return texts;
}

// "accept", "refuse", "both", "none" (both shown, neither enabled) or "" (no buttons).
QString enabledAnswers(const QWidget *root)
{
    const auto *accept = root->findChild<ui::Button *>(QStringLiteral("acceptProposition"));
    const auto *refuse = root->findChild<ui::Button *>(QStringLiteral("refuseProposition"));
    if (!accept || !refuse)
        return {};
    if (accept->isEnabled() && refuse->isEnabled())
        return QStringLiteral("both");
    if (accept->isEnabled())
        return QStringLiteral("accept");
    return refuse->isEnabled() ? QStringLiteral("refuse") : QStringLiteral("none");
}

void tap(QWidget *card)
{
    Q_EMIT qobject_cast<ui::Card *>(card)->clicked();
}

} // namespace

class TestNotificationsListScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    void visibleSetOrderAndBanner_data()
    {
        QTest::addColumn<bool>("unreadOnly");
        QTest::addColumn<Ids>("cards");
        QTest::newRow("all: unread first, then by id downwards") << false << Ids{9, 7, 5, 2, 12, 3};
        QTest::newRow("unread only") << true << Ids{9, 7, 5, 2};
    }

    void visibleSetOrderAndBanner()
    {
        QFETCH(bool, unreadOnly);
        QFETCH(Ids, cards);
        ScreenFixture f;
        cacheSixNotifications(f);
        NotificationsListScreen *screen = openScreen(f);
        QVERIFY(screen);
        QTRY_COMPARE(shownCards(screen).size(), 6);
        if (unreadOnly)
            screen->findChild<ui::Button *>(QStringLiteral("unreadFilterAction"))->click();
        QCOMPARE(screen->unreadOnly(), unreadOnly);
        const auto *filter = screen->findChild<ui::Button *>(QStringLiteral("unreadFilterAction"));
        const QString filterLabel = unreadOnly ? QStringLiteral("Toutes") : QStringLiteral("Non lues");
        QCOMPARE(filter->toolTip(), filterLabel);
        QCOMPARE(filter->accessibleName(), filterLabel);
        QTRY_COMPARE(shownCards(screen), cards);
        // The banner counts the unread among all of them, the hidden ones included.
        QTRY_COMPARE(bannerText(screen), QStringLiteral("4 notification(s) non lue(s)"));
        QVERIFY(buttonReading(*screen, QStringLiteral("Tout marquer comme lu")));
    }

    void emptyPanels_data()
    {
        QTest::addColumn<bool>("cached");
        QTest::addColumn<bool>("unreadOnly");
        QTest::addColumn<QString>("title");
        QTest::newRow("nothing cached") << false << false << QStringLiteral("Aucune notification");
        QTest::newRow("every one read, unread only") << true << true << QStringLiteral("Aucune notification non lue");
    }

    void emptyPanels()
    {
        QFETCH(bool, cached);
        QFETCH(bool, unreadOnly);
        QFETCH(QString, title);
        ScreenFixture f;
        if (cached)
            f.cacheEntity(QStringLiteral("notification"), notificationJson(4, R"("statut_lecture":"lu")"));
        NotificationsListScreen *screen = openScreen(f);
        QVERIFY(screen);
        if (cached) {
            QTRY_COMPARE(shownCards(screen), Ids{4});
            QTRY_COMPARE(bannerText(screen), QStringLiteral("Toutes vos notifications sont lues"));
            QVERIFY(!buttonReading(*screen, QStringLiteral("Tout marquer comme lu")));
        }
        if (unreadOnly)
            screen->findChild<ui::Button *>(QStringLiteral("unreadFilterAction"))->click();
        QTRY_VERIFY(emptyTexts(screen).contains(title));
        QVERIFY(emptyTexts(screen).contains(QStringLiteral("Vous êtes à jour.")));
        QVERIFY(shownCards(screen).isEmpty());
        // The banner heads the cards: none over the empty panel.
        QCOMPARE(bannerText(screen), QString());
        const QWidget *banner = screen->findChild<QWidget *>(QStringLiteral("notificationsBanner"));
        QVERIFY(!banner || !banner->isVisibleTo(screen));
    }

    void routeFor_data()
    {
        QTest::addColumn<QString>("lien");
        QTest::addColumn<OptionalPath>("path");
        QTest::newRow("match") << QStringLiteral("/match/4") << OptionalPath(QStringLiteral("/matches/4"));
        QTest::newRow("matchs") << QStringLiteral("/matchs/12") << OptionalPath(QStringLiteral("/matches/12"));
        QTest::newRow("actualites") << QStringLiteral("/actualites/42") << OptionalPath(QStringLiteral("/news/42"));
        QTest::newRow("actualite") << QStringLiteral("/actualite/8") << OptionalPath(QStringLiteral("/news/8"));
        QTest::newRow("competition") << QStringLiteral("/competition/7")
                                     << OptionalPath(QStringLiteral("/competitions/7"));
        QTest::newRow("activites") << QStringLiteral("/activites/3") << OptionalPath(QStringLiteral("/activities/3"));
        QTest::newRow("activite") << QStringLiteral("/activite/30") << OptionalPath(QStringLiteral("/activities/30"));
        QTest::newRow("full address") << QStringLiteral("https://club.test/app/matchs/15?x=1")
                                      << OptionalPath(QStringLiteral("/matches/15"));
        QTest::newRow("two matches: the first wins")
            << QStringLiteral("/competitions/3/matchs/12") << OptionalPath(QStringLiteral("/competitions/3"));
        QTest::newRow("leading zeros") << QStringLiteral("/matchs/007") << OptionalPath(QStringLiteral("/matches/7"));
        QTest::newRow("capital letter") << QStringLiteral("/Matchs/12") << OptionalPath();
        QTest::newRow("not digits") << QStringLiteral("/matchs/abc") << OptionalPath();
        QTest::newRow("beyond a 64-bit id") << QStringLiteral("/matchs/99999999999999999999") << OptionalPath();
        QTest::newRow("unknown kind") << QStringLiteral("/equipes/3") << OptionalPath();
        QTest::newRow("empty") << QString() << OptionalPath();
    }

    void routeFor()
    {
        QFETCH(QString, lien);
        QFETCH(OptionalPath, path);
        QCOMPARE(NotificationsListScreen::routeFor(lien), path);
    }

    void iconFor_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<QString>("icon");
        QTest::newRow("proposal first") << QByteArray(R"("id_proposition":4,"categorie":"news")")
                                        << QStringLiteral("sports_soccer");
        QTest::newRow("match") << QByteArray(R"("categorie":"match")") << QStringLiteral("sports_soccer");
        QTest::newRow("Matchs, any case") << QByteArray(R"("categorie":"MATCHS")") << QStringLiteral("sports_soccer");
        QTest::newRow("actualites") << QByteArray(R"("categorie":"actualites")") << QStringLiteral("newspaper");
        QTest::newRow("news from tables") << QByteArray(R"("tables":"news")") << QStringLiteral("newspaper");
        QTest::newRow("category before tables")
            << QByteArray(R"("categorie":"message","tables":"news")") << QStringLiteral("chat_bubble");
        QTest::newRow("messages") << QByteArray(R"("tables":"Messages")") << QStringLiteral("chat_bubble");
        QTest::newRow("activite") << QByteArray(R"("categorie":"activite")") << QStringLiteral("event");
        QTest::newRow("activites") << QByteArray(R"("categorie":"activites")") << QStringLiteral("event");
        QTest::newRow("actualite, singular")
            << QByteArray(R"("categorie":"actualite")") << QStringLiteral("notifications");
        QTest::newRow("competitions") << QByteArray(R"("categorie":"competitions")") << QStringLiteral("notifications");
        QTest::newRow("no kind") << QByteArray() << QStringLiteral("notifications");
    }

    void iconFor()
    {
        QFETCH(QByteArray, extra);
        QFETCH(QString, icon);
        const boost::json::object json = boost::json::parse(notificationJson(1, extra).toStdString()).as_object();
        QCOMPARE(NotificationsListScreen::iconFor(AppNotification::fromJson(json)), icon);
    }

    void expandingCallsTheServerOnlyForUnread_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<bool>("reachable");
        QTest::addColumn<bool>("marks");
        QTest::addColumn<bool>("readAfter");
        QTest::newRow("unread") << qint64(9) << true << true << true;
        QTest::newRow("read") << qint64(12) << true << false << true;
        QTest::newRow("unread, server unreachable") << qint64(9) << false << true << false;
    }

    void expandingCallsTheServerOnlyForUnread()
    {
        QFETCH(qint64, id);
        QFETCH(bool, reachable);
        QFETCH(bool, marks);
        QFETCH(bool, readAfter);
        ScreenFixture f;
        f.server.setRoute("PUT", QStringLiteral("/api/notifications/%1/read").arg(id),
                          reachable ? ScriptedResponse::json(200, R"({"data":null})") : ScriptedResponse::dropped());
        cacheSixNotifications(f);
        NotificationsListScreen *screen = openScreen(f);
        QVERIFY(screen);
        QTRY_COMPARE(shownCards(screen).size(), 6);
        tap(cardOf(screen, id));
        QCOMPARE(screen->expandedId(), std::optional(id));
        const QString markPath = QStringLiteral("/api/notifications/%1/read").arg(id);
        if (marks)
            QTRY_VERIFY(!f.server.requestsTo(markPath).isEmpty());
        const auto isRead = [screen, id] {
            for (const AppNotification &n : screen->list()->records())
                if (n.id == id)
                    return n.isRead();
            return false;
        };
        QTRY_COMPARE(isRead(), readAfter);
        QTest::qWait(20);
        QVERIFY(snackText(screen).isEmpty());
        const qsizetype sent = f.server.requestsTo(markPath).size();
        QCOMPARE(sent > 0, marks);
        // Collapsing calls nothing.
        tap(cardOf(screen, id));
        QCOMPARE(screen->expandedId(), std::nullopt);
        QTest::qWait(20);
        QCOMPARE(f.server.requestsTo(markPath).size(), sent);
    }

    void oneCardExpandedAtATime()
    {
        ScreenFixture f;
        cacheSixNotifications(f);
        NotificationsListScreen *screen = openScreen(f);
        QVERIFY(screen);
        QTRY_COMPARE(shownCards(screen).size(), 6);
        tap(cardOf(screen, 12));
        QTRY_VERIFY(cardOf(screen, 12) && cardOf(screen, 12)->property("expanded").toBool());
        tap(cardOf(screen, 3));
        QTRY_VERIFY(cardOf(screen, 3) && cardOf(screen, 3)->property("expanded").toBool());
        QTRY_VERIFY(cardOf(screen, 12) && !cardOf(screen, 12)->property("expanded").toBool());
    }

    void propositionBlock_data()
    {
        QTest::addColumn<qint64>("proposer");
        QTest::addColumn<qint64>("asked");
        QTest::addColumn<qint64>("statut");
        QTest::addColumn<QStringList>("alerts");
        QTest::addColumn<QString>("answers");
        const QString hint = QStringLiteral("Veuillez cliquer sur Accepter pour confirmer votre participation.");
        QTest::newRow("proposer, pending")
            << qint64(7) << qint64(4) << qint64(0) << QStringList{QStringLiteral("Votre proposition est en attente.")}
            << QString();
        QTest::newRow("proposer, below 0")
            << qint64(7) << qint64(4) << qint64(-1) << QStringList{QStringLiteral("Votre proposition est en attente.")}
            << QString();
        QTest::newRow("proposer, above 2")
            << qint64(7) << qint64(4) << qint64(5) << QStringList{QStringLiteral("Votre proposition a été refusée.")}
            << QString();
        QTest::newRow("asked, pending") << qint64(4) << qint64(7) << qint64(0) << QStringList{}
                                        << QStringLiteral("both");
        QTest::newRow("asked, accepted") << qint64(4) << qint64(7) << qint64(1)
                                         << QStringList{QStringLiteral("Vous avez accepté ce match.")}
                                         << QStringLiteral("refuse");
        QTest::newRow("asked, refused") << qint64(4) << qint64(7) << qint64(2)
                                        << QStringList{QStringLiteral("Vous avez refusé ce match.")}
                                        << QStringLiteral("accept");
        QTest::newRow("asked, above 2") << qint64(4) << qint64(7) << qint64(5) << QStringList{}
                                        << QStringLiteral("both");
        QTest::newRow("asked, below 0") << qint64(4) << qint64(7) << qint64(-1) << QStringList{}
                                        << QStringLiteral("both");
        QTest::newRow("both, accepted") << qint64(7) << qint64(7) << qint64(1)
                                        << QStringList{QStringLiteral("Votre proposition a été acceptée."),
                                                       QStringLiteral("Vous avez accepté ce match.")}
                                        << QStringLiteral("refuse");
        QTest::newRow("neither, below 0")
            << qint64(4) << qint64(5) << qint64(-1) << QStringList{QStringLiteral("Cette proposition est en attente.")}
            << QString();
        QTest::newRow("neither, refused")
            << qint64(4) << qint64(5) << qint64(2) << QStringList{QStringLiteral("Cette proposition a été refusée.")}
            << QString();
    }

    void propositionBlock()
    {
        QFETCH(qint64, proposer);
        QFETCH(qint64, asked);
        QFETCH(qint64, statut);
        QFETCH(QStringList, alerts);
        QFETCH(QString, answers);
        ScreenFixture f;
        const NotificationProposition proposition{
            .id = 3, .idProposeur = proposer, .idProposee = asked, .statut = statut};
        PropositionBlock block(f.container, proposition, manager.id, [] {});
        QCOMPARE(alertTexts(&block), alerts);
        QCOMPARE(enabledAnswers(&block), answers);
        bool hinted = false;
        for (const QLabel *label : block.findChildren<QLabel *>())
            hinted = hinted ||
                label->text() == QStringLiteral("Veuillez cliquer sur Accepter pour confirmer votre participation.");
        QCOMPARE(hinted, !answers.isEmpty());
    }

    void answeringAProposition_data()
    {
        QTest::addColumn<bool>("accept");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("snack");
        QTest::addColumn<int>("afterAnswers");
        QTest::newRow("accepted") << true << 200 << QString() << 1;
        QTest::newRow("refused") << false << 200 << QString() << 1;
        QTest::newRow("server refusal") << true << 422 << QStringLiteral("Proposition close") << 0;
    }

    void answeringAProposition()
    {
        QFETCH(bool, accept);
        QFETCH(int, status);
        QFETCH(QString, snack);
        QFETCH(int, afterAnswers);
        ScreenFixture f;
        f.signIn(manager);
        f.server.setRoute("PUT", QStringLiteral("/api/propositions/3"),
                          status == 200 ? ScriptedResponse::json(200, R"({"data":null})")
                                        : ScriptedResponse::json(status, R"({"message":"Proposition close"})"));
        f.window.show();
        const NotificationProposition proposition{.id = 3, .idProposeur = 4, .idProposee = 7, .statut = 0};
        int answered = 0;
        auto *block = new PropositionBlock(
            f.container, proposition, manager.id, [&answered] { ++answered; }, &f.window);
        block->show();
        block
            ->findChild<ui::Button *>(accept ? QStringLiteral("acceptProposition")
                                             : QStringLiteral("refuseProposition"))
            ->click();
        QCOMPARE(enabledAnswers(block), QStringLiteral("none"));
        QTRY_COMPARE(enabledAnswers(block), QStringLiteral("both"));
        QCOMPARE(answered, afterAnswers);
        QCOMPARE(snackText(block), snack);
        const boost::json::value body = f.lastBody(QStringLiteral("/api/propositions/3"));
        QCOMPARE(body.as_object().at("statut").as_int64(), accept ? 1 : 2);
    }

    // The card holding the block may be rebuilt while the answer is on its way (marking the
    // notification read re-emits the list): the detail is still read again, and nothing of
    // the gone block is touched.
    void anAnswerOutlivesItsBlock_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<int>("afterAnswers");
        QTest::newRow("accepted") << 200 << 1;
        QTest::newRow("server refusal") << 422 << 0;
    }

    void anAnswerOutlivesItsBlock()
    {
        QFETCH(int, status);
        QFETCH(int, afterAnswers);
        ScreenFixture f;
        f.signIn(manager);
        f.server.setRoute("PUT", QStringLiteral("/api/propositions/3"),
                          status == 200 ? ScriptedResponse::json(200, R"({"data":null})")
                                        : ScriptedResponse::json(status, R"({"message":"Proposition close"})"));
        f.window.show();
        const NotificationProposition proposition{.id = 3, .idProposeur = 4, .idProposee = 7, .statut = 0};
        int answered = 0;
        auto *block = new PropositionBlock(
            f.container, proposition, manager.id, [&answered] { ++answered; }, &f.window);
        block->show();
        block->findChild<ui::Button *>(QStringLiteral("acceptProposition"))->click();
        delete block;
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("/api/propositions/3")).size(), 1);
        QTRY_COMPARE(answered, afterAnswers);
        QTest::qWait(50);
        QCOMPARE(answered, afterAnswers);
        QCOMPARE(snackText(&f.window), QString());
    }

    void expandedBodyBuildsAgainOnlyWhatChanged_data()
    {
        QTest::addColumn<QByteArray>("listed");
        QTest::addColumn<QByteArray>("detail"); // the server's copy
        QTest::addColumn<Account>("account"); // signed in once the copy came
        QTest::addColumn<bool>("kept");
        const QByteArray link = R"("lien":"/matchs/15")";
        const QByteArray proposal =
            R"("id_proposition":3,"proposition":{"id":3,"id_proposeur":4,"id_proposee":7,"statut":0})";
        QTest::newRow("a link, the server's copy as listed") << link << notificationJson(6, link) << manager << true;
        QTest::newRow("a link, the server's copy with another link")
            << link << notificationJson(6, R"("lien":"/matchs/16")") << manager << false;
        QTest::newRow("a link, another title")
            << link << notificationJson(6, link).replace("Notification", "Avis") << manager << true;
        QTest::newRow("a proposal, signed in again") << proposal << notificationJson(6, proposal) << manager << true;
        QTest::newRow("a proposal, somebody else")
            << proposal << notificationJson(6, proposal) << Account{4, 1, false} << false;
        QTest::newRow("a proposal answered since")
            << proposal << notificationJson(6, QByteArray(proposal).replace(R"("statut":0)", R"("statut":1)"))
            << manager << false;
    }

    // What an expanded card shows under its row is built again only when its link, its
    // proposal or who answers the proposal changed.
    void expandedBodyBuildsAgainOnlyWhatChanged()
    {
        QFETCH(QByteArray, listed);
        QFETCH(QByteArray, detail);
        QFETCH(Account, account);
        QFETCH(bool, kept);
        ScreenFixture f;
        f.signIn(manager);
        f.server.setRoute("GET", QStringLiteral("/api/notifications/6"), ScriptedResponse::json(200, detail));
        f.window.show();
        const AppNotification notification =
            AppNotification::fromJson(json::objectValue(json::parseJson(notificationJson(6, listed))));
        auto *body = new NotificationExpandedBody(
            f.container, notification, &NotificationsListScreen::routeFor, [](const QString &) {}, &f.window);
        body->show();
        const QPointer<QWidget> content = body->findChild<QWidget *>(QStringLiteral("expandedContent"));
        QVERIFY(content);
        QTRY_COMPARE(f.server.requestsTo(QStringLiteral("/api/notifications/6")).size(), 1);
        QTRY_VERIFY(f.container.read(notificationDetailProvider(6)).hasValue());
        f.signIn(account);
        QCoreApplication::processEvents();
        QCOMPARE(body->findChild<QWidget *>(QStringLiteral("expandedContent")) == content, kept);
        QTRY_COMPARE(body->findChildren<QWidget *>(QStringLiteral("expandedContent")).size(), 1);
    }

    // "Voir" opens the page the link leads to; a link to no page of the application leaves it
    // greyed, its tooltip telling why nothing opens.
    void openingTheLink_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("button");
        QTest::addColumn<bool>("opens");
        QTest::addColumn<QString>("location");
        QTest::newRow("a match") << QByteArray("\"lien\":\"https://club.test/matchs/15\"") << true << true
                                 << QStringLiteral("/matches/15");
        QTest::newRow("a page of no route")
            << QByteArray(R"("lien":"/equipes/3")") << true << false << QStringLiteral("/notifications");
        QTest::newRow("a proposal hides the link")
            << QByteArray(R"("lien":"/matchs/15","id_proposition":3,)"
                          R"("proposition":{"id":3,"id_proposeur":4,"id_proposee":7,"statut":0})")
            << false << false << QStringLiteral("/notifications");
        QTest::newRow("no link") << QByteArray(R"("lien":"")") << false << false << QStringLiteral("/notifications");
    }

    void openingTheLink()
    {
        QFETCH(QByteArray, extra);
        QFETCH(bool, button);
        QFETCH(bool, opens);
        QFETCH(QString, location);
        ScreenFixture f;
        f.cacheEntity(QStringLiteral("notification"), notificationJson(6, R"("statut_lecture":"lu",)" + extra));
        NotificationsListScreen *screen = openScreen(f);
        QVERIFY(screen);
        QTRY_COMPARE(shownCards(screen), Ids{6});
        tap(cardOf(screen, 6));
        QTRY_VERIFY(screen->findChild<QWidget *>(QStringLiteral("expandedBody")));
        auto *voir = screen->findChild<ui::Button *>(QStringLiteral("openLink"));
        QCOMPARE(voir != nullptr, button);
        QCOMPARE(screen->findChild<QWidget *>(QStringLiteral("propositionBlock")) != nullptr,
                 extra.contains("proposition\""));
        if (voir) {
            QCOMPARE(voir->isEnabled(), opens);
            QCOMPARE(voir->toolTip(),
                     opens ? QString() : QStringLiteral("Cette page ne peut pas être ouverte dans l'application."));
            QTest::mouseClick(voir, Qt::LeftButton);
        }
        QTRY_COMPARE(f.router->location(), location);
    }

    // Titles and texts from the server show what a reader of their HTML sees, as plain text.
    void serverTextsShowTheirText_data()
    {
        QTest::addColumn<QString>("titre");
        QTest::addColumn<QString>("contenu");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("text");
        QTest::newRow("markup") << u"<b>Compte rendu</b> en ligne"_qs << u"<p>Un <i>mot</i></p><p>Deux</p>"_qs
                                << u"Compte rendu en ligne"_qs << u"Un mot Deux"_qs;
        QTest::newRow("entities") << u"Score &lt;b&gt; 2 &amp; 1"_qs << u"&Eacute;t&eacute; &mdash; fin"_qs
                                  << u"Score <b> 2 & 1"_qs << u"Été — fin"_qs;
    }

    void serverTextsShowTheirText()
    {
        QFETCH(QString, titre);
        QFETCH(QString, contenu);
        QFETCH(QString, title);
        QFETCH(QString, text);
        ScreenFixture f;
        boost::json::object notification{{"id", 1}, {"statut_lecture", "lu"}};
        notification["titre"] = titre.toStdString();
        notification["contenu"] = contenu.toStdString();
        f.cacheEntity(QStringLiteral("notification"), QByteArray::fromStdString(boost::json::serialize(notification)));
        NotificationsListScreen *screen = openScreen(f);
        QVERIFY(screen);
        QTRY_COMPARE(shownCards(screen), Ids{1});
        const auto *titleLabel = screen->findChild<QLabel *>(QStringLiteral("notificationTitle"));
        QCOMPARE(titleLabel->text(), title);
        QCOMPARE(titleLabel->textFormat(), Qt::PlainText);
        const auto *textLabel = screen->findChild<QLabel *>(QStringLiteral("notificationText"));
        QCOMPARE(textLabel->text(), text);
        QCOMPARE(textLabel->textFormat(), Qt::PlainText);
    }

    // Opening an unread card marks it read where it stands: while the page is shown the cards
    // keep their places, also among the unread ones alone; the list loaded again comes unread
    // first.
    void cardsKeepTheirPlaces_data()
    {
        QTest::addColumn<bool>("unreadOnly");
        QTest::addColumn<Ids>("loadedAgain");
        QTest::newRow("all") << false << Ids{7, 2, 12, 9, 5, 3};
        QTest::newRow("unread only") << true << Ids{7, 2};
    }

    void cardsKeepTheirPlaces()
    {
        QFETCH(bool, unreadOnly);
        QFETCH(Ids, loadedAgain);
        ScreenFixture f;
        for (const qint64 id : {9, 5})
            f.server.setRoute("PUT", QStringLiteral("/api/notifications/%1/read").arg(id),
                              ScriptedResponse::json(200, R"({"data":null})"));
        cacheSixNotifications(f);
        NotificationsListScreen *screen = openScreen(f);
        QVERIFY(screen);
        QTRY_COMPARE(shownCards(screen).size(), 6);
        if (unreadOnly)
            screen->findChild<ui::Button *>(QStringLiteral("unreadFilterAction"))->click();
        const Ids listed = unreadOnly ? Ids{9, 7, 5, 2} : Ids{9, 7, 5, 2, 12, 3};
        QTRY_COMPARE(shownCards(screen), listed);
        const auto isRead = [screen](qint64 id) {
            for (const AppNotification &n : screen->list()->records())
                if (n.id == id)
                    return n.isRead();
            return false;
        };
        for (const qint64 id : {9, 5}) {
            tap(cardOf(screen, id));
            QTRY_VERIFY(isRead(id));
            QCOMPARE(listedIds(screen), listed);
            QTRY_COMPARE(shownCards(screen), listed);
            QTRY_VERIFY(cardOf(screen, id) && cardOf(screen, id)->property("expanded").toBool());
        }
        screen->list()->refresh();
        QTRY_COMPARE(listedIds(screen), loadedAgain);
        QTRY_COMPARE(shownCards(screen), loadedAgain);
    }

    void markAll_data()
    {
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("snack");
        QTest::newRow("success") << 200 << QStringLiteral("Toutes vos notifications ont été marquées comme lues");
        QTest::newRow("refused") << 403 << QStringLiteral("Action refusée");
    }

    void markAll()
    {
        QFETCH(int, status);
        QFETCH(QString, snack);
        ScreenFixture f;
        f.server.setRoute("PUT", QStringLiteral("/api/notifications/read-all"),
                          status == 200 ? ScriptedResponse::json(200, R"({"data":null})")
                                        : ScriptedResponse::json(status, R"({"message":"Action refusée"})"));
        cacheSixNotifications(f);
        NotificationsListScreen *screen = openScreen(f);
        QVERIFY(screen);
        QTRY_COMPARE(shownCards(screen).size(), 6);
        screen->findChild<ui::Button *>(QStringLiteral("markAllAction"))->click();
        QTRY_COMPARE(snackText(screen), snack);
        QCOMPARE(f.server.requestsTo(QStringLiteral("/api/notifications/read-all")).size(), 1);
    }
};

KELZA_TEST_MAIN(TestNotificationsListScreen)
#include "tst_notifications_list_screen.moc"
