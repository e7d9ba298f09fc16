#include "client_session.h"

#include "app/sync_resources.h"
#include "core/sync/sync_service.h"
#include "core/sync/syncable_resource.h"
#include "features/activities/data/activities_repository.h"
#include "features/messaging/data/conversations_repository.h"
#include "support/event_woken_wait.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QJsonObject>
#include <QSet>
#include <QTest>

#include <algorithm>

using namespace kelza;
using namespace kelza::e2e;

namespace {

// A text of that many of the characters that take the most room in an answer (three bytes
// each), ended by the number n.
QString heaviestSyncText(qsizetype length, int n)
{
    const QString number = QString::number(n);
    return QString(length - number.size(), QChar(0x20AC)) + number;
}

qint64 idOfStored(const QJsonObject &record)
{
    return record.value(QStringLiteral("id")).toInteger();
}

// Fills the local server's store as one account's writes and many accounts that signed up
// leave it over time (written to the store at once: made through the requests, they would
// take minutes): a thousand members with the longest names in one of the demo manager's
// groups, 600 activities of his with the longest contents, a live match of 6000 events and
// 60 posts of the longest texts. Answers the crowded group's id and the newest activity's.
std::pair<qint64, qint64> fillLikeAFlood(devserver::RecordStore &store, qint64 managerId)
{
    const QString now = QDateTime::currentDateTimeUtc().toString(Qt::ISODateWithMs);
    QJsonObject group = *store.findFirst(QStringLiteral("conversations"), [managerId](const QJsonObject &record) {
        return record.value(QStringLiteral("id_utilisateur")).toInteger() == managerId;
    });
    QJsonArray members = group.value(QStringLiteral("users")).toArray();
    for (int n = 0; n < 1000; ++n) {
        const QJsonObject user = store.insert(QStringLiteral("users"),
                                              {{QStringLiteral("nom"), heaviestSyncText(100, n)},
                                               {QStringLiteral("prenoms"), heaviestSyncText(150, n)},
                                               {QStringLiteral("email"), QStringLiteral("foule%1@kelza.test").arg(n)},
                                               {QStringLiteral("avatar"), QJsonValue::Null},
                                               {QStringLiteral("statut"), 1}});
        members.append(QJsonObject{{QStringLiteral("id"), idOfStored(user)},
                                   {QStringLiteral("nom"), user.value(QStringLiteral("nom"))},
                                   {QStringLiteral("prenoms"), user.value(QStringLiteral("prenoms"))},
                                   {QStringLiteral("avatar"), QJsonValue::Null},
                                   {QStringLiteral("pivot"), QJsonObject{{QStringLiteral("statut"), 1}}}});
    }
    group.insert(QStringLiteral("users"), members);
    group.insert(QStringLiteral("updated_at"), now);
    store.replace(QStringLiteral("conversations"), group);

    const QJsonObject planned = *store.findFirst(QStringLiteral("activities"), [managerId](const QJsonObject &record) {
        return record.value(QStringLiteral("id_utilisateur")).toInteger() == managerId;
    });
    qint64 newestActivity = 0;
    for (int n = 0; n < 600; ++n) {
        // Each a copy of the stored one (a changed copy would keep the texts it replaced).
        QJsonObject activity = planned;
        activity.remove(QStringLiteral("id"));
        activity.insert(QStringLiteral("titre"), heaviestSyncText(1000, n));
        activity.insert(QStringLiteral("contenu"), heaviestSyncText(20000, n));
        activity.insert(QStringLiteral("updated_at"), now);
        newestActivity = idOfStored(store.insert(QStringLiteral("activities"), activity));
    }

    QJsonObject match = *store.findFirst(QStringLiteral("matches"), [](const QJsonObject &record) {
        return !record.value(QStringLiteral("game_events")).toArray().isEmpty();
    });
    const QJsonArray events = match.value(QStringLiteral("game_events")).toArray();
    QJsonArray many;
    for (int n = 0; n < 6000 && !events.isEmpty(); ++n)
        many.append(events.at(n % events.size()));
    match.insert(QStringLiteral("game_events"), many);
    match.insert(QStringLiteral("updated_at"), now);
    store.replace(QStringLiteral("matches"), match);

    const QJsonObject published = store.all(QStringLiteral("news")).first();
    for (int n = 0; n < 60; ++n) {
        QJsonObject post = published;
        post.remove(QStringLiteral("id"));
        post.insert(QStringLiteral("contenu"), heaviestSyncText(20000, n));
        post.insert(QStringLiteral("updated_at"), now);
        store.insert(QStringLiteral("news"), post);
    }
    return {idOfStored(group), newestActivity};
}

QSet<QString> cachedIds(ClientSession &session, const QString &entityType)
{
    QSet<QString> ids;
    for (const CachedEntity &entity : test::awaitTask(session.database().allOfType(entityType)))
        ids.insert(entity.entityId);
    return ids;
}

} // namespace

