/*
 * Checks how News, NewsComment and NewsAuthor are read from JSON objects and written back. Small
 * helpers build valid texts that a test extends with one fragment, and each text goes through
 * parseJson before a fromJson reader sees it. The tests cover defaults, refused kinds, the order
 * of written keys and round trips. Tests with a _data twin run once per row of that twin. No state
 * is shared between tests, so they can run in any order.
 */
#include "features/news/data/models/news.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/test_main.h"

#include <QTest>

#include <boost/json/object.hpp>

using namespace kelza;

namespace {

// The text has to hold a JSON object at its top level, since the readers take an object and not a
// bare value.
boost::json::object newsObjectOf(const QByteArray &text)
{
    return json::parseJson(text).as_object();
}

// The three required keys of a post, then `extra` (members without braces).
QByteArray postText(const QByteArray &extra = {})
{
    // The closing brace is left off here so that more members can be appended; the return adds it.
    QByteArray text = R"({"id": 7, "id_utilisateur": 2, "contenu": "<p>Bonjour</p>")";
    // The comma is added only with something behind it, because a trailing comma is not valid
    // JSON.
    if (!extra.isEmpty())
        text += ", " + extra;
    return text + "}";
}

// The four required keys of a comment, then `extra`.
QByteArray commentText(const QByteArray &extra = {})
{
    // Left open like the text of a post: an extra of "user": null yields five members, closed by
    // the return.
    QByteArray text = R"({"id": 3, "id_utilisateur": 5, "id_entre": 7, "contenu": "Bravo")";
    if (!extra.isEmpty())
        text += ", " + extra;
    return text + "}";
}

// A boost::json::object iterates in insertion order, so the list shows the order in which a writer
// added its keys.
QStringList newsKeysOf(const boost::json::object &object)
{
    QStringList keys;
    // Keys are string views, so the length is passed along instead of relying on a terminating
    // zero.
    for (const boost::json::key_value_pair &entry : object)
        keys << QString::fromUtf8(entry.key().data(), qsizetype(entry.key().size()));
    return keys;
}

} // namespace

