#include "signed_in_peer.h"
#include "support/test_main.h"

#include <QStandardPaths>

using namespace kelza::devserver::test;

namespace {

// Ids of the demo manager's own records, put in place of "{team}", "{user}" and the like.
QString withIds(SignedInPeer &peer, QString path)
{
    auto ownedBy = [&peer](const QString &table) {
        const auto record = peer.store().findFirst(table, [&peer](const QJsonObject &r) {
            return r.value(QStringLiteral("id_utilisateur")).toInteger() == peer.managerId;
        });
        return record ? QString::number(record->value(QStringLiteral("id")).toInteger()) : QString();
    };
    path.replace(QStringLiteral("{user}"), QString::number(peer.managerId));
    path.replace(QStringLiteral("{team}"), ownedBy(QStringLiteral("teams")));
    path.replace(QStringLiteral("{activity}"), ownedBy(QStringLiteral("activities")));
    path.replace(QStringLiteral("{competition}"), ownedBy(QStringLiteral("competitions")));
    path.replace(QStringLiteral("{field}"), ownedBy(QStringLiteral("fields")));
    return path;
}

Reply sendForm(SignedInPeer &peer, const QString &apiPath, const QList<std::pair<QByteArray, QByteArray>> &fields)
{
    const QByteArray boundary = "kelzaForm42";
    QByteArray body = "--" + boundary +
        "\r\nContent-Disposition: form-data; name=\"fichier\"; filename=\"photo.png\"\r\n"
        "Content-Type: image/png\r\n\r\n" +
        pngBytes + "\r\n";
    for (const auto &[name, value] : fields)
        body += "--" + boundary + "\r\nContent-Disposition: form-data; name=\"" + name + "\"\r\n\r\n" + value + "\r\n";
    body += "--" + boundary + "--\r\n";
    return peer.send("POST", QStringLiteral("/api") + apiPath, body, "multipart/form-data; boundary=" + boundary);
}

} // namespace

