#include "answer_bound.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace kelza::devserver;

namespace {

// Small bounds, so that small texts reach them.
constexpr AnswerBounds small{200, 60, 2};

QJsonValue parsedAnswer(const QByteArray &text)
{
    const QJsonDocument document = QJsonDocument::fromJson(text);
    return document.isArray() ? QJsonValue(document.array()) : QJsonValue(document.object());
}

// {"id":first},… up to last.
QJsonArray itemsWithIds(int first, int last)
{
    QJsonArray items;
    for (int id = first; id <= last; ++id)
        items.append(QJsonObject{{QStringLiteral("id"), id}});
    return items;
}

QList<int> itemIds(const QJsonArray &items)
{
    QList<int> ids;
    for (const QJsonValue &item : items)
        ids.append(item.toObject().value(QStringLiteral("id")).toInt());
    return ids;
}

QList<int> numbersFrom(int first, int last)
{
    QList<int> numbers;
    for (int n = first; n <= last; ++n)
        numbers.append(n);
    return numbers;
}

QByteArray compactText(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

} // namespace

class TestAnswerBound : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // What each rule makes of a small answer: lists inside items cut to their bound with
    // their count beside them, an item too large shortened or left out without hiding the
    // items after it, the end a list keeps.
    void boundsTheListsOfAnAnswer_data()
    {
        QTest::addColumn<QByteArray>("text");
        QTest::addColumn<QStringList>("oldestFirst");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray twenty(20, 'a');
        const QByteArray seventy(70, 'b');
        // More than a whole answer holds.
        const QByteArray huge(250, 'c');
        QTest::newRow("within the bounds")
            << QByteArray(R"({"data":[{"id":1,"users":[1,2]}],"total":1})") << QStringList()
            << QByteArray(R"({"data":[{"id":1,"users":[1,2]}],"total":1})");
        QTest::newRow("list in an item, its first items")
            << QByteArray(R"({"data":[{"id":1,"users":[1,2,3]}]})") << QStringList()
            << QByteArray(R"({"data":[{"id":1,"users":[1,2],"users_total":3}]})");
        QTest::newRow("list in an item of a list in an item")
            << QByteArray(R"([{"t":{"m":[{"p":[1,2,3,4]}]}}])") << QStringList()
            << QByteArray(R"([{"t":{"m":[{"p":[1,2],"p_total":4}]}}])");
        QTest::newRow("a match's events in an item, its last ones")
            << QByteArray(R"([{"game_events":[1,2,3]}])") << QStringList()
            << QByteArray(R"([{"game_events":[2,3],"game_events_total":3}])");
        QTest::newRow("the answer's own list, not cut by the count of lists in items")
            << QByteArray(R"({"id":9,"users":[1,2,3,4]})") << QStringList()
            << QByteArray(R"({"id":9,"users":[1,2,3,4]})");
        QTest::newRow("item too large, its lists cut until it fits")
            << QByteArray(R"({"data":[{"id":1,"tags":[")" + twenty + R"(",")" + twenty + R"("]},{"id":2}]})")
            << QStringList()
            << QByteArray(R"({"data":[{"id":1,"tags":[")" + twenty + R"("],"tags_total":2},{"id":2}]})");
        QTest::newRow("item too large even with its lists empty, kept so")
            << QByteArray(R"({"data":[{"id":1,"tags":[1,2],"text":")" + seventy + R"("},{"id":2}]})") << QStringList()
            << QByteArray(R"({"data":[{"id":1,"tags":[],"tags_total":2,"text":")" + seventy + R"("},{"id":2}]})");
        QTest::newRow("first item larger than an answer, left out, the others follow")
            << QByteArray(R"({"data":[{"id":1,"text":")" + huge + R"("},{"id":2},{"id":3}],"total":3})")
            << QStringList() << QByteArray(R"({"data":[{"id":2},{"id":3}],"total":3})");
        QTest::newRow("item larger than an answer in a list without total")
            << QByteArray(R"({"data":[{"id":1},{"id":2,"text":")" + huge + R"("},{"id":3}]})") << QStringList()
            << QByteArray(R"({"data":[{"id":1},{"id":3}],"data_total":3})");
        QTest::newRow("item larger than an answer in a list in an item, the next one taken")
            << QByteArray(R"([{"users":[")" + huge + R"(",1,2,3]}])") << QStringList()
            << QByteArray(R"([{"users":[1,2],"users_total":4}])");
    }

    void boundsTheListsOfAnAnswer()
    {
        QFETCH(QByteArray, text);
        QFETCH(QStringList, oldestFirst);
        QFETCH(QByteArray, expected);

        const QByteArray bounded = boundedAnswer(text, oldestFirst, small);

        QCOMPARE(parsedAnswer(bounded), parsedAnswer(expected));
    }

    // An answer that keeps the bounds is the same text, untouched.
    void answerWithinTheBoundsIsTheSameText()
    {
        const QByteArray text = R"({ "data" : [ {"id": 1, "users": [1, 2]} ], "total": 1 })";
        QCOMPARE(boundedAnswer(text, {}, small), text);
    }

