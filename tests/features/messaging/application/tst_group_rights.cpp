/*
 * Checks the group rights rules and the readings of a group's type against conversations built
 * from inline JSON. groupOf turns such text into a Conversation, which the tests pass to the
 * group_rights functions: viewerOf derives a viewer from the group and a user id, and mayManage
 * and mayNameAdministrator take that viewer with one member. The data functions put the changing
 * value straight into the JSON, so the model's reading is exercised along with the rules.
 */
#include "features/messaging/application/group_rights.h"
#include "support/test_main.h"

#include <QTest>

#include <boost/json/parse.hpp>

using namespace kelza;

namespace {

// parse throws on malformed text and as_object on anything but an object, so a mistyped fixture
// ends the test with an exception.
Conversation groupOf(const QString &json)
{
    return Conversation::fromJson(boost::json::parse(json.toStdString()).as_object());
}

} // namespace

class TestGroupRights : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Roles 0, 1, 2, above 2 and none: which members show, and how they are labelled.
    void members()
    {
        // Member 9 has role 1 but is the creator (id_utilisateur), so the label is Administrateur.
        // Member 2 with role 0 is left out, role 5 counts like 2, and member 6 without a pivot
        // reads as Membre.
        const Conversation group = groupOf(QStringLiteral(
            R"({"id":1,"id_utilisateur":9,"users":[{"id":9,"pivot":{"statut":1}},{"id":2,"pivot":{"statut":0}},)"
            R"({"id":3,"pivot":{"statut":1}},{"id":4,"pivot":{"statut":2}},{"id":5,"pivot":{"statut":5}},)"
            R"({"id":6}]})"));
        QStringList shown;
        for (const ConversationMember &member : group_rights::shownMembers(group))
            shown.append(QStringLiteral("%1 %2").arg(member.id).arg(group_rights::memberLabel(group, member)));
        QCOMPARE(shown,
                 (QStringList{"9 Administrateur", "3 Membre", "4 Administrateur", "5 Administrateur", "6 Membre"}));
        QCOMPARE(group_rights::roleLabel(0), u"Banni");
        QCOMPARE(group_rights::roleLabel(-3), u"Banni");
        QVERIFY(group_rights::shownMembers(groupOf(QStringLiteral(R"({"id":1,"id_utilisateur":9})"))).isEmpty());
    }

    void types_data()
    {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("label");
        QTest::addColumn<bool>("isPublic");
        // The first column is raw JSON, quotes included, so that null can share it with the texts.
        // "public" is labelled with a capital, "PUBLIC" comes through as given, yet both are
        // public.
        QTest::newRow("prive") << R"("prive")"
                               << "Prive" << false;
        QTest::newRow("public") << R"("public")"
                                << "Public" << true;
        QTest::newRow("upper case") << R"("PUBLIC")"
                                    << "PUBLIC" << true;
        QTest::newRow("empty") << R"("")"
                               << "" << false;
        QTest::newRow("absent") << "null"
                                << "" << false;
    }

    void types()
    {
        QFETCH(QString, type);
        QFETCH(QString, label);
        QFETCH(bool, isPublic);
        const Conversation group = groupOf(QStringLiteral(R"({"id":1,"id_utilisateur":9,"type":%1})").arg(type));
        QCOMPARE(group_rights::typeLabel(group), label);
        QCOMPARE(group.isPublic(), isPublic);
    }

    // Who sees what: the owner whatever his own role, an administrator, a member, an outsider,
    // nobody signed in (-1).
    void viewers_data()
    {
        QTest::addColumn<qint64>("userId");
        QTest::addColumn<QString>("myStatut");
        QTest::addColumn<bool>("owner");
        QTest::addColumn<bool>("manager");
        QTest::addColumn<bool>("member");
        QTest::addColumn<bool>("actsOnMember");
        QTest::addColumn<bool>("namesMember");
        QTest::addColumn<bool>("namesAdministrator");
        // The value needs the column's exact type, hence qint64(9) and not 9. The owner rows with
        // role absent or 0 show that member follows my_statut, while the creator's id alone gives
        // owner and manager.
        QTest::newRow("owner, role absent") << qint64(9) << "null" << true << true << false << true << true << false;
        QTest::newRow("owner, role 0") << qint64(9) << "0" << true << true << false << true << true << false;
        QTest::newRow("owner, role 2") << qint64(9) << "2" << true << true << true << true << true << false;
        QTest::newRow("administrator") << qint64(4) << "2" << false << true << true << true << true << false;
        QTest::newRow("member") << qint64(3) << "1" << false << false << true << false << false << false;
        QTest::newRow("outsider") << qint64(8) << "null" << false << false << false << false << false << false;
        // member is taken from my_statut even when the user id matches nobody; role 1 is not
        // enough for manager.
        QTest::newRow("signed out") << qint64(-1) << "1" << false << false << true << false << false << false;
    }

    void viewers()
    {
        QFETCH(qint64, userId);
        QFETCH(QString, myStatut);
        QFETCH(bool, owner);
        QFETCH(bool, manager);
        QFETCH(bool, member);
        QFETCH(bool, actsOnMember);
        QFETCH(bool, namesMember);
        QFETCH(bool, namesAdministrator);
        const Conversation group = groupOf(
            QStringLiteral(R"({"id":1,"id_utilisateur":9,"my_statut":%1,"users":[{"id":9,"pivot":{"statut":2}},)"
                           R"({"id":3,"pivot":{"statut":1}},{"id":4,"pivot":{"statut":2}},{"id":5}]})")
                .arg(myStatut));
        const group_rights::Viewer viewer = group_rights::viewerOf(group, userId);
        QCOMPARE(viewer.owner, owner);
        QCOMPARE(viewer.manager, manager);
        QCOMPARE(viewer.member, member);
        const QList<ConversationMember> members = group_rights::shownMembers(group);
        // None of these roles is 0, so shownMembers keeps the four in JSON order: index 0 is id 9,
        // index 2 is id 4 and index 3 is id 5.
        const ConversationMember &creator = members.at(0);
        const ConversationMember &administrator = members.at(2);
        const ConversationMember &noPivot = members.at(3);
        QVERIFY(!group_rights::mayManage(viewer, group, creator));
        QCOMPARE(group_rights::mayManage(viewer, group, noPivot), actsOnMember);
        QCOMPARE(group_rights::mayNameAdministrator(viewer, group, noPivot), namesMember);
        // False in each row: member 4 already has role 2, so even the owner has nothing to name.
        QCOMPARE(group_rights::mayNameAdministrator(viewer, group, administrator), namesAdministrator);
        // Nobody manages himself. The loop finds a member for ids 9, 4 and 3; for 8 and -1 there
        // is none to check.
        for (const ConversationMember &own : members)
            if (own.id == userId)
                QVERIFY(!group_rights::mayManage(viewer, group, own));
    }
};

KELZA_TEST_MAIN(TestGroupRights)
#include "tst_group_rights.moc"
