#include "page_text.h"
#include "paging.h"
#include "record_store.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

using namespace kelza::devserver;

namespace {

QJsonObject objectOf(const QByteArray &text)
{
    return QJsonDocument::fromJson(text).object();
}

QByteArray compact(const QJsonObject &object)
{
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

// A field of the item at `index` of a page's text.
QJsonValue shownOf(const QByteArray &page, qsizetype index, const char *field)
{
    return objectOf(page).value(QStringLiteral("data")).toArray().at(index).toObject().value(QLatin1String(field));
}

QJsonObject post(qint64 id, const QString &updatedAt, const QString &title)
{
    return {{QStringLiteral("id"), id}, {QStringLiteral("updated_at"), updatedAt}, {QStringLiteral("titre"), title}};
}

} // namespace

class TestPageText : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // The text with the fields set reads as the record with the fields set, whatever the
    // record's own texts hold.
    void fieldsSetInTheText_data()
    {
        QTest::addColumn<QByteArray>("record");
        QTest::addColumn<QByteArray>("fields");
        QTest::newRow("no field") << QByteArray(R"({"id":1,"n":2})") << QByteArray("{}");
        QTest::newRow("added") << QByteArray(R"({"id":1})") << QByteArray(R"({"liked":true,"owner":{"id":4}})");
        QTest::newRow("same value") << QByteArray(R"({"id":1,"n":2})") << QByteArray(R"({"n":2})");
        QTest::newRow("changed, last") << QByteArray(R"({"id":1,"n":2})") << QByteArray(R"({"n":3})");
        QTest::newRow("changed, first") << QByteArray(R"({"a":[1,2],"id":1})") << QByteArray(R"({"a":null})");
        QTest::newRow("changed beside a nested namesake")
            << QByteArray(R"({"a":{"n":1},"n":1,"z":{"n":1}})") << QByteArray(R"({"n":5})");
        QTest::newRow("changed after tricky texts")
            << QByteArray("{\"a\":\"x,}\\\"\\\\{\",\"b\":[1,{\"c\":\"]\"}],\"n\":1,\"t\":\"\\u00e9\"}")
            << QByteArray("{\"n\":{\"deep\":[1]},\"t\":\"\u00e9,\\\"}\"}");
        QTest::newRow("changed and added")
            << QByteArray(R"({"id":1,"users_count":2})") << QByteArray(R"({"my_statut":null,"users_count":3})");
        QTest::newRow("empty record") << QByteArray("{}") << QByteArray(R"({"liked":false})");
    }

    void fieldsSetInTheText()
    {
        QFETCH(QByteArray, record);
        QFETCH(QByteArray, fields);
        const QJsonObject stored = objectOf(record);
        const QJsonObject set = objectOf(fields);
        const QByteArray text = withFieldsText(compact(stored), stored, set);
        QJsonParseError error;
        const QJsonDocument parsed = QJsonDocument::fromJson(text, &error);
        QCOMPARE(error.error, QJsonParseError::NoError);
        QCOMPARE(parsed.object(), withFields(stored, set));
        QCOMPARE(parsed.object().size(), withFields(stored, set).size()); // no member twice
        if (withFields(stored, set) == stored)
            QCOMPARE(text, compact(stored)); // nothing to change: the kept text itself
    }