class TestLargeStoreSync : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    // The demo manager's first sync against a store filled like a flood pulls every
    // resource, none refused as too large: his groups, the crowded one among them, and the
    // newest activities reach the cache, and the sync ends without error.
    void everyResourceIsPulledFromAFloodedStore()
    {
        ClientSession session(declaredSyncResources());
        devserver::RecordStore &store = session.server().store();
        const qint64 managerId = idOfStored(*store.findFirst(QStringLiteral("users"), [](const QJsonObject &user) {
            return user.value(QStringLiteral("email")).toString() == managerEmail;
        }));
        const auto [crowdedGroup, newestActivity] = fillLikeAFlood(store, managerId);
        const QList<QJsonObject> allGroups = store.all(QStringLiteral("conversations"));
        const qint64 groups =
            std::count_if(allGroups.cbegin(), allGroups.cend(), [managerId](const QJsonObject &group) {
                const QJsonArray members = group.value(QStringLiteral("users")).toArray();
                return std::any_of(members.begin(), members.end(), [managerId](const QJsonValue &member) {
                    return member.toObject().value(QStringLiteral("id")).toInteger() == managerId &&
                        member.toObject()
                            .value(QStringLiteral("pivot"))
                            .toObject()
                            .value(QStringLiteral("statut"))
                            .toInt(1) >= 1;
                });
            });

        QVERIFY(session.signIn(managerEmail, managerPassword));
        // Every resource answers near a megabyte: a loaded machine under the sanitizers takes
        // longer than one request's time to pull them all, within the test's own limit.
        constexpr int floodedSyncTimeout = 4 * networkTimeout;
        QVERIFY(test::waitWokenFor([&session] { return session.endedSyncRuns() >= 1; }, floodedSyncTimeout));

        const std::shared_ptr<SyncService> sync = session.container().read(syncServiceProvider);
        QCOMPARE(session.syncStatuses().last(), SyncStatus::idle);
        QVERIFY2(sync->failureReason().isEmpty(), qPrintable(sync->failureReason()));
        const QStringList requests = session.server().requestLog();
        for (const SyncableResource &resource : sync->resources()) {
            QVERIFY2(requests.contains(QStringLiteral("GET ") + resource.endpoint), qPrintable(resource.endpoint));
            QVERIFY2(!cachedIds(session, resource.entityType).isEmpty(), qPrintable(resource.entityType));
        }
        const QSet<QString> cachedGroups = cachedIds(session, ConversationsRepository::entityTypeName);
        QCOMPARE(cachedGroups.size(), groups);
        QVERIFY(cachedGroups.contains(QString::number(crowdedGroup)));
        QVERIFY(cachedIds(session, ActivitiesRepository::entityTypeName).contains(QString::number(newestActivity)));
    }
};

KELZA_TEST_MAIN(TestLargeStoreSync)
#include "tst_large_store_sync.moc"
