#include "fields_api.h"
#include "signed_in_peer.h"
#include "support/test_main.h"

#include <QJsonArray>
#include <QStandardPaths>
#include <QTest>

using namespace kelza::devserver;
using namespace kelza::devserver::test;

namespace {

const QString plateau = QStringLiteral("Stade Municipal du Plateau");

QStringList namesOf(const QJsonArray &items)
{
    QStringList names;
    for (const QJsonValue &item : items)
        names.append(item.toObject().value(QStringLiteral("nom_terrain")).toString());
    return names;
}

// The signed-in peer (the demo manager) with the demo fields by owner.
class FieldsPeer : public SignedInPeer
{
public:
    // A demo field owned by `userId` (mine), or by someone else.
    qint64 fieldOwnedBy(bool mine) const
    {
        for (const QJsonObject &field : records(FieldsApi::table)) {
            if ((field.value(QStringLiteral("id_utilisateur")).toInteger() == managerId) == mine)
                return field.value(QStringLiteral("id")).toInteger();
        }
        return 0;
    }

    QJsonObject stored(qint64 id) { return store().find(FieldsApi::table, id).value_or(QJsonObject()); }
};

} // namespace

class TestDevServerFields : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    void demoFieldsShowEveryState()
    {
        FieldsPeer peer;
        const QList<QJsonObject> fields = peer.records(FieldsApi::table);
        QCOMPARE(fields.size(), 13);
        auto count = [&fields](auto test) { return std::count_if(fields.begin(), fields.end(), test); };
        QCOMPARE(count([](const QJsonObject &f) { return f.value("photo").isNull(); }), 8);
        QCOMPARE(count([](const QJsonObject &f) { return f.value("latitude").isNull(); }), 2);
        QCOMPARE(count([](const QJsonObject &f) { return f.value("lieu").isNull(); }), 2);
        QCOMPARE(count([](const QJsonObject &f) { return f.value("owner").isNull(); }), 2);
        QVERIFY(!fields.first().value("owner").toObject().contains("avatar"));
    }

    void createdByManagersWithTheirOwner()
    {
        FieldsPeer peer;
        const Reply created = peer.call(
            "POST", QStringLiteral("/fields"),
            QJsonObject{
                {"nom_terrain", "  Terrain Neuf "}, {"lieu", "Bingerville"}, {"latitude", 5.35}, {"longitude", -3.89}});
        QCOMPARE(created.status, 201);
        const QJsonObject field = created.object();
        QCOMPARE(field.value("nom_terrain").toString(), QStringLiteral("Terrain Neuf"));
        QCOMPARE(field.value("id_utilisateur").toInteger(), peer.managerId);
        QCOMPARE(field.value("owner").toObject().value("id").toInteger(), peer.managerId);
        QVERIFY(field.value("photo").isNull());
        QCOMPARE(peer.records(FieldsApi::table).size(), 14);
        QCOMPARE(peer.call("GET", QStringLiteral("/fields/%1").arg(field.value("id").toInteger()))
                     .object()
                     .value("lieu")
                     .toString(),
                 QStringLiteral("Bingerville"));

        QCOMPARE(peer.call("POST", QStringLiteral("/fields"), QJsonObject{{"nom_terrain", " "}}).status, 422);
        QCOMPARE(
            peer.call("POST", QStringLiteral("/fields"), QJsonObject{{"nom_terrain", "A"}, {"latitude", 91}}).status,
            422);
    }

    void editedByTheOwnerOrAnAdministrator()
    {
        FieldsPeer peer;
        const qint64 mine = peer.fieldOwnedBy(true);
        const qint64 theirs = peer.fieldOwnedBy(false);
        QVERIFY(mine && theirs);
        const Reply edited = peer.call("PUT", QStringLiteral("/fields/%1").arg(mine),
                                       QJsonObject{{"nom_terrain", "Renommé"}, {"latitude", QJsonValue::Null}});
        QCOMPARE(edited.status, 200);
        QCOMPARE(peer.stored(mine).value("nom_terrain").toString(), QStringLiteral("Renommé"));
        QVERIFY(peer.stored(mine).value("latitude").isNull());
        QVERIFY(!peer.stored(mine).value("lieu").isNull());

        QCOMPARE(peer.call("PUT", QStringLiteral("/fields/%1").arg(theirs), QJsonObject{{"nom_terrain", "X"}}).status,
                 403);
        QVERIFY(peer.stored(theirs).value("nom_terrain").toString() != QStringLiteral("X"));
        QCOMPARE(peer.upload(QStringLiteral("/fields/%1/photo").arg(theirs), "photo", "a.png", pngBytes).status, 403);

        peer.signIn(QStringLiteral("admin@kelza.test"), QStringLiteral("Admin-2026"));
        QCOMPARE(peer.call("PUT", QStringLiteral("/fields/%1").arg(theirs), QJsonObject{{"nom_terrain", "X"}}).status,
                 200);
        QCOMPARE(peer.stored(theirs).value("nom_terrain").toString(), QStringLiteral("X"));
    }

    void photoIsStoredAndAnsweredWithTheField()
    {
        FieldsPeer peer;
        const qint64 mine = peer.fieldOwnedBy(true);
        const Reply uploaded = peer.upload(QStringLiteral("/fields/%1/photo").arg(mine), "photo", "../x.png", pngBytes);
        QCOMPARE(uploaded.status, 200);
        const QString photo = uploaded.object().value("photo").toString();
        QVERIFY(photo.startsWith(QStringLiteral("fields/terrain_%1_").arg(mine)));
        QVERIFY(photo.endsWith(QStringLiteral(".png")));
        QCOMPARE(uploaded.object().value("id").toInteger(), mine);
        QVERIFY(QFile::exists(peer.storagePath(photo)));
        QCOMPARE(peer.stored(mine).value("photo").toString(), photo);
        QCOMPARE(peer.upload(QStringLiteral("/fields/%1/photo").arg(mine), "photo", "a.txt", "text").status, 422);
    }

    void nearbyIsNearestFirstWithinTheRadius()
    {
        FieldsPeer peer;
        // From the Plateau: Treichville (about 3.6 km) and Marcory (about 4.6 km) lie within 5 km.
        const Reply near = peer.call("GET", QStringLiteral("/fields/nearby?lat=5.3236&lng=-4.0200&radius_km=5.0"));
        QCOMPARE(near.status, 200);
        const QJsonArray items = near.object().value("data").toArray();
        QCOMPARE(namesOf(items).first(), plateau);
        double previous = -1;
        for (const QJsonValue &item : items) {
            const double distance = item.toObject().value("distance_km").toDouble();
            QVERIFY(distance >= previous);
            QVERIFY(distance <= 5.0);
            previous = distance;
        }
        QCOMPARE(items.first().toObject().value("distance_km").toDouble(), 0.0);
        const QStringList names = namesOf(items);
        QVERIFY(names.contains(QStringLiteral("Parc des Sports de Treichville")));
        QVERIFY(!names.contains(QStringLiteral("Complexe Sportif de Cocody Angré")));

        const QJsonArray wide = peer.call("GET", QStringLiteral("/fields/nearby?lat=5.3236&lng=-4.0200&radius_km=100"))
                                    .object()
                                    .value("data")
                                    .toArray();
        QCOMPARE(wide.size(), 6); // every field with a position
        QCOMPARE(peer.call("GET", QStringLiteral("/fields/nearby?lat=x&lng=-4")).status, 422);
    }

    void defaultFieldIsWrappedInOneKey()
    {
        FieldsPeer peer;
        const QJsonObject answer = peer.call("GET", QStringLiteral("/fields/default")).object();
        QCOMPARE(answer.size(), 1);
        QCOMPARE(answer.value("field").toObject().value("nom_terrain").toString(), plateau);

        for (QJsonObject field : peer.records(FieldsApi::table)) {
            field.remove(FieldsApi::defaultKey);
            peer.store().replace(FieldsApi::table, field);
        }
        const Reply none = peer.call("GET", QStringLiteral("/fields/default"));
        QCOMPARE(none.status, 204);
        QVERIFY(none.body.isEmpty());
    }
};

KELZA_TEST_MAIN(TestDevServerFields)
#include "tst_dev_server_fields.moc"
