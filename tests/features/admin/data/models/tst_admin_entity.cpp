/*
 * Checks the lookup of an admin entity by its key and the keys and labels of the entities. The
 * lookup returns an optional, which the table-driven slot folds into an int so that a miss can sit
 * in the same column as the expected values.
 */
#include "features/admin/data/models/admin_entity.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

class TestAdminEntity : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void fromKey_data()
    {
        QTest::addColumn<QString>("key");
        QTest::addColumn<int>("expected"); // -1: none
        QTest::newRow("utilisateurs") << QString("utilisateurs") << int(AdminEntity::utilisateurs);
        QTest::newRow("equipes") << QString("equipes") << int(AdminEntity::equipes);
        QTest::newRow("competitions") << QString("competitions") << int(AdminEntity::competitions);
        QTest::newRow("terrains") << QString("terrains") << int(AdminEntity::terrains);
        // The match is exact: neither letter case nor surrounding blanks are forgiven, and the
        // singular label with its accent is not accepted for the plural key.
        QTest::newRow("other case") << QString("Equipes") << -1;
        QTest::newRow("surrounding blank") << QString(" equipes") << -1;
        QTest::newRow("label is no key") << QString("Équipe") << -1;
        QTest::newRow("unknown") << QString("foo") << -1;
        QTest::newRow("empty") << QString() << -1;
    }

    void fromKey()
    {
        QFETCH(QString, key);
        QFETCH(int, expected);
        const std::optional<AdminEntity> entity = AdminEntity::fromKey(key);
        // The int -1 stands for an empty optional, so it must never become the value of an entity.
        QCOMPARE(entity ? int(entity->value()) : -1, expected);
    }

    void keysAndLabelsInOrder()
    {
        // Both lists are gathered in the order of values(), so reordering the entities fails here
        // even if each key and label is still right.
        QStringList keys, labels;
        for (const AdminEntity entity : AdminEntity::values()) {
            keys << entity.key();
            labels << entity.label();
        }
        QCOMPARE(keys, QStringList({"utilisateurs", "equipes", "competitions", "terrains"}));
        QCOMPARE(labels, QStringList({"Utilisateur", "Équipe", "Compétition", "Terrain"}));
    }
};

KELZA_TEST_GUILESS_MAIN(TestAdminEntity)
#include "tst_admin_entity.moc"
