/*
 * Opens the news feed screen over a cache seeded with JSON posts and checks what a user sees:
 * order, search hits, card texts, likes, navigation and readable colours. A test signs an account
 * in, fills the cache and scripts any server answers, and only then starts the routes, so the
 * screen finds its data in place. Widgets are looked up through the helpers, which report only
 * what is on screen. Checks that depend on the event loop use the QTRY macros; plain comparisons
 * mark results that must hold at once.
 */
#include "core/constants/api_constants.h"
#include "core/constants/app_theme.h"
#include "features/news/news_routes.h"
#include "features/news/presentation/news_feed_screen.h"
#include "features/news/presentation/widgets/news_card.h"
#include "features/news/presentation/widgets/news_excerpt.h"
#include "features/news/presentation/widgets/news_post_controls.h"
#include "platform/ui/button.h"
#include "platform/ui/card_view.h"
#include "platform/ui/record_list.h"
#include "platform/ui/search_field.h"
#include "platform/ui/theme_manager.h"
#include "shared/widgets/empty_state.h"
#include "support/screen_fixture.h"
#include "support/test_main.h"
#include "support/text_contrast.h"
#include "support/theme_width_rows.h"
#include "support/widget_queries.h"

#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QTest>

using namespace kelza;
using namespace kelza::test;

namespace {

using Ids = QList<qint64>;

// Kept as text because it is pasted into JSON; visiblePosts_data turns it into a number for the
// expected ids.
const QByteArray kOfflineId = "-1765000000000";

// A post of the feed as the cache holds it.
QByteArray feedPost(qint64 id, const QByteArray &contenu, const QByteArray &rest = {})
{
    // The content goes in verbatim, so a quote inside it must already be escaped for JSON, as the
    // picture rows of card_data do. The rest is a list of further members without a leading comma:
    // feedPost(5, "x", "\"statut\":0") ends in "contenu":"x","statut":0}.
    QByteArray json = R"({"id":)" + QByteArray::number(id) + R"(,"id_utilisateur":7,"contenu":")" + contenu + "\"";
    if (!rest.isEmpty())
        json += ',' + rest;
    return json + '}';
}

// Published and unpublished posts, two of one instant, one created offline.
void cacheFeed(ScreenFixture &f)
{
    // The oldest dated post, and the one post with an author object, so a search for the author's
    // name could match nothing else.
    f.cacheEntity(u"news"_s,
                  feedPost(1, "<p>Victoire des cadets</p>",
                           R"("created_at":"2026-12-10T10:00:00Z","author":{"id":7,"prenoms":"Issa","nom":"Koné"})"));
    // A statut of 0 makes the post unpublished. It has the latest date and contains "cadets", so
    // it would head the feed and show up in that search if the filter let it through.
    f.cacheEntity(u"news"_s,
                  feedPost(2, "<p>Brouillon des cadets</p>", R"("statut":0,"created_at":"2026-12-13T08:00:00Z")"));
    // Holds an encoded ampersand, which lets the searches tell decoded text from stored text.
    f.cacheEntity(u"news"_s,
                  feedPost(3, "<p>Résultats &amp; classements</p>", R"("created_at":"2026-12-12T09:00:00Z")"));
    // Same instant as post 3, so only the id can decide between them: 4 comes first.
    f.cacheEntity(u"news"_s,
                  feedPost(4, "<h2>Été</h2><p>Stage à la PLAGE</p>", R"("created_at":"2026-12-12T09:00:00Z")"));
    f.cacheEntity(u"news"_s, feedPost(5, "<p>Tournoi</p>", R"("created_at":"2026-12-11T18:30:00Z")"));
    // Has no created_at, which puts it after the dated posts.
    f.cacheEntity(u"news"_s, R"({"id":)" + kOfflineId + R"(,"id_utilisateur":0,"contenu":"<p>Hors ligne</p>"})");
}

