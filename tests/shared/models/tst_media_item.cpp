/*
 * Checks how a media item is built from a JSON object. Numbers are read leniently and fall back to
 * 0, texts of the wrong type throw, and the owner and event objects are condensed into a name, an
 * avatar and a label. Most data rows hold only a JSON fragment, which the test splices into a
 * small document before handing it to the shared reader.
 */
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "shared/models/media_item.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QTest>

using namespace kelza;

namespace {

// Expects an object at the top level, as fromJson() takes the members and not a bare value.
MediaItem itemFrom(const QByteArray &json)
{
    // The parameter does not hide the namespace of the same name: before "::" only namespaces,
    // types and templates are looked up.
    return MediaItem::fromJson(json::parseJson(json).as_object());
}

} // namespace

class TestMediaItem : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsAPublishedPhoto()
    {
        const MediaItem item =
            itemFrom(R"({"id": 9, "fichier": "media/photo_9.png", "commentaire": "Quel but !", "tables": "matchs",)"
                     R"( "id_entre": 12, "id_evenement": 40, "created_at": "2026-12-01T10:00:00Z", "likes_count": 3,)"
                     R"( "liked_by_me": true, "id_utilisateur": 7, "owner": {"id": 7, "nom": "Koné", "prenoms": "Awa",)"
                     R"( "avatar": "users/7.png"}, "event": {"temps": 67, "jeu": "Buts Marqués",)"
                     R"( "player": {"nom": "Bamba", "prenoms": "Moussa"}}})");
        QCOMPARE(item.id, 9);
        QCOMPARE(item.fichier, QStringLiteral("media/photo_9.png"));
        QCOMPARE(item.commentaire, QStringLiteral("Quel but !"));
        QCOMPARE(item.tables, QStringLiteral("matchs"));
        QCOMPARE(item.idEntre, 12);
        QCOMPARE(item.idEvenement, 40);
        // Joined from three parts of the event: the time with its minute mark, the type, then "de"
        // and the player, first names ahead of the surname.
        QCOMPARE(item.eventLabel, QStringLiteral("67' Buts Marqués de Moussa Bamba"));
        QCOMPARE(item.createdAt, QStringLiteral("2026-12-01T10:00:00Z"));
        QCOMPARE(item.likesCount, 3);
        QVERIFY(item.likedByMe);
        QCOMPARE(item.idUtilisateur, 7);
        QCOMPARE(item.ownerName, QStringLiteral("Awa Koné"));
        QCOMPARE(item.ownerAvatar, QStringLiteral("users/7.png"));
    }

    void numbersAreReadLeniently_data()
    {
        QTest::addColumn<QByteArray>("value");
        QTest::addColumn<qint64>("number");
        QTest::newRow("integer") << QByteArray("12") << qint64(12);
        // The fraction is cut off, not rounded: 12.9 gives 12, not 13.
        QTest::newRow("real") << QByteArray("12.9") << qint64(12);
        QTest::newRow("digits as text") << QByteArray(R"("12")") << qint64(12);
        // Text must be a whole number to count, so "12.5" gives 0 although the bare number 12.9
        // gives 12.
        QTest::newRow("real as text") << QByteArray(R"("12.5")") << qint64(0);
        QTest::newRow("letters") << QByteArray(R"("abc")") << qint64(0);
        QTest::newRow("boolean") << QByteArray("true") << qint64(0);
        // The largest double is about 1.8e308. Such a number must neither stop the parse nor reach
        // the item.
        QTest::newRow("beyond a double") << QByteArray("1e400") << qint64(0);
        // Fits a double but lies below the smallest qint64, about -9.2e18. Converting it directly
        // would be undefined behaviour, so the range has to be checked first.
        QTest::newRow("beyond 64 bits") << QByteArray("-1e19") << qint64(0);
    }

    void numbersAreReadLeniently()
    {
        QFETCH(QByteArray, value);
        QFETCH(qint64, number);
        // The same value goes into four fields, so one row covers them all.
        const MediaItem item = itemFrom(R"({"id": )" + value + R"(, "likes_count": )" + value +
                                        R"(, "id_utilisateur": )" + value + R"(, "id_entre": )" + value + "}");
        QCOMPARE(item.id, number);
        QCOMPARE(item.likesCount, number);
        QCOMPARE(item.idUtilisateur, number);
        QCOMPARE(item.idEntre, number);
    }

    void missingValues()
    {
        // A null id counts as missing, and the number 1 does not set the like flag, so the result
        // equals a default item.
        const MediaItem item = itemFrom(R"({"id_evenement": null, "liked_by_me": 1})");
        QCOMPARE(item, MediaItem());
        // Only the JSON boolean counts; the text "true" does not.
        QVERIFY(!itemFrom(R"({"liked_by_me": "true"})").likedByMe);
    }

    void owner_data()
    {
        // The fragment brings its own leading comma, so an empty one still leaves the valid
        // document {"id": 1}.
        QTest::addColumn<QByteArray>("owner");
        QTest::addColumn<std::optional<QString>>("name");
        QTest::addColumn<std::optional<QString>>("avatar");
        QTest::newRow("missing") << QByteArray() << std::optional<QString>() << std::optional<QString>();
        // An owner without members gives no name at all, whereas one that has just an id gives an
        // empty name. The optional keeps the two apart.
        QTest::newRow("empty") << QByteArray(R"(, "owner": {})") << std::optional<QString>()
                               << std::optional<QString>();
        QTest::newRow("not an object") << QByteArray(R"(, "owner": "Awa")") << std::optional<QString>()
                                       << std::optional<QString>();
        QTest::newRow("names missing") << QByteArray(R"(, "owner": {"id": 7})") << std::optional<QString>(u""_qs)
                                       << std::optional<QString>();
        // A single name stands without a stray space, and a null avatar is the same as a missing
        // one.
        QTest::newRow("first names only") << QByteArray(R"(, "owner": {"prenoms": "Awa", "avatar": null})")
                                          << std::optional<QString>(u"Awa"_qs) << std::optional<QString>();
    }

    void owner()
    {
        QFETCH(QByteArray, owner);
        QFETCH(std::optional<QString>, name);
        QFETCH(std::optional<QString>, avatar);
        const MediaItem item = itemFrom(R"({"id": 1)" + owner + "}");
        QCOMPARE(item.ownerName, name);
        QCOMPARE(item.ownerAvatar, avatar);
    }

    void eventLabel_data()
    {
        QTest::addColumn<QByteArray>("event");
        QTest::addColumn<std::optional<QString>>("label");
        QTest::newRow("no event") << QByteArray() << std::optional<QString>();
        QTest::newRow("not an object") << QByteArray(R"(, "event": [1])") << std::optional<QString>();
        QTest::newRow("type alone") << QByteArray(R"(, "event": {"jeu": "Corners"})")
                                    << std::optional<QString>(u"Corners"_qs);
        // A time given as text is kept as written and still gets the minute mark: "45:30" becomes
        // "45:30'".
        QTest::newRow("time as text") << QByteArray(R"(, "event": {"temps": "45:30", "jeu": "Pause"})")
                                      << std::optional<QString>(u"45:30' Pause"_qs);
        // Without a time, the mark and the space after it disappear too.
        QTest::newRow("null time") << QByteArray(R"(, "event": {"temps": null, "jeu": "Corners"})")
                                   << std::optional<QString>(u"Corners"_qs);
        QTest::newRow("player without type")
            << QByteArray(R"(, "event": {"player": {"prenoms": "Awa"}})") << std::optional<QString>(u"de Awa"_qs);
        // Unlike an empty owner, which gives no name, an empty event gives an empty label.
        QTest::newRow("empty") << QByteArray(R"(, "event": {})") << std::optional<QString>(u""_qs);
    }

    void eventLabel()
    {
        QFETCH(QByteArray, event);
        QFETCH(std::optional<QString>, label);
        QCOMPARE(itemFrom(R"({"id": 1)" + event + "}").eventLabel, label);
    }

    void textsAreStrict_data()
    {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("path") << QByteArray(R"({"fichier": 4})");
        QTest::newRow("comment") << QByteArray(R"({"commentaire": true})");
        QTest::newRow("table") << QByteArray(R"({"tables": ["matchs"]})");
        // A number is not turned into text, even where it could be read as a time.
        QTest::newRow("date") << QByteArray(R"({"created_at": 1765700000})");
        // The strictness reaches into nested objects: one bad avatar rejects the whole item.
        QTest::newRow("owner's avatar") << QByteArray(R"({"owner": {"nom": "Koné", "avatar": 3}})");
    }

    void textsAreStrict()
    {
        QFETCH(QByteArray, json);
        // Fails when nothing is thrown as well as when an exception of an unrelated type is.
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, itemFrom(json));
    }
};

KELZA_TEST_APPLESS_MAIN(TestMediaItem)
#include "tst_media_item.moc"
