/*
 * Follows one group from its creation without a connection to its arrival on the server. While
 * offline, the repository returns a temporary group, the client's database holds a cached row and
 * a queued write, and the server has nothing. When the server and the network return, the sync
 * replays the write and then pulls, and the server's row takes the temporary one's place. Counts
 * are taken before, during and after, so a lost, doubled or left-over group makes a check fail.
 */
#include "client_session.h"

#include "core/sync/sync_providers.h"
#include "core/sync/sync_service.h"
#include "features/messaging/application/messaging_providers.h"
#include "features/messaging/data/conversations_repository.h"
#include "platform/json/json_codec.h"
#include "support/task_runner.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;
using namespace kelza::e2e;

namespace {

const QString offlineGroupSubject = QStringLiteral("Vétérans du Plateau");

// Counts instead of stopping at the first hit, so a write replayed twice would show as 2.
qsizetype serverGroupsNamed(ClientSession &session, const QString &subject)
{
    qsizetype count = 0;
    for (const QJsonObject &group : session.server().store().all(QStringLiteral("conversations")))
        count += group.value(QStringLiteral("sujet")).toString() == subject ? 1 : 0;
    return count;
}

// The cached group rows whose record has that subject.
QList<CachedEntity> cachedGroupsNamed(ClientSession &session, const QString &subject)
{
    QList<CachedEntity> rows;
    for (const CachedEntity &row :
         test::awaitTask(session.database().allOfType(ConversationsRepository::entityTypeName))) {
        // A cached row keeps its record as JSON text, which has to be parsed before its subject
        // can be compared.
        const boost::json::value record = json::parseJson(row.data);
        if (record.as_object().at("sujet") == boost::json::value(subject.toStdString().c_str()))
            rows.append(row);
    }
    return rows;
}

} // namespace

class TestGroupCreationOffline : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { test::prepareTestEnvironment(); }

    void aGroupCreatedWhileTheServerIsStoppedArrivesOnce()
    {
        ClientSession session({conversationsSyncResource});
        auto sync = session.container().read(syncServiceProvider);
        QVERIFY(session.signIn(managerEmail, managerPassword));
        QTRY_COMPARE_WITH_TIMEOUT(session.endedSyncRuns(), 1, networkTimeout);
        const std::shared_ptr<ConversationsRepository> groups =
            session.container().read(conversationsRepositoryProvider);
        // The baseline for the last check; the cache and the repository must agree on it before
        // the connection goes.
        const qsizetype pulledGroups =
            test::awaitTask(session.database().allOfType(ConversationsRepository::entityTypeName)).size();
        QCOMPARE(pulledGroups, test::awaitTask(groups->mine()).size());

        // The server stops before the client is told that it has no connection, and the test then
        // waits for the offline status, not for a sync error.
        session.server().goOffline();
        session.reachability().report({ConnectionKind::None});
        QTRY_COMPARE_WITH_TIMEOUT(session.syncStatuses().last(), SyncStatus::offline, networkTimeout);

        const Conversation optimistic =
            test::awaitTask(groups->create(offlineGroupSubject, QString(), QStringLiteral("public")));
        // The temporary group carries a negative id until the server's own group replaces it.
        QVERIFY(optimistic.id < 0);
        QCOMPARE(optimistic.idUtilisateur, 0);
        QCOMPARE(optimistic.statut, std::optional<QString>(QStringLiteral("1")));
        const QList<PendingOperation> queued = test::awaitTask(session.database().pendingOps());
        QCOMPARE(queued.size(), 1);
        QCOMPARE(queued.first().endpoint, QStringLiteral("/conversations"));
        QCOMPARE(queued.first().operation, QStringLiteral("create"));
        QCOMPARE(cachedGroupsNamed(session, offlineGroupSubject).size(), 1);
        QCOMPARE(serverGroupsNamed(session, offlineGroupSubject), 0);

        // The server is back with the network: the write is replayed, then the pull brings the
        // server's group in place of the temporary row.
        QVERIFY(session.server().goOnline());
        session.reachability().report({ConnectionKind::Ethernet});
        QTRY_COMPARE_WITH_TIMEOUT(serverGroupsNamed(session, offlineGroupSubject), 1, networkTimeout);
        // The server has the group before the pull ends, so the cache is read once the run has
        // stopped and the last status is idle.
        QTRY_VERIFY_WITH_TIMEOUT(!sync->isRunning() && session.syncStatuses().last() == SyncStatus::idle,
                                 networkTimeout);
        QVERIFY(test::awaitTask(session.database().pendingOps()).isEmpty());
        QCOMPARE(session.server().requestLog().count(QStringLiteral("POST /conversations")), 1);

        const QList<CachedEntity> cached = cachedGroupsNamed(session, offlineGroupSubject);
        QCOMPARE(cached.size(), 1);
        QVERIFY(!cached.first().entityId.startsWith(QStringLiteral("local_")));
        const QList<Conversation> mine = test::awaitTask(groups->mine());
        const auto created = std::find_if(mine.begin(), mine.end(),
                                          [](const Conversation &group) { return group.sujet == offlineGroupSubject; });
        QVERIFY(created != mine.end());
        QCOMPARE(QString::number(created->id), cached.first().entityId);
        QCOMPARE(created->myStatut, std::optional<qint64>(2));
        // The empty description passed at the creation comes back as no value.
        QCOMPARE(created->description, std::optional<QString>());
        // One more than the baseline: the temporary row was replaced, not kept beside the
        // server's.
        QCOMPARE(mine.size(), pulledGroups + 1);
    }
};

KELZA_TEST_MAIN(TestGroupCreationOffline)
#include "tst_group_creation_offline.moc"