// Returns null if no record is loaded before the default timeout of qWaitFor, so callers check the
// result before using it. Cache entries and server routes have to be set up before this call.
NewsFeedScreen *openFeed(ScreenFixture &f)
{
    f.start(labelRoutes({u"/news/compose"_s, u"/news/1"_s}) + newsRoutes(), u"/"_s);
    NewsFeedScreen *screen = nullptr;
    // The page may not exist on the first polls, so each poll looks it up again and asks for
    // records only once it is there.
    const bool ready =
        QTest::qWaitFor([&] { return (screen = f.page<NewsFeedScreen>()) && screen->list()->hasRecords(); });
    return ready ? screen : nullptr;
}

// Reads the records the list has kept, in their order, so one comparison checks both filtering and
// sorting. It does not depend on cards being drawn.
Ids listed(const NewsFeedScreen *screen)
{
    Ids ids;
    for (const News &post : screen->list()->filteredRecords())
        ids.append(post.id);
    return ids;
}

// Collects the non-empty labels of the empty states on screen. An empty result means that none is
// showing any text, which is what rows with hits expect.
QStringList emptyTexts(const NewsFeedScreen *screen)
{
    QStringList texts;
    for (const EmptyState *state : shown<EmptyState>(*screen))
        for (const QLabel *label : shown<QLabel>(*state))
            if (!label->text().isEmpty())
                texts.append(label->text());
    return texts;
}

// Returns null while no shown card has this id. Tests call it again after a change instead of
// keeping the pointer, because a card may have been replaced.
NewsCard *cardOf(const NewsFeedScreen *screen, qint64 id)
{
    for (NewsCard *card : shown<NewsCard>(*screen))
        if (card->postId() == id)
            return card;
    return nullptr;
}

// A missing label gives a placeholder text rather than an empty string, so a renamed or dropped
// label cannot pass for one that is merely blank.
QString labelText(const QWidget *card, const QString &name)
{
    const auto *label = card->findChild<QLabel *>(name);
    return label ? label->text() : u"<none>"_s;
}

} // namespace

