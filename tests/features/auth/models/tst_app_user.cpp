#include "features/auth/data/models/app_user.h"
#include "platform/json/json_codec.h"
#include "platform/json/json_type_error.h"
#include "support/test_main.h"

#include <QTest>

#include <boost/json/object.hpp>

using namespace kelza;

namespace {

boost::json::object parseObject(const char *text)
{
    return json::parseJson(QByteArray(text)).as_object();
}

} // namespace

class TestAppUser : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void rejectsWrongKinds_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::newRow("is_admin as number") << QByteArray(R"({"id":1,"email":"a","telephone":"1","is_admin":1})");
        QTest::newRow("id as text") << QByteArray(R"({"id":"1","email":"a","telephone":"1"})");
        QTest::newRow("statut as text") << QByteArray(R"({"id":1,"email":"a","telephone":"1","statut":"3"})");
        QTest::newRow("nom as number") << QByteArray(R"({"id":1,"email":"a","telephone":"1","nom":5})");
        QTest::newRow("email missing") << QByteArray(R"({"id":1,"telephone":"1"})");
        QTest::newRow("telephone null") << QByteArray(R"({"id":1,"email":"a","telephone":null})");
    }
    void rejectsWrongKinds()
    {
        QFETCH(QByteArray, body);
        QVERIFY_THROWS_EXCEPTION(json::JsonTypeError, AppUser::fromJson(parseObject(body.constData())));
    }

    void permissions_data()
    {
        QTest::addColumn<QByteArray>("extra");
        QTest::addColumn<qint64>("statut");
        QTest::addColumn<bool>("manager");
        QTest::newRow("absent statut reads 1") << QByteArray("") << qint64(1) << false;
        QTest::newRow("2.9 truncates to 2") << QByteArray(R"(,"statut":2.9)") << qint64(2) << false;
        QTest::newRow("3 is a manager") << QByteArray(R"(,"statut":3)") << qint64(3) << true;
        QTest::newRow("suspended administrator") << QByteArray(R"(,"statut":0,"is_admin":true)") << qint64(0) << true;
        QTest::newRow("blocked administrator")
            << QByteArray(R"(,"statut":1,"is_admin":true,"is_blocked":true)") << qint64(1) << true;
    }
    void permissions()
    {
        QFETCH(QByteArray, extra);
        QFETCH(qint64, statut);
        QFETCH(bool, manager);
        const QByteArray body = R"({"id":7.8,"email":"a@b.c","telephone":"0700")" + extra + "}";
        const AppUser user = AppUser::fromJson(parseObject(body.constData()));
        QCOMPARE(user.id, 7);
        QCOMPARE(user.statut, statut);
        QCOMPARE(user.isManager(), manager);
    }

    void toJsonWritesEveryKeyAndReadsBack()
    {
        AppUser user;
        user.id = 42;
        user.prenoms = QStringLiteral("Éloïse");
        user.email = QStringLiteral("e@club.fr");
        user.telephone = QStringLiteral("+22507000000");
        user.statut = 4;
        user.isAdmin = true;

        const boost::json::object out = user.toJson();
        QCOMPARE(out.size(), std::size_t(21));
        QVERIFY(out.at("avatar").is_null());
        QVERIFY(out.at("nom").is_null());
        QCOMPARE(json::serializeJson(out.at("prenoms")), QByteArray("\"Éloïse\""));
        QCOMPARE(out.begin()->key(), "id");
        QCOMPARE((out.end() - 1)->key(), "is_admin");

        const AppUser back = AppUser::fromJson(out);
        QCOMPARE(back.id, 42);
        QCOMPARE(back.prenoms, user.prenoms);
        QCOMPARE(back.nom, std::nullopt);
        QCOMPARE(back.statut, 4);
        QVERIFY(back.isAdmin);
        QVERIFY(!back.isBlocked);
    }

    void fullName_data()
    {
        QTest::addColumn<QByteArray>("names");
        QTest::addColumn<QString>("expected");
        QTest::newRow("both") << QByteArray(R"("prenoms":"Awa","nom":"Koné")") << QStringLiteral("Awa Koné");
        QTest::newRow("nom missing") << QByteArray(R"("prenoms":"Awa")") << QStringLiteral("Awa");
        QTest::newRow("prenoms empty") << QByteArray(R"("prenoms":"","nom":"Koné")") << QStringLiteral("Koné");
        QTest::newRow("neither") << QByteArray(R"("nom":null)") << QString();
        QTest::newRow("blanks kept") << QByteArray(R"("prenoms":"  ","nom":"Koné")") << QStringLiteral("   Koné");
    }
    void fullName()
    {
        QFETCH(QByteArray, names);
        QFETCH(QString, expected);
        const QByteArray body = R"({"id":1,"email":"a","telephone":"1",)" + names + "}";
        QCOMPARE(AppUser::fromJson(parseObject(body.constData())).fullName(), expected);
    }

    void statusLabels()
    {
        QCOMPARE(userStatusLabel(0), QStringLiteral("Suspendu"));
        QCOMPARE(userStatusLabel(4), QStringLiteral("Super gestionnaire"));
        QCOMPARE(userStatusLabel(7), QStringLiteral("Super administrateur"));
        QCOMPARE(userStatusLabel(9), QStringLiteral("Statut 9"));
    }
};

KELZA_TEST_GUILESS_MAIN(TestAppUser)
#include "tst_app_user.moc"