    // A page written from the kept texts holds the values of the page listPage() builds, in
    // its order, with what each record shows; a record changed in the store is written anew.
    void pageEqualsTheBuiltOne_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("perPage");
        QTest::newRow("first page") << QString() << 2;
        QTest::newRow("second page") << QStringLiteral("page=2") << 2;
        QTest::newRow("past the end") << QStringLiteral("page=9") << 2;
        QTest::newRow("everything") << QString() << 0;
        QTest::newRow("changed since") << QStringLiteral("updated_since=2026-01-02T00:00:00.000Z") << 10;
    }

    void pageEqualsTheBuiltOne()
    {
        QFETCH(QString, query);
        QFETCH(int, perPage);
        RecordStore store;
        store.insert(QStringLiteral("news"), post(3, QStringLiteral("2026-01-03T10:00:00.000Z"), QStringLiteral("C")));
        store.insert(QStringLiteral("news"), post(1, QStringLiteral("2026-01-01T10:00:00.000Z"), QStringLiteral("A")));
        store.insert(QStringLiteral("news"), post(2, QStringLiteral("2026-01-02T10:00:00.000Z"), QStringLiteral("B")));
        store.insert(QStringLiteral("news"), post(4, QStringLiteral("not a time"), QStringLiteral("D")));
        const auto shown = [](const QJsonObject &record) {
            return QJsonObject{{QStringLiteral("liked"), record.value(QStringLiteral("id")).toInteger() % 2 == 0},
                               {QStringLiteral("titre"), record.value(QStringLiteral("titre")).toString().toLower()}};
        };
        for (const bool changed : {false, true}) {
            if (changed) {
                // Written once already: the kept text must follow the change.
                QJsonObject edited = *store.find(QStringLiteral("news"), 2);
                edited.insert(QStringLiteral("titre"), QStringLiteral("Bis"));
                QVERIFY(store.replace(QStringLiteral("news"), edited));
            }
            // Every record but the first one stored is listed.
            const QList<QJsonObject> rows = store.all(QStringLiteral("news")).mid(1);
            const QList<qsizetype> positions{1, 2, 3};
            QList<QJsonObject> views;
            for (const QJsonObject &row : rows)
                views.append(withFields(row, shown(row)));
            const QUrlQuery asked(query);
            const std::optional<PageSlice> slice = pageSlice(rows, asked, perPage);
            QVERIFY(slice);
            const QByteArray text = pageText(store, QStringLiteral("news"), rows, positions, *slice, shown);
            QCOMPARE(objectOf(text), *listPage(views, asked, perPage));
        }
    }

    // What records show each user is worked out once, then kept until any record of the store
    // changes, whichever table it reads.
    void keptShownTextsFollowEveryChange_data()
    {
        QTest::addColumn<QString>("change");
        QTest::newRow("a like added") << QStringLiteral("like");
        QTest::newRow("a listed record edited") << QStringLiteral("edit");
        QTest::newRow("a record of another table removed") << QStringLiteral("remove");
    }

    void keptShownTextsFollowEveryChange()
    {
        QFETCH(QString, change);
        const QString news = QStringLiteral("news");
        const QString likes = QStringLiteral("likes");
        RecordStore store;
        store.insert(news, post(1, QStringLiteral("2026-01-01T10:00:00.000Z"), QStringLiteral("A")));
        store.insert(news, post(2, QStringLiteral("2026-01-02T10:00:00.000Z"), QStringLiteral("B")));
        store.insert(likes, {{QStringLiteral("id"), 1}, {QStringLiteral("user"), 8}, {QStringLiteral("post"), 1}});
        store.insert(QStringLiteral("other"), {{QStringLiteral("id"), 1}});
        int worked = 0;
        ShownTexts kept;
        auto page = [&](qint64 userId) {
            const ShownFields shown = [&](const QJsonObject &record) {
                ++worked;
                const bool liked =
                    store
                        .findFirst(likes,
                                   [&](const QJsonObject &like) {
                                       return like.value(QStringLiteral("user")).toInteger() == userId &&
                                           like.value(QStringLiteral("post")).toInteger() == recordId(record);
                                   })
                        .has_value();
                return QJsonObject{{QStringLiteral("liked"), liked}};
            };
            const QList<QJsonObject> rows = store.all(news);
            const std::optional<PageSlice> slice = pageSlice(rows, {}, 10);
            const QByteArray text = pageText(store, news, rows, {0, 1}, *slice, shown, kept, userId);
            // Always what the page built afresh holds.
            [&] { QCOMPARE(text, pageText(store, news, rows, {0, 1}, *slice, shown)); }();
            return text;
        };
        const QByteArray first = page(8);
        QCOMPARE(shownOf(first, 0, "liked"), QJsonValue(true));
        QCOMPARE(shownOf(page(9), 0, "liked"), QJsonValue(false));
        worked = 0;
        QCOMPARE(page(8), first);
        QCOMPARE(worked, 2); // only the fresh page worked it out
        if (change == QLatin1String("like")) {
            store.insert(likes, {{QStringLiteral("user"), 8}, {QStringLiteral("post"), 2}});
        } else if (change == QLatin1String("edit")) {
            QJsonObject edited = *store.find(news, 2);
            edited.insert(QStringLiteral("titre"), QStringLiteral("Bis"));
            QVERIFY(store.replace(news, edited));
        } else {
            QCOMPARE(store.removeIf(QStringLiteral("other"), [](const QJsonObject &) { return true; }), 1);
        }
        worked = 0;
        const QByteArray changed = page(8);
        QCOMPARE(worked, 4); // worked out anew, and again for the fresh page
        QCOMPARE(shownOf(changed, 1, "liked"), QJsonValue(change == QLatin1String("like")));
        QCOMPARE(shownOf(changed, 1, "titre"), QJsonValue(change == QLatin1String("edit") ? "Bis" : "B"));
    }

    void unreadableSinceRefused()
    {
        QVERIFY(!pageSlice({post(1, QStringLiteral("2026-01-01T10:00:00.000Z"), QStringLiteral("A"))},
                           QUrlQuery(QStringLiteral("updated_since=hier")), 10));
    }
};

KELZA_TEST_MAIN(TestPageText)
#include "tst_page_text.moc"
