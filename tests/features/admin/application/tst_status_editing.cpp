/*
 * Checks the rules behind the status editor for the four kinds of admin record. They form a chain:
 * the kind decides which codes are offered, the code shown comes from the user's choice or from
 * the record, and the update is allowed by comparing the code shown with the record's. Codes are
 * numbers whose meaning depends on the kind, so 2 is "Spécial" for a user and "Annulé" for a
 * competition. An empty optional stands for no selection, because 0 is a real code.
 */
#include "features/admin/application/status_editing.h"
#include "support/test_main.h"
#include "support/test_metatypes.h"

#include <QTest>

using namespace kelza;

// The enumeration is used as a column type in the tables below, and Qt Test stores its cells as
// QVariant.
Q_DECLARE_METATYPE(kelza::AdminEntity::Value)

namespace {

// Reduces the options to their codes in the order offered, so that one comparison covers content
// and order.
QList<qint64> codesOf(const QList<StatusOption> &options)
{
    QList<qint64> codes;
    for (const StatusOption &option : options)
        codes.append(option.statut);
    return codes;
}

} // namespace

class TestStatusEditing : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Users are offered codes 0 to 3 only; the other kinds every code of their table.
    void offersTheCodesOfEachKind_data()
    {
        QTest::addColumn<AdminEntity::Value>("entity");
        QTest::addColumn<QList<qint64>>("codes");
        QTest::addColumn<QStringList>("labels");
        QTest::newRow("users") << AdminEntity::utilisateurs << QList<qint64>{0, 1, 2, 3}
                               << QStringList{"Suspendu", "Actif", "Spécial", "Gestionnaire"};
        QTest::newRow("teams") << AdminEntity::equipes << QList<qint64>{0, 1, 2, 3}
                               << QStringList{"Inactif", "Actif", "Disqualifié", "Retiré"};
        QTest::newRow("competitions") << AdminEntity::competitions << QList<qint64>{0, 1, 2, 3}
                                      << QStringList{"Planifié", "En cours", "Annulé", "Terminé"};
        QTest::newRow("venues") << AdminEntity::terrains << QList<qint64>{0, 1, 2, 3}
                                << QStringList{"Fermé", "Disponible", "Occupé", "En rénovation"};
    }

    void offersTheCodesOfEachKind()
    {
        QFETCH(AdminEntity::Value, entity);
        QFETCH(QList<qint64>, codes);
        QFETCH(QStringList, labels);
        const QList<StatusOption> offered = offeredStatusOptions(entity);
        QCOMPARE(codesOf(offered), codes);
        QStringList shown;
        for (const StatusOption &option : offered)
            shown.append(option.label);
        // Codes and labels are compared as two lists in the same order, which together also fix
        // which label belongs to which code.
        QCOMPARE(shown, labels);
    }

    // The choice made, else the record's code when it is offered, else nothing.
    void showsTheChoiceOrTheRecordsCode_data()
    {
        QTest::addColumn<AdminEntity::Value>("entity");
        QTest::addColumn<std::optional<qint64>>("chosen");
        QTest::addColumn<qint64>("statut");
        QTest::addColumn<std::optional<qint64>>("shown");
        const AdminEntity::Value users = AdminEntity::utilisateurs;
        const AdminEntity::Value teams = AdminEntity::equipes;
        const std::optional<qint64> none;
        QTest::newRow("user, offered code") << users << none << qint64(3) << std::optional<qint64>(3);
        // A user may carry code 6, which the editor does not offer. Nothing is preselected then,
        // instead of a code the record does not have.
        QTest::newRow("user, code shown but not offered") << users << none << qint64(6) << none;
        // A choice already made is shown whatever the record holds, so 2 wins over 6.
        QTest::newRow("user, chosen over a code not offered")
            << users << std::optional<qint64>(2) << qint64(6) << std::optional<qint64>(2);
        // Code 0 must come back as a filled optional; treating zero as false would show no
        // selection.
        QTest::newRow("team, offered code") << teams << none << qint64(0) << std::optional<qint64>(0);
        QTest::newRow("team, code outside its table") << teams << none << qint64(9) << none;
        QTest::newRow("team, chosen") << teams << std::optional<qint64>(2) << qint64(1) << std::optional<qint64>(2);
        QTest::newRow("venue, code 3") << AdminEntity::terrains << none << qint64(3) << std::optional<qint64>(3);
        QTest::newRow("competition, negative code") << AdminEntity::competitions << none << qint64(-1) << none;
    }

    void showsTheChoiceOrTheRecordsCode()
    {
        QFETCH(AdminEntity::Value, entity);
        QFETCH(std::optional<qint64>, chosen);
        QFETCH(qint64, statut);
        QFETCH(std::optional<qint64>, shown);
        QCOMPARE(shownStatusChoice(entity, chosen, statut), shown);
    }

    // "Mettre à jour" needs the page idle and a code shown other than the record's.
    void updatesOnlyAnotherCode_data()
    {
        QTest::addColumn<bool>("busy");
        QTest::addColumn<std::optional<qint64>>("shown");
        QTest::addColumn<qint64>("statut");
        QTest::addColumn<bool>("enabled");
        // 2 is shown while the record has 1 and nothing is running, so all the conditions hold.
        // Each of the three rows below breaks one of them.
        QTest::newRow("another code") << false << std::optional<qint64>(2) << qint64(1) << true;
        QTest::newRow("the record's code") << false << std::optional<qint64>(1) << qint64(1) << false;
        // Without a selection there is nothing to send, even though an empty optional also differs
        // from 6.
        QTest::newRow("nothing shown") << false << std::optional<qint64>() << qint64(6) << false;
        QTest::newRow("busy") << true << std::optional<qint64>(2) << qint64(1) << false;
        // Choosing 0 is a real change from 6, so presence and difference have to be tested, not
        // whether the code is non-zero.
        QTest::newRow("code 0 for a record of 6") << false << std::optional<qint64>(0) << qint64(6) << true;
    }

    void updatesOnlyAnotherCode()
    {
        QFETCH(bool, busy);
        QFETCH(std::optional<qint64>, shown);
        QFETCH(qint64, statut);
        QFETCH(bool, enabled);
        QCOMPARE(mayUpdateStatus(busy, shown, statut), enabled);
    }
};

KELZA_TEST_MAIN(TestStatusEditing)
#include "tst_status_editing.moc"
