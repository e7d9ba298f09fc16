#include "features/notifications/data/models/app_notification.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/test_main.h"

#include <QTest>

#include <boost/json/object.hpp>

using namespace kelza;

namespace {

boost::json::object parseObject(const QByteArray &text)
{
    return json::parseJson(text).as_object();
}

} // namespace

class TestAppNotification : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void readsDefaultsOfAMinimalRecord()
    {
        const AppNotification n = AppNotification::fromJson(parseObject(R"({"id":4.9,"titre":"Match"})"));
        QCOMPARE(n.id, 4);
        QCOMPARE(n.titre, QStringLiteral("Match"));
        QCOMPARE(n.statut, 0);
        QCOMPARE(n.statutLecture, QStringLiteral("non lu"));
        QVERIFY(!n.readLocal);
        QVERIFY(!n.contenu && !n.proposition && !n.idProposition);
        QVERIFY(!n.isRead());
    }

    void rejectsWrongKinds_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("id missing") << QByteArray(R"({"titre":"t"})");
        QTest::newRow("titre null") << QByteArray(R"({"id":1,"titre":null})");
        QTest::newRow("id as text") << QByteArray(R"({"id":"1","titre":"t"})");
        QTest::newRow("statut as text") << QByteArray(R"({"id":1,"titre":"t","statut":"1"})");
        QTest::newRow("contenu as number") << QByteArray(R"({"id":1,"titre":"t","contenu":3})");
        QTest::newRow("proposition not an object") << QByteArray(R"({"id":1,"titre":"t","proposition":[1]})");
        QTest::newRow("proposition without id") << QByteArray(R"({"id":1,"titre":"t","proposition":{"statut":1}})");
        QTest::newRow("_read_local as number") << QByteArray(R"({"id":1,"titre":"t","_read_local":1})");
    }
    void rejectsWrongKinds()
    {
        QFETCH(QByteArray, body);
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, AppNotification::fromJson(parseObject(body)));
    }

    void readState_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<bool>("read");
        QTest::newRow("server lu") << QByteArray(R"(,"statut_lecture":"lu")") << true;
        QTest::newRow("server Lu is unread") << QByteArray(R"(,"statut_lecture":"Lu")") << false;
        QTest::newRow("server non lu") << QByteArray(R"(,"statut_lecture":"non lu")") << false;
        QTest::newRow("local mark wins") << QByteArray(R"(,"_read_local":true,"statut_lecture":"non lu")") << true;
        QTest::newRow("null statut_lecture") << QByteArray(R"(,"statut_lecture":null)") << false;
    }
    void readState()
    {
        QFETCH(QByteArray, extra);
        QFETCH(bool, read);
        const QByteArray body = R"({"id":1,"titre":"t")" + extra + "}";
        QCOMPARE(AppNotification::fromJson(parseObject(body)).isRead(), read);
    }

    void writerEmitsEveryKeyInOrderAndReadsBack()
    {
        const QByteArray full = R"({"id":9,"titre":"Proposition","contenu":"Un match ?","image":null,)"
                                R"("lien":"/matches/3","statut":1,"tables":"matchs","categorie":"proposition",)"
                                R"("photo":null,"id_proposition":5,)"
                                R"("proposition":{"id":5,"id_proposeur":2,"id_proposee":3,"statut":0},)"
                                R"("titre_publication":null,"contenu_publication":null,)"
                                R"("created_at":"2026-01-02T10:00:00Z","updated_at":null,)"
                                R"("_read_local":true,"statut_lecture":"non lu"})";
        const AppNotification n = AppNotification::fromJson(parseObject(full));
        QCOMPARE(json::serializeJson(n.toJson()), full);
        QCOMPARE(AppNotification::fromJson(n.toJson()), n);
        QCOMPARE(n.proposition->idProposee, 3);
    }

    void writerEmitsNullsForAbsentValues()
    {
        const AppNotification n = AppNotification::fromJson(parseObject(R"({"id":2,"titre":""})"));
        const boost::json::object out = n.toJson();
        QCOMPARE(out.size(), 17u);
        QVERIFY(out.at("proposition").is_null());
        QVERIFY(out.at("contenu").is_null());
        QCOMPARE(out.at("statut_lecture").as_string(), "non lu");
    }
};

KELZA_TEST_GUILESS_MAIN(TestAppNotification)
#include "tst_app_notification.moc"
