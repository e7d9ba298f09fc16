#include "record_store.h"
#include "support/test_main.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

using namespace kelza::devserver;

class TestRecordStore : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void lookUpByValue_data();
    void lookUpByValue();
    void findById();
    void keptTextsFollowChanges();
    void generationChangesWithEveryChange();
};

namespace {

const QString postsOfStore = QStringLiteral("positions");
const QString teamField = QStringLiteral("id_equipe");

QJsonObject storedPost(qint64 id, qint64 teamId)
{
    return {{QStringLiteral("id"), id}, {teamField, teamId}};
}

QList<qint64> storedIds(const QList<QJsonObject> &records)
{
    QList<qint64> ids;
    for (const QJsonObject &record : records)
        ids.append(recordId(record));
    return ids;
}

} // namespace

void TestRecordStore::lookUpByValue_data()
{
    QTest::addColumn<QString>("change");
    QTest::addColumn<QList<qint64>>("teamOne");
    QTest::addColumn<QList<qint64>>("teamTwo");

    QTest::newRow("as stored") << "" << QList<qint64>{1, 3} << QList<qint64>{2};
    QTest::newRow("inserted after the first look-up") << "insert" << QList<qint64>{1, 3, 4} << QList<qint64>{2};
    QTest::newRow("moved to another teamField") << "move" << QList<qint64>{3} << QList<qint64>{1, 2};
    QTest::newRow("removed") << "remove" << QList<qint64>{3} << QList<qint64>{2};
    QTest::newRow("all cleared") << "clear" << QList<qint64>{} << QList<qint64>{};
}

void TestRecordStore::lookUpByValue()
{
    QFETCH(QString, change);
    QFETCH(QList<qint64>, teamOne);
    QFETCH(QList<qint64>, teamTwo);
    RecordStore store;
    store.insert(postsOfStore, storedPost(1, 1));
    store.insert(postsOfStore, storedPost(2, 2));
    store.insert(postsOfStore, storedPost(3, 1));
    QCOMPARE(storedIds(store.withValue(postsOfStore, teamField, 1)), QList<qint64>({1, 3}));

    if (change == QLatin1String("insert"))
        store.insert(postsOfStore, storedPost(4, 1));
    else if (change == QLatin1String("move"))
        QVERIFY(store.replace(postsOfStore, storedPost(1, 2)));
    else if (change == QLatin1String("remove"))
        QVERIFY(store.remove(postsOfStore, 1));
    else if (change == QLatin1String("clear"))
        store.clear();

    QCOMPARE(storedIds(store.withValue(postsOfStore, teamField, 1)), teamOne);
    QCOMPARE(storedIds(store.withValue(postsOfStore, teamField, 2)), teamTwo);
    QVERIFY(store.withValue(postsOfStore, teamField, 9).isEmpty());
    QVERIFY(store.withValue(QStringLiteral("none"), teamField, 1).isEmpty());
}

void TestRecordStore::findById()
{
    RecordStore store;
    for (qint64 id = 1; id <= 5; ++id)
        store.insert(postsOfStore, storedPost(id, id));
    QVERIFY(store.remove(postsOfStore, 2));
    QVERIFY(store.replace(postsOfStore, storedPost(4, 7)));

    QCOMPARE(store.find(postsOfStore, 4)->value(teamField).toInteger(), 7);
    QCOMPARE(recordId(*store.find(postsOfStore, 5)), 5);
    QVERIFY(!store.find(postsOfStore, 2));
    QVERIFY(!store.replace(postsOfStore, storedPost(2, 1)));
    QCOMPARE(store.insert(postsOfStore, QJsonObject{{teamField, 3}}).value(QStringLiteral("id")).toInteger(), 6);
    QCOMPARE(store.find(postsOfStore, 6)->value(teamField).toInteger(), 3);
}

// Each record's JSON text, once written, is the record's as it now is after every change.
void TestRecordStore::keptTextsFollowChanges()
{
    RecordStore store;
    const auto texts = [&store] {
        QList<QJsonObject> read;
        for (qsizetype position = 0; position < store.all(postsOfStore).size(); ++position)
            read.append(QJsonDocument::fromJson(store.jsonAt(postsOfStore, position)).object());
        return read;
    };
    for (qint64 id = 1; id <= 4; ++id)
        store.insert(postsOfStore, storedPost(id, id));
    QCOMPARE(texts(), store.all(postsOfStore));
    QVERIFY(store.replace(postsOfStore, storedPost(3, 9)));
    QCOMPARE(texts(), store.all(postsOfStore));
    QVERIFY(store.remove(postsOfStore, 1));
    QCOMPARE(texts(), store.all(postsOfStore));
    store.insert(postsOfStore, storedPost(5, 2));
    QCOMPARE(texts(), store.all(postsOfStore));
    QCOMPARE(storedIds(texts()), (QList<qint64>{2, 3, 4, 5}));
    QVERIFY(store.jsonAt(postsOfStore, 4).isEmpty());
    store.clear();
    QVERIFY(store.jsonAt(postsOfStore, 0).isEmpty());
}

void TestRecordStore::generationChangesWithEveryChange()
{
    RecordStore store;
    quint64 seen = store.generation();
    auto changed = [&store, &seen] {
        const bool moved = store.generation() != seen;
        seen = store.generation();
        return moved;
    };
    store.insert(postsOfStore, storedPost(1, 4));
    QVERIFY(changed());
    store.insert(postsOfStore, storedPost(2, 4));
    QVERIFY(changed());
    // Reading changes nothing.
    QCOMPARE(store.withValue(postsOfStore, teamField, 4).size(), 2);
    QVERIFY(store.find(postsOfStore, 1));
    QVERIFY(!store.jsonAt(postsOfStore, 0).isEmpty());
    QVERIFY(!changed());
    QVERIFY(store.replace(postsOfStore, storedPost(1, 5)));
    QVERIFY(changed());
    QVERIFY(!store.replace(postsOfStore, storedPost(9, 5)));
    QVERIFY(!store.remove(postsOfStore, 9));
    QVERIFY(!changed());
    QVERIFY(store.remove(postsOfStore, 2));
    QVERIFY(changed());
    store.clear();
    QVERIFY(changed());
}

KELZA_TEST_GUILESS_MAIN(TestRecordStore)
#include "tst_record_store.moc"