// Qt Test runs the private slots as tests, and a slot ending in _data supplies the rows for its
// namesake. Every test builds its own ScreenFixture, so cached posts and scripted answers do not
// carry over; the theme does, and is put back by the test that changes it.
class TestNewsFeedScreen : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { prepareScreens(); }

    // Each row gives the typed text, the ids expected in order and the empty state texts. Without
    // a search the order is 4 and 3 (12 December, higher id first), 5 (11 December), 1 (10
    // December), then the undated offline post; post 2 is unpublished.
    void visiblePosts_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<Ids>("ids");
        QTest::addColumn<QStringList>("empty");
        const qint64 offline = kOfflineId.toLongLong();
        QTest::newRow("no search: published, newest first, equal times by id, undated last")
            << QString() << Ids{4, 3, 5, 1, offline} << QStringList();
        QTest::newRow("blanks are no search") << u"   "_s << Ids{4, 3, 5, 1, offline} << QStringList();
        // Trimmed and lowered to "cadets", which posts 1 and 2 both contain; only post 1 is
        // published.
        QTest::newRow("capitals, an unpublished post never") << u" CADETS "_s << Ids{1} << QStringList();
        QTest::newRow("accented") << u"été"_s << Ids{4} << QStringList();
        // Case is folded but accents are not: "ete" misses the "Été" that "été" finds in the row
        // above.
        QTest::newRow("accents match exactly") << u"ete"_s << Ids{} << QStringList{u"Aucun résultat"_s};
        QTest::newRow("capitals in the body") << u"plage"_s << Ids{4} << QStringList();
        QTest::newRow("a decoded entity") << u"&"_s << Ids{3} << QStringList();
        // Post 3 is stored with exactly this sequence, so a hit would mean the search runs on raw
        // content instead of decoded text.
        QTest::newRow("not the entity as written") << u"&amp;"_s << Ids{} << QStringList{u"Aucun résultat"_s};
        // Post 4 is stored with an h2 heading; tags must be stripped before matching.
        QTest::newRow("not the markup") << u"h2"_s << Ids{} << QStringList{u"Aucun résultat"_s};
        QTest::newRow("not the author") << u"Koné"_s << Ids{} << QStringList{u"Aucun résultat"_s};
    }
    void visiblePosts()
    {
        QFETCH(QString, typed);
        QFETCH(Ids, ids);
        QFETCH(QStringList, empty);
        ScreenFixture f;
        f.signIn(member);
        cacheFeed(f);
        NewsFeedScreen *screen = openFeed(f);
        QVERIFY(screen);
        // Setting the text signals the change synchronously, and the next two comparisons do not
        // wait. Delaying the filter, for instance with a timer, would break them. Only the empty
        // state may appear later.
        screen->searchField()->lineEdit()->setText(typed);
        QCOMPARE(screen->query(), typed.trimmed().toLower());
        QCOMPARE(listed(screen), ids);
        QTRY_COMPARE(emptyTexts(screen), empty);
    }

    // Does not use openFeed, which waits for records that never come here.
    void emptyCache()
    {
        ScreenFixture f;
        f.signIn(member);
        f.start(newsRoutes(), u"/"_s);
        QTRY_VERIFY(f.page<NewsFeedScreen>());
        NewsFeedScreen *screen = f.page<NewsFeedScreen>();
        QCOMPARE(screen->title(), u"Actualités"_s);
        // An empty feed shows a title and an invitation to publish, while a search without hits
        // shows a single text.
        QTRY_COMPARE(emptyTexts(screen),
                     (QStringList{u"Aucune actualité"_s, u"Soyez le premier à publier une actualité."_s}));
    }

    // Each row is one cached post and what its card must show. The counters are listed in button
    // order: views, likes, comments.
    void card_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("author");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QString>("excerpt");
        QTest::addColumn<QString>("cover"); // "-": no cover; "": drawn without picture
        QTest::addColumn<bool>("liked");
        QTest::addColumn<QStringList>("counters");
        // Fifty words is the longest excerpt shown whole. The next rows test both sides of that
        // limit: 50 words stay as they are, and a 51st is replaced by an ellipsis.
        const QString fifty = QStringList(50, u"mot"_s).join(u' ');
        QTest::newRow("author, counters, entities decoded and shown as text")
            << feedPost(1, "<p>Score &lt;b&gt;3-1&lt;/b&gt;</p>",
                        R"("created_at":"2026-12-10T10:00:00Z","views_count":12,"likes_count":3,"comments_count":2,)"
                        R"("author":{"id":7,"prenoms":"<b>Issa</b>","nom":"Koné"})")
            << u"<b>Issa</b> Koné"_s << true << u"Score <b>3-1</b> Voir plus"_s << u"-"_s << false
            << QStringList{u"Vues (12)"_s, u"J'aime (3)"_s, u"Commentaires (2)"_s};
        // With no author object the name falls back to the id in id_utilisateur, here 0, and with
        // no created_at the age stays blank.
        QTest::newRow("created offline") << QByteArray(R"({"id":-17,"id_utilisateur":0,"contenu":"<p>Hors ligne</p>"})")
                                         << u"Utilisateur #0"_s << false << u"Hors ligne Voir plus"_s << u"-"_s << false
                                         << QStringList{u"Vues (0)"_s, u"J'aime (0)"_s, u"Commentaires (0)"_s};
        // An author object with an empty nom and no prenoms counts as nameless, so the numbered
        // fallback is used.
        QTest::newRow("author without names, exactly 50 words")
            << feedPost(1, "<p>" + fifty.toUtf8() + "</p>", R"("author":{"id":7,"nom":""})") << u"Utilisateur #7"_s
            << false << fifty + u" Voir plus"_s << u"-"_s << false
            << QStringList{u"Vues (0)"_s, u"J'aime (0)"_s, u"Commentaires (0)"_s};
        QTest::newRow("51 words") << feedPost(1, "<p>" + fifty.toUtf8() + " encore</p>") << u"Utilisateur #7"_s << false
                                  << fifty + u"… Voir plus"_s << u"-"_s << false
                                  << QStringList{u"Vues (0)"_s, u"J'aime (0)"_s, u"Commentaires (0)"_s};
        // The raw string keeps the backslashes that JSON needs before the quotes. The relative
        // source becomes an address under /storage/ on the media host, and with no text the
        // excerpt is down to its "Voir plus" link.
        QTest::newRow("a picture alone on the media host, liked by the server")
            << feedPost(1, R"(<p><img src=\"affiche.jpg\"></p>)", R"("liked":true,"likes_count":5)")
            << u"Utilisateur #7"_s << false << u"Voir plus"_s
            << ApiConstants::mediaBaseUrl() + u"/storage/affiche.jpg"_s << true
            << QStringList{u"Vues (0)"_s, u"J'aime (5)"_s, u"Commentaires (0)"_s};
        // The cover is present but has no address, so the foreign picture is not requested through
        // it. The local flag alone makes the post liked and leaves the count at 0.
        QTest::newRow("a picture of another host, liked here")
            << feedPost(1, "<img src=\\\"https://tracker.test/p.gif\\\"><p>Affiche</p>", R"("_liked_local":true)")
            << u"Utilisateur #7"_s << false << u"Affiche Voir plus"_s << QString() << true
            << QStringList{u"Vues (0)"_s, u"J'aime (0)"_s, u"Commentaires (0)"_s};
    }
    void card()
    {
        QFETCH(QByteArray, json);
        QFETCH(QString, author);
        QFETCH(bool, dated);
        QFETCH(QString, excerpt);
        QFETCH(QString, cover);
        QFETCH(bool, liked);
        QFETCH(QStringList, counters);
        ScreenFixture f;
        f.signIn(member);
        f.cacheEntity(u"news"_s, json);
        NewsFeedScreen *screen = openFeed(f);
        QVERIFY(screen);
        NewsCard *card = nullptr;
        // value(0) is null while no card is shown, which keeps the wait going. The cache holds one
        // post, so the first card is the right one.
        QTRY_VERIFY((card = shown<NewsCard>(*screen).value(0)) != nullptr);
        QCOMPARE(labelText(card, u"newsAuthor"_s), author);
        // The age label must exist even on an undated post: if it were missing, the placeholder
        // from labelText would count as a date.
        QCOMPARE(!labelText(card, u"newsAge"_s).isEmpty(), dated);
        QCOMPARE(card->findChild<NewsExcerpt *>()->shownText(), excerpt);
        QCOMPARE(card->cover() != nullptr, cover != u"-"_s);
        // An absent address is compared as an empty string, which is how the rows write a cover
        // drawn without its picture.
        if (card->cover())
            QCOMPARE(card->coverAddress() ? card->coverAddress()->toString() : QString(), cover);
        QCOMPARE(card->likeButton()->showsLiked(), liked);
        QStringList texts;
        // Takes every button inside the card, so adding a button or changing the creation order
        // changes this list and breaks the rows.
        for (const ui::Button *button : card->findChildren<ui::Button *>())
            texts.append(button->text());
        QCOMPARE(texts, counters);
        // The views counter only displays a number, so it is disabled; the like button has to
        // accept clicks.
        QVERIFY(!card->findChild<NewsCounter *>(u"newsViews"_s)->isEnabled());
        QVERIFY(card->likeButton()->isEnabled());
    }

    // The card and its comments counter open the post; "Publier" the composer.
    void opensThePostAndTheComposer()
    {
        ScreenFixture f;
        f.signIn(member);
        f.cacheEntity(u"news"_s, feedPost(1, "<p>Bonjour</p>"));
        NewsFeedScreen *screen = openFeed(f);
        QVERIFY(screen);
        QTRY_VERIFY(cardOf(screen, 1));
        QTest::mouseClick(cardOf(screen, 1), Qt::LeftButton);
        QTRY_COMPARE(f.router->location(), u"/news/1"_s);
        // The same screen pointer is used again after each return, so the test relies on the feed
        // page staying alive beneath the opened post.
        f.router->back();
        QTRY_VERIFY(f.page<NewsFeedScreen>());
        QTest::mouseClick(cardOf(screen, 1)->findChild<NewsCounter *>(u"newsComments"_s), Qt::LeftButton);
        QTRY_COMPARE(f.router->location(), u"/news/1"_s);
        f.router->back();
        QTRY_VERIFY(f.page<NewsFeedScreen>());
        QVERIFY(screen->publishButton()->isVisible());
        QCOMPARE(screen->publishButton()->text(), u"Publier"_s);
        QTest::mouseClick(screen->publishButton(), Qt::LeftButton);
        QTRY_COMPARE(f.router->location(), u"/news/compose"_s);
    }

    void publishNeedsASignedInUser()
    {
        ScreenFixture f;
        f.signIn(member);
        NewsFeedScreen *screen = openFeed(f);
        QTRY_VERIFY((screen = f.page<NewsFeedScreen>()));
        QVERIFY(screen->publishButton()->isVisible());
        // A default Account stands for nobody being signed in. The screen is already open, so the
        // button has to follow the session and not just its state at opening.
        f.signIn(Account{});
        QTRY_VERIFY(!screen->publishButton()->isVisible());
    }

    // The like goes to the server; the card shows the answer once the cache has it. Two
    // quick presses send two requests.
    void likeGoesThroughTheCache()
    {
        ScreenFixture f;
        f.signIn(member);
        f.cacheEntity(u"news"_s, feedPost(1, "<p>Bonjour</p>", R"("likes_count":3)"));
        // Answers are served in request order, one per press: liked, unliked, liked. Starting from
        // 3 likes, the count goes to 4, back to 3 and to 4 again.
        f.server.setRouteSequence("POST", u"/api/news/1/like"_s,
                                  {ScriptedResponse::json(200, R"({"liked":true})"),
                                   ScriptedResponse::json(200, R"({"liked":false})"),
                                   ScriptedResponse::json(200, R"({"liked":true})")});
        NewsFeedScreen *screen = openFeed(f);
        QVERIFY(screen);
        QTRY_VERIFY(cardOf(screen, 1));
        QTest::mouseClick(cardOf(screen, 1)->likeButton(), Qt::LeftButton);
        // The card is looked up on every poll and may be null for a moment, since the cache update
        // can replace it.
        QTRY_VERIFY(cardOf(screen, 1) && cardOf(screen, 1)->likeButton()->showsLiked());
        // The answer carries no count, so the 4 is derived from the cached 3 plus the new like.
        QCOMPARE(cardOf(screen, 1)->likeButton()->text(), u"J'aime (4)"_s);
        QCOMPARE(f.server.requestsTo(u"/api/news/1/like"_s).size(), 1);

        // The pointer is fetched once so that the two presses follow each other with no wait
        // between them. The button must still take clicks while the first request is under way.
        NewsLikeButton *like = cardOf(screen, 1)->likeButton();
        like->click();
        like->click();
        // One request from the first press and two from the quick pair; dropping or merging a
        // press would leave fewer.
        QTRY_COMPARE(f.server.requestsTo(u"/api/news/1/like"_s).size(), 3);
        // Unliked (3), then liked again (4): each answer applied to the cached post in turn.
        QTRY_VERIFY(cardOf(screen, 1) && cardOf(screen, 1)->likeButton()->text() == u"J'aime (4)"_s);
        QVERIFY(cardOf(screen, 1)->likeButton()->showsLiked());
    }

    // Covers an HTTP error, whose own message is shown, and a success whose "liked" is a string
    // instead of a boolean, which gives the general error text.
    void likeFailure_data()
    {
        QTest::addColumn<QByteArray>("answer");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("snack");
        QTest::newRow("refused") << QByteArray(R"({"message":"Publication introuvable."})") << 404
                                 << u"Publication introuvable."_s;
        QTest::newRow("an answer of another type")
            << QByteArray(R"({"liked":"oui"})") << 200 << u"Une erreur est survenue."_s;
    }
    void likeFailure()
    {
        QFETCH(QByteArray, answer);
        QFETCH(int, status);
        QFETCH(QString, snack);
        ScreenFixture f;
        f.signIn(member);
        f.cacheEntity(u"news"_s, feedPost(1, "<p>Bonjour</p>", R"("likes_count":3)"));
        f.server.setRoute("POST", u"/api/news/1/like"_s, ScriptedResponse::json(status, answer));
        NewsFeedScreen *screen = openFeed(f);
        QVERIFY(screen);
        QTRY_VERIFY(cardOf(screen, 1));
        NewsCard *card = cardOf(screen, 1);
        QTest::mouseClick(card->likeButton(), Qt::LeftButton);
        // The message shows that the answer has been handled, so the checks after it see the final
        // state and not the one before the reply.
        QTRY_COMPARE(snackText(screen), snack);
        // The same pointer means the card was not rebuilt: a failed like leaves the cached post,
        // its count and its state alone.
        QCOMPARE(cardOf(screen, 1), card);
        QCOMPARE(card->likeButton()->text(), u"J'aime (3)"_s);
        QVERIFY(!card->likeButton()->showsLiked());
    }

    // Typing filters the cards built once: no card is built again.
    void keystrokesBuildNoCard()
    {
        ScreenFixture f;
        f.signIn(member);
        cacheFeed(f);
        NewsFeedScreen *screen = openFeed(f);
        QVERIFY(screen);
        // Every card on screen from the start.
        f.window.resize(900, 4000);
        const ui::CardView *cards = screen->list()->cards();
        // cacheFeed stores six posts, one of them unpublished, which leaves five cards.
        QTRY_COMPARE(shown<NewsCard>(*screen).size(), 5);
        const int built = cards->buildCount();
        // The last text clears the search, so cards hidden by "cad" must come back without being
        // built anew.
        for (const QString &typed : {u"c"_s, u"ca"_s, u"cad"_s, u"ca"_s, u""_s})
            screen->searchField()->lineEdit()->setText(typed);
        QTRY_COMPARE(listed(screen).size(), 5);
        // Lets pending events run first, so that a rebuild queued for later would still be
        // counted.
        QCoreApplication::processEvents();
        QCOMPARE(cards->buildCount(), built);
    }
    // With and without search hits, in both themes at every width: every text readable.
    void rendersInBothThemes_data() { addThemeWidthRows(); }
    void rendersInBothThemes()
    {
        QFETCH(bool, dark);
        QFETCH(int, width);
        // Set before the screen is created and without a transition, so the measured colours are
        // the final ones and not a blend.
        ui::ThemeManager().setTheme(dark ? AppTheme::darkTheme() : AppTheme::lightTheme(),
                                    ui::ThemeManager::Transition::Immediate);
        ScreenFixture f;
        f.signIn(member);
        cacheFeed(f);
        // Starts the routes directly because openFeed has no parameter for the width.
        f.start(newsRoutes(), u"/"_s, {}, width);
        NewsFeedScreen *screen = nullptr;
        QTRY_VERIFY((screen = f.page<NewsFeedScreen>()) && !shown<NewsCard>(*screen).isEmpty());
        // Three states of the screen: all posts, one hit, and a word found in no post, which
        // brings up the empty state.
        for (const QString &typed : {u""_s, u"cadets"_s, u"Bouaké"_s}) {
            screen->searchField()->lineEdit()->setText(typed);
            QCoreApplication::processEvents();
            const QString scene =
                u"news-feed-%1-%2-%3"_s.arg(typed.isEmpty() ? u"all"_s : typed).arg(width).arg(dark ? "dark" : "light");
            const QList<TextContrast> measures = measureTexts(scene, &f.window);
            // Without this check a scene where no text was found would pass, having no failures to
            // report.
            QVERIFY(!measures.isEmpty());
            const QStringList failures = contrastFailures(measures);
            QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
            // Pictures are written only when the variable names a folder; the file name carries
            // search, width and theme, so rows do not overwrite each other.
            if (const QString folder = qEnvironmentVariable("KELZA_SHOTS_DIR"); !folder.isEmpty()) {
                QDir().mkpath(folder);
                QVERIFY(render(&f.window).save(QDir(folder).filePath(scene + u".png"_s)));
            }
        }
        // The theme outlives these temporary manager objects, so light is restored for whatever
        // runs next.
        ui::ThemeManager().setTheme(AppTheme::lightTheme(), ui::ThemeManager::Transition::Immediate);
    }
};

KELZA_TEST_MAIN(TestNewsFeedScreen)
#include "tst_news_feed_screen.moc"