class TestDevServerTexts : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { QStandardPaths::setTestModeEnabled(true); }

    // Every request that stores a text refuses one over its field's limit, by one character,
    // and stores nothing.
    void everyStoredTextIsCapped_data()
    {
        QTest::addColumn<QByteArray>("method");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("table");
        auto row = [](const char *name, const QByteArray &method, const char *path, const char *field, int limit,
                      const char *table) {
            QTest::newRow(name) << method << QString::fromUtf8(path) << QString::fromUtf8(field) << limit
                                << QString::fromUtf8(table);
        };
        row("sign-up e-mail", "POST", "/auth/register", "email", 254, "users");
        row("sign-up telephone", "POST", "/auth/register", "telephone", 32, "users");
        row("sign-up first names", "POST", "/auth/register", "prenoms", 150, "users");
        row("contact change", "POST", "/auth/request-contact-change", "new_value", 254, "codes");
        row("profile biography", "PUT", "/users/{user}", "biographie", 1000, "users");
        row("profile town", "PUT", "/users/{user}", "ville", 1000, "users");
        row("team name", "POST", "/teams", "nom", 100, "teams");
        row("team place", "PUT", "/teams/{team}", "lieu", 150, "teams");
        row("member post", "POST", "/teams/{team}/members", "poste", 1000, "positions");
        row("member type", "POST", "/teams/{team}/members", "type", 32, "positions");
        row("member nationality", "POST", "/teams/{team}/members", "nationalite", 1000, "positions");
        row("skill evaluation", "POST", "/users/{user}/performances", "performance", 1000, "skills");
        row("activity title", "POST", "/activities", "titre", 1000, "activities");
        row("activity content", "PUT", "/activities/{activity}", "contenu", 20000, "activities");
        row("task wording", "POST", "/activities/{activity}/tasks", "tache", 1000, "activity_tasks");
        row("competition description", "POST", "/competitions", "description", 1000, "competitions");
        row("competition name", "PUT", "/competitions/{competition}", "nom", 100, "competitions");
        row("field name", "POST", "/fields", "nom_terrain", 1000, "fields");
        row("field place", "PUT", "/fields/{field}", "lieu", 150, "fields");
        row("follow", "POST", "/follow", "tables", 1000, "follows");
        row("photo type", "FORM", "/media", "type", 32, "media");
        row("photo comment", "FORM", "/media", "commentaire", 1000, "media");
    }

    void everyStoredTextIsCapped()
    {
        QFETCH(QByteArray, method);
        QFETCH(QString, path);
        QFETCH(QString, field);
        QFETCH(int, limit);
        QFETCH(QString, table);
        SignedInPeer peer;
        const QString apiPath = withIds(peer, path);
        const QList<QJsonObject> before = peer.records(table);
        const QString tooLong(limit + 1, QLatin1Char('a'));
        Reply answer;
        if (method == "FORM") {
            const QByteArray matchId = QByteArray::number(
                peer.records(QStringLiteral("matches")).first().value(QStringLiteral("id")).toInteger());
            answer = sendForm(peer, apiPath,
                              {{"tables", "matchs"}, {"id_entre", matchId}, {field.toUtf8(), tooLong.toUtf8()}});
        } else {
            answer = peer.call(method, apiPath, {{field, tooLong}});
        }
        QCOMPARE(answer.status, 422);
        QCOMPARE(answer.object().value(QStringLiteral("errors")).toObject().value(field).toArray(),
                 QJsonArray{QStringLiteral("Ce champ ne doit pas dépasser %1 caractères.").arg(limit)});
        QCOMPARE(peer.records(table), before);
    }

    // A text field of a multipart form is checked as a JSON body's: a control character
    // other than tab, line feed and carriage return is refused, and nothing is stored; the
    // same form with a tab is taken.
    void formTextWithInvalidCharacterIsRefused()
    {
        SignedInPeer peer;
        const QByteArray matchId =
            QByteArray::number(peer.records(QStringLiteral("matches")).first().value(QStringLiteral("id")).toInteger());
        const QList<QJsonObject> before = peer.records(QStringLiteral("media"));

        const Reply refused = sendForm(peer, QStringLiteral("/media"),
                                       {{"tables", "matchs"}, {"id_entre", matchId}, {"commentaire", "x\x01y"}});

        QCOMPARE(refused.status, 422);
        QCOMPARE(
            refused.object().value(QStringLiteral("errors")).toObject().value(QStringLiteral("commentaire")).toArray(),
            QJsonArray{QStringLiteral("Ce champ contient un caractère invalide.")});
        QCOMPARE(peer.records(QStringLiteral("media")), before);
        const Reply taken = sendForm(peer, QStringLiteral("/media"),
                                     {{"tables", "matchs"}, {"id_entre", matchId}, {"commentaire", "x\ty"}});
        QCOMPARE(taken.status / 100, 2);
        QCOMPARE(peer.records(QStringLiteral("media")).size(), before.size() + 1);
    }

    // A JSON body must be a JSON object: one that is no JSON text (bytes that are not UTF-8,
    // UTF-16), or JSON of another kind (a list, a bare text), is refused as a request that is
    // not valid, whatever the route, rather than as a field missing; nothing is stored.
    void bodyThatIsNoJsonObjectIsRefused_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<QString>("table");
        const QString post = QStringLiteral(R"({"contenu":"Bonjour"})");
        QTest::newRow("not UTF-8") << "/news" << QByteArray("{\"contenu\":\"Bon\xff\xfejour\"}") << "news";
        QTest::newRow("UTF-16") << "/news"
                                << QByteArray("\xff\xfe") +
                QByteArray(reinterpret_cast<const char *>(post.utf16()), post.size() * 2)
                                << "news";
        QTest::newRow("list") << "/teams" << QByteArray(R"([{"nom":"Les Aigles"}])") << "teams";
        QTest::newRow("bare text") << "/fields" << QByteArray(R"("Stade municipal")") << "fields";
    }

    void bodyThatIsNoJsonObjectIsRefused()
    {
        QFETCH(QString, path);
        QFETCH(QByteArray, body);
        QFETCH(QString, table);
        SignedInPeer peer;
        const QList<QJsonObject> before = peer.records(table);

        const Reply answer = peer.send("POST", QStringLiteral("/api") + path, body, "application/json");

        QCOMPARE(answer.status, 400);
        QCOMPARE(answer.object(), QJsonObject({{QStringLiteral("message"), QStringLiteral("Requête invalide.")}}));
        QCOMPARE(peer.records(table), before);
    }

    // A membership's details are texts or numbers: a list or an object is not stored.
    void membershipDetailsAreNoLists()
    {
        SignedInPeer peer;
        const QString path = withIds(peer, QStringLiteral("/teams/{team}/members"));
        const QList<QJsonObject> before = peer.records(QStringLiteral("positions"));
        QJsonArray many;
        for (int i = 0; i < 100; ++i)
            many.append(QString(1000, QLatin1Char('a')));
        const Reply answer = peer.call("POST", path,
                                       {{QStringLiteral("id_utilisateur"), peer.managerId},
                                        {QStringLiteral("poste"), QStringLiteral("Joueurs")},
                                        {QStringLiteral("taille"), many}});
        QCOMPARE(answer.status, 422);
        QVERIFY(answer.object().value(QStringLiteral("errors")).toObject().contains(QStringLiteral("taille")));
        QCOMPARE(peer.records(QStringLiteral("positions")), before);
    }
};

KELZA_TEST_GUILESS_MAIN(TestDevServerTexts)
#include "tst_dev_server_texts.moc"