// Each private slot is one test; QTest pairs a slot with the slot of the same name ending in
// _data.
class TestNews : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Optional keys may be left out or be null, and both must read the same.
    void minimalPostTakesTheDefaults()
    {
        const News news = News::fromJson(newsObjectOf(postText()));
        QCOMPARE(news.id, 7);
        QCOMPARE(news.idUtilisateur, 2);
        QCOMPARE(news.contenu, QStringLiteral("<p>Bonjour</p>"));
        // statut is the one number whose default is 1; the three counters start at 0.
        QCOMPARE(news.statut, 1);
        QCOMPARE(news.commentsCount, 0);
        QCOMPARE(news.likesCount, 0);
        QCOMPARE(news.viewsCount, 0);
        QVERIFY(!news.liked && !news.likedLocal && !news.isLiked());
        QVERIFY(!news.createdAt && !news.updatedAt && !news.author);
        // A missing list stays without a value and does not become an empty one.
        QVERIFY(!news.comments.has_value());

        // Every optional key is given as null here, and the whole post is compared, so one key
        // treated differently from a missing one fails the test.
        const News nulls = News::fromJson(newsObjectOf(postText(
            R"("statut": null, "comments_count": null, "likes_count": null, "views_count": null, "liked": null,
               "created_at": null, "updated_at": null, "author": null, "comments": null, "_liked_local": null)")));
        QCOMPARE(nulls, news);
    }

    // "No comments" and "comments not given" are different states, and they must stay apart in
    // both directions: [] is written back as [], a missing list as null.
    void commentsMissingDifferFromEmpty()
    {
        QVERIFY(!News::fromJson(newsObjectOf(postText())).comments.has_value());
        const News empty = News::fromJson(newsObjectOf(postText(R"("comments": [])")));
        QVERIFY(empty.comments.has_value());
        QVERIFY(empty.comments->isEmpty());
        QCOMPARE(empty.toJson().at("comments"), boost::json::array());
        QVERIFY(News::fromJson(newsObjectOf(postText())).toJson().at("comments").is_null());
    }

    // Reals are accepted where integers are expected, and the fraction is dropped.
    void numbersKeepTheirIntegerPart_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qint64>("expected");
        QTest::newRow("integer") << QByteArray("3") << qint64(3);
        QTest::newRow("whole real") << QByteArray("3.0") << qint64(3);
        QTest::newRow("fraction") << QByteArray("3.7") << qint64(3);
        // Tells truncation toward zero from rounding down: -2.9 gives -2, where a floor would give
        // -3.
        QTest::newRow("negative fraction") << QByteArray("-2.9") << qint64(-2);
    }
    void numbersKeepTheirIntegerPart()
    {
        QFETCH(QByteArray, value);
        QFETCH(qint64, expected);
        // The row's text is spliced in without quotes, so it is parsed as a JSON number, and the
        // same value fills every numeric field including the nested author's id.
        const News news = News::fromJson(
            newsObjectOf(R"({"id": )" + value + R"(, "id_utilisateur": )" + value + R"(, "contenu": "x", "statut": )" +
                         value + R"(, "comments_count": )" + value + R"(, "likes_count": )" + value +
                         R"(, "views_count": )" + value + R"(, "author": {"id": )" + value + "}}"));
        QCOMPARE(news.id, expected);
        QCOMPARE(news.idUtilisateur, expected);
        QCOMPARE(news.statut, expected);
        QCOMPARE(news.commentsCount, expected);
        QCOMPARE(news.likesCount, expected);
        QCOMPARE(news.viewsCount, expected);
        QCOMPARE(news.author->id, expected);
        // Only id and id_entre carry the value here; id_utilisateur is fixed at 1.
        const NewsComment comment = NewsComment::fromJson(newsObjectOf(
            R"({"id": )" + value + R"(, "id_utilisateur": 1, "id_entre": )" + value + R"(, "contenu": "c"})"));
        QCOMPARE(comment.id, expected);
        QCOMPARE(comment.idEntre, expected);
    }

    // Rows that break a required key spell out the whole object; the others add one bad optional
    // member to a valid post, so that member alone can cause the refusal.
    void postReaderRefusesWrongKinds_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("id missing") << QByteArray(R"({"id_utilisateur": 2, "contenu": "x"})");
        QTest::newRow("id null") << QByteArray(R"({"id": null, "id_utilisateur": 2, "contenu": "x"})");
        // This drops the post's own id_utilisateur, whereas "author without id" below concerns the
        // nested author object.
        QTest::newRow("author id missing") << QByteArray(R"({"id": 1, "contenu": "x"})");
        QTest::newRow("contenu missing") << QByteArray(R"({"id": 1, "id_utilisateur": 2})");
        QTest::newRow("id as text") << QByteArray(R"({"id": "1", "id_utilisateur": 2, "contenu": "x"})");
        QTest::newRow("contenu as number") << QByteArray(R"({"id": 1, "id_utilisateur": 2, "contenu": 4})");
        QTest::newRow("count as text") << postText(R"("likes_count": "4")");
        QTest::newRow("statut as boolean") << postText(R"("statut": true)");
        QTest::newRow("date as number") << postText(R"("created_at": 20261201)");
        // Booleans are not converted from other kinds: 1, 0 and "true" are all refused.
        QTest::newRow("liked as number") << postText(R"("liked": 1)");
        QTest::newRow("liked as text") << postText(R"("liked": "true")");
        QTest::newRow("local like as number") << postText(R"("_liked_local": 0)");
        QTest::newRow("author as text") << postText(R"("author": "Aya")");
        QTest::newRow("author without id") << postText(R"("author": {"nom": "Kouassi"})");
        QTest::newRow("author name as number") << postText(R"("author": {"id": 1, "nom": 4})");
        QTest::newRow("comments as object") << postText(R"("comments": {"id": 1})");
        QTest::newRow("comment as number") << postText(R"("comments": [4])");
        // The nested comment lacks id_entre. One bad comment refuses the whole post instead of
        // being left out of the list.
        QTest::newRow("comment without post")
            << postText(R"("comments": [{"id": 1, "id_utilisateur": 2, "contenu": "c"}])");
    }
    void postReaderRefusesWrongKinds()
    {
        QFETCH(QByteArray, text);
        // Every row is well-formed JSON, so parsing succeeds and the exception has to come from
        // the reader.
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, News::fromJson(newsObjectOf(text)));
    }

    // The same split as for posts: four rows drop a required key, the rest give a key the wrong
    // kind.
    void commentReaderRefusesWrongKinds_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("id missing") << QByteArray(R"({"id_utilisateur": 5, "id_entre": 7, "contenu": "c"})");
        QTest::newRow("author id missing") << QByteArray(R"({"id": 3, "id_entre": 7, "contenu": "c"})");
        QTest::newRow("post missing") << QByteArray(R"({"id": 3, "id_utilisateur": 5, "contenu": "c"})");
        QTest::newRow("contenu missing") << QByteArray(R"({"id": 3, "id_utilisateur": 5, "id_entre": 7})");
        // Digits in quotes are text and are not converted to a number.
        QTest::newRow("post as text") << QByteArray(
            R"({"id": 3, "id_utilisateur": 5, "id_entre": "7", "contenu": "c"})");
        QTest::newRow("statut as text") << commentText(R"("statut": "1")");
        QTest::newRow("user as list") << commentText(R"("user": [1])");
        QTest::newRow("user as text") << commentText(R"("user": "Aya")");
    }
    void commentReaderRefusesWrongKinds()
    {
        QFETCH(QByteArray, text);
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, NewsComment::fromJson(newsObjectOf(text)));
    }

    void commentTakesItsDefaults()
    {
        const NewsComment comment = NewsComment::fromJson(newsObjectOf(commentText()));
        QCOMPARE(comment.statut, 1);
        QVERIFY(!comment.createdAt && !comment.user);
        QCOMPARE(comment.contenu, QStringLiteral("Bravo"));
        // Null optional keys give a comment equal to the one without them.
        QCOMPARE(
            NewsComment::fromJson(newsObjectOf(commentText(R"("statut": null, "created_at": null, "user": null)"))),
            comment);
    }

    // The name is prenoms, a space, then nom; the space appears only when both parts are there. A
    // part counts as missing when its key is absent, null or an empty string.
    void authorNameSkipsMissingParts_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QString>("name");
        // QTest stores a plain literal as a QString in a column of that type, which is why the
        // names need no wrapper.
        QTest::newRow("both") << QByteArray(R"({"id": 1, "nom": "Kouassi", "prenoms": "Aya"})") << "Aya Kouassi";
        QTest::newRow("no first name") << QByteArray(R"({"id": 1, "nom": "Kouassi", "prenoms": ""})") << "Kouassi";
        QTest::newRow("no last name") << QByteArray(R"({"id": 1, "prenoms": "Aya"})") << "Aya";
        QTest::newRow("none") << QByteArray(R"({"id": 1, "nom": null})") << "";
    }
    void authorNameSkipsMissingParts()
    {
        QFETCH(QByteArray, text);
        QFETCH(QString, name);
        QCOMPARE(NewsAuthor::fromJson(newsObjectOf(text)).fullName(), name);
    }

    // Writers give a key even when its value is missing, as null, so the set and order of keys do
    // not depend on the content.
    void writersGiveEveryKeyInOrder()
    {
        const News news = News::fromJson(newsObjectOf(postText()));
        QCOMPARE(
            newsKeysOf(news.toJson()),
            (QStringList{"id", "id_utilisateur", "contenu", "statut", "comments_count", "likes_count", "views_count",
                         "liked", "created_at", "updated_at", "author", "comments", "_liked_local"}));
        QCOMPARE(news.toJson().at("author"), nullptr);
        const NewsComment comment = NewsComment::fromJson(newsObjectOf(commentText()));
        QCOMPARE(newsKeysOf(comment.toJson()),
                 (QStringList{"id", "id_utilisateur", "id_entre", "contenu", "statut", "created_at", "user"}));
        // Only the id is set; the other three parts have no value and must still produce their
        // keys.
        const NewsAuthor bare{4, std::nullopt, std::nullopt, std::nullopt};
        QCOMPARE(newsKeysOf(bare.toJson()), (QStringList{"id", "nom", "prenoms", "avatar"}));
        QCOMPARE(bare.toJson().at("avatar"), nullptr);
    }

    void roundTripKeepsEveryValue_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::newRow("minimal") << postText();
        // The two like flags disagree here, so a writer that merged them into one would lose a
        // value.
        QTest::newRow("local like over an unliked post")
            << postText(R"("liked": false, "_liked_local": true, "likes_count": 1073741824)");
        // Uses values away from the defaults, such as statut 0 instead of 1, because a dropped key
        // would otherwise come back unnoticed as its default. The markup and the entity in the
        // last comment must survive as plain text.
        QTest::newRow("everything") << postText(
            R"("statut": 0, "comments_count": 2, "likes_count": 9, "views_count": 40, "liked": true,
               "created_at": "2026-12-01T10:00:00Z", "updated_at": "2026-12-02T08:30:00.000000Z",
               "author": {"id": 2, "nom": "Kouassi", "prenoms": null, "avatar": "users/a.png"},
               "comments": [{"id": 1, "id_utilisateur": 5, "id_entre": 7, "contenu": "Bravo", "statut": 1,
                             "created_at": "2026-12-01T11:00:00Z", "user": {"id": 5, "nom": "Touré"}},
                            {"id": 2, "id_utilisateur": 9, "id_entre": 7, "contenu": "&amp; <b>", "user": null}])");
    }
    void roundTripKeepsEveryValue()
    {
        QFETCH(QByteArray, text);
        const News news = News::fromJson(newsObjectOf(text));
        const boost::json::object written = news.toJson();
        // Reads the written object back directly, then through serialized text, so a loss in the
        // text form shows up separately from a loss in the writer.
        QCOMPARE(News::fromJson(written), news);
        QCOMPARE(News::fromJson(json::parseJson(json::serializeJson(written)).as_object()), news);
        // The list is optional and has to be tested before it is dereferenced; the "minimal" row
        // has none.
        if (news.comments) {
            for (const NewsComment &comment : *news.comments)
                QCOMPARE(NewsComment::fromJson(comment.toJson()), comment);
        }
    }

    // Either flag alone is enough for isLiked(): liked is false here, and the local flag decides.
    void localLikeShowsThePostLiked()
    {
        const News news = News::fromJson(newsObjectOf(postText(R"("liked": false, "_liked_local": true)")));
        QVERIFY(news.isLiked());
        QVERIFY(news.toJson().at("_liked_local").as_bool());
    }
};

// The moc file included below holds the meta-object code of the class above. A Q_OBJECT class
// declared in a .cpp needs that include after its declaration.
KELZA_TEST_MAIN(TestNews)
#include "tst_news.moc"
