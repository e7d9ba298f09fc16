#include "signed_in_peer.h"
#include "support/test_main.h"
#include "users.h"

#include <QStandardPaths>

using namespace kelza::devserver;
using namespace kelza::devserver::test;

namespace {

const QString renamedNom = QStringLiteral("Kouassi-Nouveau");
const QString renamedPrenoms = QStringLiteral("Jean-Éric");
const QString changedEmail = QStringLiteral("nouvelle.adresse@kelza.test");

// Every reference to the user `userId` in `value` (at any depth): an object with that "id"
// and both names.
void referencesTo(const QJsonValue &value, qint64 userId, QList<QJsonObject> &people)
{
    if (value.isArray()) {
        for (const QJsonValue &item : value.toArray())
            referencesTo(item, userId, people);
        return;
    }
    if (!value.isObject())
        return;
    const QJsonObject object = value.toObject();
    if (object.value("id").toInteger() == userId && object.contains("nom") && object.contains("prenoms"))
        people.append(object);
    for (const QJsonValue &member : object)
        referencesTo(member, userId, people);
}

// The demo manager's records that the reads below name: his first team, an activity of his
// to come, the activity he joined, his competition with registered teams.
QString ownRecordIds(SignedInPeer &peer, QString path)
{
    const qint64 me = peer.managerId;
    auto first = [&peer](const QString &table, const std::function<bool(const QJsonObject &)> &match) {
        const auto record = peer.store().findFirst(table, match);
        return record ? QString::number(recordId(*record)) : QStringLiteral("0");
    };
    auto mine = [me](const QJsonObject &record) { return record.value("id_utilisateur").toInteger() == me; };
    path.replace("{team}", first("teams", mine));
    path.replace("{activity}", first("activities", [&](const QJsonObject &activity) {
                     return mine(activity) && activity.value("statut").toInt() == 0;
                 }));
    path.replace("{joined}", first("activities", [me](const QJsonObject &activity) {
                     for (const QJsonValue &participant : activity.value("participants").toArray()) {
                         if (participant.toObject().value("id").toInteger() == me)
                             return true;
                     }
                     return false;
                 }));
    path.replace("{competition}", first("competitions", [&](const QJsonObject &competition) {
                     return mine(competition) && !competition.value("teams").toArray().isEmpty();
                 }));
    return path;
}

} // namespace

class TestDevServerCurrentNames : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Records keep a copy of the people they name when they are made; after a change of
    // names (and of e-mail), every answer naming the account shows it as it is now: the
    // owner of a team (with the e-mail), of an activity and of a competition, an activity's
    // participants, a team's task owners, in the lists, the details, the overviews and the
    // answers to edits.
    void answersNameTheAccountAsItIsNow_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QJsonObject>("body");
        QTest::addColumn<QString>("within"); // the part of the answer read; empty: all of it
        QTest::newRow("team") << QByteArray("GET") << "/teams/{team}" << QJsonObject() << "owner";
        QTest::newRow("teams") << QByteArray("GET") << "/teams" << QJsonObject() << "data";
        QTest::newRow("team edited") << QByteArray("PUT") << "/teams/{team}" << QJsonObject{{"lieu", "Plateau"}}
                                     << "owner";
        QTest::newRow("team dashboard") << QByteArray("GET") << "/teams/{team}/dashboard" << QJsonObject() << "tasks";
        QTest::newRow("activities") << QByteArray("GET") << "/activities" << QJsonObject() << "data";
        QTest::newRow("activity") << QByteArray("GET") << "/activities/{activity}" << QJsonObject() << "owner";
        QTest::newRow("activity joined") << QByteArray("GET") << "/activities/{joined}" << QJsonObject()
                                         << "participants";
        QTest::newRow("my activities") << QByteArray("GET") << "/activities/my" << QJsonObject() << "data";
        QTest::newRow("activity edited") << QByteArray("PUT") << "/activities/{activity}"
                                         << QJsonObject{{"lieu", "Stade"}} << "owner";
        QTest::newRow("calendar") << QByteArray("GET") << "/calendar?from=2000-01-01&to=2100-12-31" << QJsonObject()
                                  << "activities";
        QTest::newRow("competitions") << QByteArray("GET") << "/competitions?mine=1" << QJsonObject() << "data";
        QTest::newRow("competition") << QByteArray("GET") << "/competitions/{competition}" << QJsonObject() << "owner";
        QTest::newRow("competition overview")
            << QByteArray("GET") << "/competitions/{competition}/overview" << QJsonObject() << "competition";
        QTest::newRow("competition teams")
            << QByteArray("GET") << "/competitions/{competition}/resources/equipes" << QJsonObject() << "items";
        QTest::newRow("competition edited")
            << QByteArray("PUT") << "/competitions/{competition}" << QJsonObject{{"saison", "2026-2027"}} << "owner";
    }

    void answersNameTheAccountAsItIsNow()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QJsonObject, body);
        QFETCH(QString, within);
        SignedInPeer peer;
        const QString apiPath = ownRecordIds(peer, path);
        QCOMPARE(peer.call("PUT", QStringLiteral("/users/%1").arg(peer.managerId),
                           {{QStringLiteral("nom"), renamedNom}, {QStringLiteral("prenoms"), renamedPrenoms}})
                     .status,
                 200);
        // A confirmed change of e-mail, as the contact change leaves the account.
        QJsonObject account = *peer.store().find(users::table, peer.managerId);
        account.insert(QStringLiteral("email"), changedEmail);
        peer.store().replace(users::table, account);

        const Reply answer = peer.call(method, apiPath, body);

        QCOMPARE(answer.status, 200);
        const QJsonObject object = answer.object();
        QList<QJsonObject> people;
        referencesTo(within.isEmpty() ? QJsonValue(object) : object.value(within), peer.managerId, people);
        QVERIFY(!people.isEmpty());
        for (const QJsonObject &person : std::as_const(people)) {
            QCOMPARE(person.value("nom").toString(), renamedNom);
            QCOMPARE(person.value("prenoms").toString(), renamedPrenoms);
            if (person.contains("email"))
                QCOMPARE(person.value("email").toString(), changedEmail);
        }
    }
};

KELZA_TEST_GUILESS_MAIN(TestDevServerCurrentNames)
#include "tst_dev_server_current_names.moc"