    // An answer too large holds the items of its list that fit, from the end the list keeps,
    // up to the first that finds no room; its count stays beside it.
    void tooLargeAnswerHoldsTheItemsThatFit_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QStringList>("oldestFirst");
        QTest::addColumn<bool>("keepsLast");
        QTest::addColumn<QString>("countKey");
        QTest::newRow("page, its first items") << "data" << QStringList() << false << "total";
        QTest::newRow("page of a chat, its newest") << "data" << QStringList{"data"} << true << "total";
        QTest::newRow("comments, their newest") << "comments" << QStringList() << true << "comments_total";
        QTest::newRow("other list, its first items") << "matches" << QStringList() << false << "matches_total";
    }

    void tooLargeAnswerHoldsTheItemsThatFit()
    {
        QFETCH(QString, key);
        QFETCH(QStringList, oldestFirst);
        QFETCH(bool, keepsLast);
        QFETCH(QString, countKey);
        QJsonObject answer{{key, itemsWithIds(1, 60)}};
        if (key == u"data")
            answer.insert(QStringLiteral("total"), 60);

        const QByteArray bounded = boundedAnswer(compactText(answer), oldestFirst, small);

        QVERIFY2(bounded.size() <= small.answerBytes, bounded);
        const QJsonObject object = parsedAnswer(bounded).toObject();
        const QList<int> ids = itemIds(object.value(key).toArray());
        QVERIFY(!ids.isEmpty());
        QCOMPARE(ids, keepsLast ? numbersFrom(61 - ids.size(), 60) : numbersFrom(1, ids.size()));
        // Not one more: the next item and its comma find no room.
        const int next = keepsLast ? 60 - ids.size() : ids.size() + 1;
        QVERIFY(bounded.size() + compactText({{QStringLiteral("id"), next}}).size() + 1 > small.answerBytes);
        QCOMPARE(object.value(countKey).toInt(), 60);
        QVERIFY(!object.contains(QStringLiteral("data_total")));
    }

    // A list that is the answer itself is cut the same way, without a count to tell.
    void tooLargeListAnswerHoldsItsNewestWhenTold()
    {
        const QByteArray bounded =
            boundedAnswer(QJsonDocument(itemsWithIds(1, 60)).toJson(QJsonDocument::Compact), {QString()}, small);

        QVERIFY(bounded.size() <= small.answerBytes);
        const QList<int> ids = itemIds(parsedAnswer(bounded).toArray());
        QVERIFY(ids.size() > 10);
        QCOMPARE(ids, numbersFrom(61 - ids.size(), 60));
    }

    // The lists of one answer take the room in turn: each holds about as many items as the
    // other, each with its count.
    void listsOfAnAnswerShareItsRoom()
    {
        const QJsonObject answer{
            {QStringLiteral("activities"), itemsWithIds(1, 40)},
            {QStringLiteral("match"), QJsonObject{{QStringLiteral("events"), itemsWithIds(1, 40)}}},
            {QStringLiteral("matches"), itemsWithIds(1, 40)}};

        const QByteArray bounded = boundedAnswer(compactText(answer), {}, small);

        QVERIFY(bounded.size() <= small.answerBytes);
        const QJsonObject object = parsedAnswer(bounded).toObject();
        const qsizetype activities = object.value(QStringLiteral("activities")).toArray().size();
        const qsizetype events =
            object.value(QStringLiteral("match")).toObject().value(QStringLiteral("events")).toArray().size();
        const qsizetype matches = object.value(QStringLiteral("matches")).toArray().size();
        QVERIFY(activities >= 3);
        QVERIFY(qAbs(activities - matches) <= 1 && qAbs(activities - events) <= 1);
        QCOMPARE(object.value(QStringLiteral("activities_total")).toInt(), 40);
        QCOMPARE(object.value(QStringLiteral("match")).toObject().value(QStringLiteral("events_total")).toInt(), 40);
        QCOMPARE(object.value(QStringLiteral("matches_total")).toInt(), 40);
    }

    // With the server's own bounds: a group of 1500 members with the longest names, alone
    // past the room of a whole answer, comes with its first members and leaves room for the
    // groups after it.
    void groupOfManyMembersLeavesRoomForTheOthers()
    {
        QJsonArray members;
        for (int n = 0; n < 1500; ++n)
            members.append(
                QJsonObject{{QStringLiteral("id"), n}, {QStringLiteral("nom"), QString(250, QChar(0x20AC))}});
        QJsonArray groups{QJsonObject{{QStringLiteral("id"), 1}, {QStringLiteral("users"), members}}};
        for (int id = 2; id <= 16; ++id)
            groups.append(QJsonObject{{QStringLiteral("id"), id}, {QStringLiteral("users"), QJsonArray()}});
        const QByteArray text = compactText({{QStringLiteral("data"), groups}, {QStringLiteral("total"), 16}});
        QVERIFY(text.size() > answerBounds.answerBytes);

        const QByteArray bounded = boundedAnswer(text);

        QVERIFY(bounded.size() <= answerBounds.answerBytes);
        const QJsonArray data = parsedAnswer(bounded).toObject().value(QStringLiteral("data")).toArray();
        QCOMPARE(itemIds(data), numbersFrom(1, 16));
        const QJsonObject first = data.first().toObject();
        QCOMPARE(first.value(QStringLiteral("users_total")).toInt(), 1500);
        QVERIFY(first.value(QStringLiteral("users")).toArray().size() <= answerBounds.embeddedItems);
        QVERIFY(compactText(first).size() <= answerBounds.itemBytes);
    }
};

KELZA_TEST_GUILESS_MAIN(TestAnswerBound)
#include "tst_answer_bound.moc"
