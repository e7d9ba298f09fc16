#include "paging.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QTest>

using kelza::devserver::listPage;

namespace {

QList<QJsonObject> items()
{
    // Stored out of order; two share a change time.
    return {
        {{QStringLiteral("id"), 3}, {QStringLiteral("updated_at"), QStringLiteral("2026-01-03T10:00:00.000Z")}},
        {{QStringLiteral("id"), 1}, {QStringLiteral("updated_at"), QStringLiteral("2026-01-01T10:00:00.000Z")}},
        {{QStringLiteral("id"), 5}, {QStringLiteral("updated_at"), QStringLiteral("2026-01-02T10:00:00.000Z")}},
        {{QStringLiteral("id"), 4}, {QStringLiteral("updated_at"), QStringLiteral("2026-01-02T10:00:00.000Z")}},
        {{QStringLiteral("id"), 2}, {QStringLiteral("updated_at"), QStringLiteral("2026-01-05T10:00:00.000Z")}},
    };
}

QList<qint64> ids(const QJsonObject &page)
{
    QList<qint64> result;
    for (const QJsonValue &item : page.value(QStringLiteral("data")).toArray())
        result.append(item.toObject().value(QStringLiteral("id")).toInteger());
    return result;
}

QUrlQuery query(const QString &text)
{
    return QUrlQuery(text);
}

} // namespace

class TestPaging : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pagesOldestChangeFirst_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::addColumn<int>("currentPage");
        QTest::addColumn<int>("lastPage");
        QTest::addColumn<int>("total");
        QTest::newRow("first page") << QString() << QList<qint64>{1, 4} << 1 << 3 << 5;
        QTest::newRow("second page") << QStringLiteral("page=2") << QList<qint64>{5, 3} << 2 << 3 << 5;
        QTest::newRow("last page") << QStringLiteral("page=3") << QList<qint64>{2} << 3 << 3 << 5;
        QTest::newRow("past the end") << QStringLiteral("page=9") << QList<qint64>{} << 9 << 3 << 5;
        QTest::newRow("page not a number") << QStringLiteral("page=x") << QList<qint64>{1, 4} << 1 << 3 << 5;
        QTest::newRow("page zero") << QStringLiteral("page=0") << QList<qint64>{1, 4} << 1 << 3 << 5;
        QTest::newRow("huge page") << QStringLiteral("page=9223372036854775807") << QList<qint64>{} << -1 << 3 << 5;
        QTest::newRow("changed at or after")
            << QStringLiteral("updated_since=2026-01-02T10:00:00.000Z") << QList<qint64>{4, 5} << 1 << 2 << 4;
        QTest::newRow("other zone, same instant")
            << QStringLiteral("updated_since=2026-01-03T11:00:00%2B01:00") << QList<qint64>{3, 2} << 1 << 1 << 2;
        QTest::newRow("nothing newer") << QStringLiteral("updated_since=2026-02-01T00:00:00Z") << QList<qint64>{} << 1
                                       << 1 << 0;
    }

    void pagesOldestChangeFirst()
    {
        QFETCH(QString, query);
        QFETCH(QList<qint64>, expected);
        QFETCH(int, currentPage);
        QFETCH(int, lastPage);
        QFETCH(int, total);
        const auto page = listPage(items(), ::query(query), 2);
        QVERIFY(page);
        QCOMPARE(ids(*page), expected);
        if (currentPage > 0)
            QCOMPARE(page->value(QStringLiteral("current_page")).toInt(), currentPage);
        QCOMPARE(page->value(QStringLiteral("last_page")).toInt(), lastPage);
        QCOMPARE(page->value(QStringLiteral("total")).toInt(), total);
        QCOMPARE(page->value(QStringLiteral("per_page")).toInt(), 2);
    }

    // A screen asking a page size reads the newest changes first; the sync service, asking none,
    // walks them oldest first, in pages of the server's size or all at once.
    void theRequestChoosesSizeAndOrder_data()
    {
        QTest::addColumn<QString>("query");
        QTest::addColumn<int>("unasked");
        QTest::addColumn<QList<qint64>>("expected");
        QTest::addColumn<int>("perPage");
        QTest::newRow("sync pull, server's size") << QString() << 2 << QList<qint64>{1, 4} << 2;
        QTest::newRow("sync pull, all at once") << QString() << 0 << QList<qint64>{1, 4, 5, 3, 2} << 5;
        QTest::newRow("screen page") << QStringLiteral("per_page=3") << 2 << QList<qint64>{2, 3, 5} << 3;
        QTest::newRow("screen page over the largest") << QStringLiteral("per_page=9") << 2 << QList<qint64>{2, 3} << 2;
        QTest::newRow("screen page, second") << QStringLiteral("per_page=3&page=2") << 2 << QList<qint64>{4, 1} << 3;
    }

    void theRequestChoosesSizeAndOrder()
    {
        QFETCH(QString, query);
        QFETCH(int, unasked);
        constexpr int largestAsked = 4;
        const kelza::devserver::PageRequest request =
            kelza::devserver::pageRequest(::query(query), unasked, largestAsked);
        const auto page = listPage(items(), ::query(query), request.perPage, request.order);
        QVERIFY(page);
        QFETCH(QList<qint64>, expected);
        QCOMPARE(ids(*page), expected);
        QFETCH(int, perPage);
        QCOMPARE(page->value(QStringLiteral("per_page")).toInt(), perPage);
    }

    // The kept keys order a stored list as its records do, and follow a change of a record's
    // time.
    void keptKeysFollowTheRecords()
    {
        using namespace kelza::devserver;
        const QString table = QStringLiteral("news");
        RecordStore store;
        for (const QJsonObject &item : items())
            store.insert(table, item);
        KeptChangeKeys kept;
        auto keptOrder = [&] {
            const QList<QJsonObject> rows = store.all(table);
            QList<ChangeKey> keys;
            for (qsizetype i = 0; i < rows.size(); ++i)
                keys.append(kept.at(store, table, i, rows.at(i)));
            const auto slice = pageSlice(keys, query(QStringLiteral("updated_since=2026-01-02T00:00:00.000Z")), 10);
            QList<qint64> order;
            for (const qsizetype index : slice->items)
                order.append(recordId(rows.at(index)));
            return order;
        };
        QCOMPARE(keptOrder(), (QList<qint64>{4, 5, 3, 2}));
        QJsonObject moved = *store.find(table, 2);
        moved.insert(QStringLiteral("updated_at"), QStringLiteral("2026-01-02T09:00:00.000Z"));
        QVERIFY(store.replace(table, moved));
        QCOMPARE(keptOrder(), (QList<qint64>{2, 4, 5, 3}));
    }

    void refusesADateThatDoesNotParse() { QVERIFY(!listPage(items(), query(QStringLiteral("updated_since=hier")), 2)); }
};

KELZA_TEST_GUILESS_MAIN(TestPaging)
#include "tst_paging.moc"
