/*
 * Exercises the account routes of the dev server over HTTP as the demo manager: settings, profile,
 * avatar and password. Tests that talk to the server build their own SignedInPeer, so no test
 * counts on settings or a password saved by another. A call is judged by its status first, then by
 * a second request or the stored file, which shows whether the change was kept or the refusal left
 * the data alone.
 */
#include "signed_in_peer.h"
#include "support/test_main.h"

#include <QFile>
#include <QStandardPaths>

using namespace kelza::devserver::test;

class TestDevServerAccount : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test runs this slot before the other tests, so the standard paths already point at the
    // test locations when the first peer is built.
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void settingsStartWithTheDefaultsAndKeepWhatIsSaved()
    {
        SignedInPeer peer;
        const Reply first = peer.call("GET", QStringLiteral("/settings"));
        QCOMPARE(first.status, 200);
        // Compared byte for byte, so the key order (alphabetical, as QJsonObject writes it), the
        // compact form and the ten defaults are all fixed here; a new setting or another default
        // must be added to this text.
        QCOMPARE(first.body,
                 QByteArray(R"({"confidentialite":"public","notif_commentaire":true,"notif_compte":true,)"
                            R"("notif_email":true,"notif_groupe":true,"notif_publication":true,)"
                            R"("notif_push":true,"notif_securite":true,"notif_sms":false,)"
                            R"("partage_donnees":true})"));
        const Reply saved = peer.call(
            "PUT", QStringLiteral("/settings"),
            {{QStringLiteral("confidentialite"), QStringLiteral("prive")}, {QStringLiteral("notif_email"), false}});
        QCOMPARE(saved.status, 200);
        // Read back with a fresh GET: the two keys sent must be stored, and notif_push, which was
        // not sent, must keep its default, so a PUT merges rather than replaces.
        const QJsonObject again = peer.call("GET", QStringLiteral("/settings")).object();
        QCOMPARE(again.value(QStringLiteral("confidentialite")).toString(), QStringLiteral("prive"));
        QCOMPARE(again.value(QStringLiteral("notif_email")).toBool(), false);
        QCOMPARE(again.value(QStringLiteral("notif_push")).toBool(), true);
    }

    void settingsRefuseWrongValues_data()
    {
        QTest::addColumn<QByteArray>("body");
        // The number 1 is not taken for true: a flag must be a JSON boolean.
        QTest::newRow("flag as number") << QByteArray(R"({"notif_email":1})");
        QTest::newRow("unknown privacy") << QByteArray(R"({"confidentialite":"amis"})");
    }

    void settingsRefuseWrongValues()
    {
        QFETCH(QByteArray, body);
        SignedInPeer peer;
        QCOMPARE(peer.call("PUT", QStringLiteral("/settings"), QJsonDocument::fromJson(body).object()).status, 422);
        // The flag still has its default after either refusal, so a refused body leaves nothing
        // half saved.
        QCOMPARE(peer.call("GET", QStringLiteral("/settings")).object().value(QStringLiteral("notif_email")).toBool(),
                 true);
    }

    void profileTakesItsKeysOnly()
    {
        SignedInPeer peer;
        const QString path = QStringLiteral("/users/%1").arg(peer.managerId);
        // One request mixes a name to trim, a null that clears, a plain date and a key the profile
        // does not take; the last must not make the whole request fail.
        const Reply updated = peer.call("PUT", path,
                                        {{QStringLiteral("prenoms"), QStringLiteral(" Awa ")},
                                         {QStringLiteral("nom"), QStringLiteral("Koné")},
                                         {QStringLiteral("genre"), QJsonValue::Null},
                                         {QStringLiteral("date_de_naissance"), QStringLiteral("1990-05-12")},
                                         {QStringLiteral("email"), QStringLiteral("pirate@kelza.test")}});
        QCOMPARE(updated.status, 200);
        QCOMPARE(updated.object().value(QStringLiteral("prenoms")).toString(), QStringLiteral("Awa"));
        QCOMPARE(updated.object().value(QStringLiteral("date_de_naissance")).toString(), QStringLiteral("1990-05-12"));
        // QJsonValue::isNull is false for a missing key, so the answer has to carry genre as an
        // explicit null.
        QVERIFY(updated.object().value(QStringLiteral("genre")).isNull());
        // The e-mail sent was ignored: the answer is 200 and the address is still the manager's.
        QCOMPARE(updated.object().value(QStringLiteral("email")).toString(), managerEmail);
    }

    void profileRefusals_data()
    {
        QTest::addColumn<bool>("otherUser");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("status");
        QTest::newRow("another user") << true << QByteArray(R"({"nom":"X"})") << 403;
        QTest::newRow("unknown genre") << false << QByteArray(R"({"genre":"masculin"})") << 422;
        QTest::newRow("date with a time")
            << false << QByteArray(R"({"date_de_naissance":"1990-05-12T00:00:00Z"})") << 422;
        QTest::newRow("empty name") << false << QByteArray(R"({"nom":"  "})") << 422;
    }

    void profileRefusals()
    {
        QFETCH(bool, otherUser);
        QFETCH(QByteArray, body);
        QFETCH(int, status);
        SignedInPeer peer;
        qint64 id = peer.managerId;
        if (otherUser) {
            // Picks the last account that is neither the manager nor an administrator. If there
            // were none, id would stay the manager's and the 403 row would fail.
            for (const QJsonObject &user : peer.records(QStringLiteral("users"))) {
                if (user.value(QStringLiteral("id")).toInteger() != peer.managerId &&
                    !user.value(QStringLiteral("is_admin")).toBool())
                    id = user.value(QStringLiteral("id")).toInteger();
            }
        }
        QCOMPARE(peer.call("PUT", QStringLiteral("/users/%1").arg(id), QJsonDocument::fromJson(body).object()).status,
                 status);
    }

    void avatarIsStoredUnderItsOwnName()
    {
        SignedInPeer peer;
        const QString path = QStringLiteral("/users/%1/avatar").arg(peer.managerId);
        QCOMPARE(peer.upload(path, "avatar", "notes.txt", "not an image").status, 422);
        const Reply stored = peer.upload(path, "avatar", "../../portrait.png", pngBytes);
        QCOMPARE(stored.status, 200);
        const QString avatar = stored.object().value(QStringLiteral("avatar")).toString();
        // The name is built from the user's id; the "../../portrait.png" sent by the client has no
        // part in where the file goes.
        QVERIFY(avatar.startsWith(QStringLiteral("users/avatar_%1_").arg(peer.managerId)));
        QFile file(peer.storagePath(avatar));
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), pngBytes);
    }

    void passwordChangesThroughTheUsersPath()
    {
        SignedInPeer peer;
        const QString path = QStringLiteral("/users/%1/change-password").arg(peer.managerId);
        // The two refusals come before the change because success replaces the password, after
        // which managerPassword would no longer be the current one.
        QCOMPARE(peer.call("POST", path,
                           {{QStringLiteral("current_password"), QStringLiteral("wrong")},
                            {QStringLiteral("new_password"), QStringLiteral("Nouveau-2026!")}})
                     .status,
                 422);
        // The right current password is sent here, so the 403 can only come from the id in the
        // path.
        QCOMPARE(peer.call("POST", QStringLiteral("/users/%1/change-password").arg(peer.managerId + 1000),
                           {{QStringLiteral("current_password"), managerPassword},
                            {QStringLiteral("new_password"), QStringLiteral("Nouveau-2026!")}})
                     .status,
                 403);
        QCOMPARE(peer.call("POST", path,
                           {{QStringLiteral("current_password"), managerPassword},
                            {QStringLiteral("new_password"), QStringLiteral("Nouveau-2026!")}})
                     .status,
                 200);
        // Signing in with the new password proves that it was stored, not merely acknowledged.
        QCOMPARE(peer.call("POST", QStringLiteral("/auth/login"),
                           {{QStringLiteral("EmailOuTelephone"), managerEmail},
                            {QStringLiteral("pass"), QStringLiteral("Nouveau-2026!")}})
                     .status,
                 200);
    }
};

KELZA_TEST_GUILESS_MAIN(TestDevServerAccount)
#include "tst_dev_server_account.moc"
