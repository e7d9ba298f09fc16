/*
 * Checks the status tables of the admin area, the text form of its entities and the path of a
 * plan's image. The checks run from data tables: a slot ending in _data fills named rows, and Qt
 * Test then runs the slot of the same base name once for each row, fetching the columns by name.
 * Entities travel through the tables as plain ints and are cast back before use. The remaining
 * slots look at the status tables as a whole: their order, their agreement with the account labels
 * and the independence of the made-up fallback options.
 */
#include "features/admin/data/admin_config.h"
#include "features/admin/data/admin_endpoints.h"
#include "features/auth/data/models/app_user.h"
#include "support/test_main.h"

#include <QTest>

using namespace kelza;

namespace {

// Expected colours, compared exactly with those of the options. Built from three channels, they
// are opaque. The two greens are distinct on purpose of the tables: user 1 expects 22A559, user 5
// expects 16A34A.
const QColor red(0xE5, 0x3E, 0x4D);
const QColor green(0x22, 0xA5, 0x59);
const QColor deepGreen(0x16, 0xA3, 0x4A);
const QColor blue(0x2E, 0x90, 0xFA);
const QColor navy(0x0B, 0x25, 0x40);
const QColor amber(0xF5, 0x9E, 0x0B);
const QColor slate(0x64, 0x74, 0x8B);

} // namespace

class TestAdminConfig : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Gives each entity all of its known codes plus the code just below and the code just above
    // them, so both ends of the lookup are covered. An unknown code must give "Statut" with the
    // number, the help icon and slate.
    void optionFor_data()
    {
        QTest::addColumn<int>("entity");
        QTest::addColumn<qint64>("statut");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<QColor>("color");
        // A row's values must have the exact type of their column, and the column is int, so the
        // enum values are turned into ints first.
        const int users = AdminEntity::utilisateurs;
        const int teams = AdminEntity::equipes;
        const int competitions = AdminEntity::competitions;
        const int venues = AdminEntity::terrains;
        // The codes are written as qint64 for the same reason: a bare 0 would be an int and not
        // fit the column. The plain literals are stored as QString, read as UTF-8, so accented
        // labels survive.
        QTest::newRow("user 0") << users << qint64(0) << "Suspendu"
                                << "lock_outline" << red;
        QTest::newRow("user 1") << users << qint64(1) << "Actif"
                                << "how_to_reg_outlined" << green;
        QTest::newRow("user 2") << users << qint64(2) << "Spécial"
                                << "star_outline" << blue;
        QTest::newRow("user 3") << users << qint64(3) << "Gestionnaire"
                                << "manage_accounts_outlined" << blue;
        QTest::newRow("user 4") << users << qint64(4) << "Super gestionnaire"
                                << "admin_panel_settings_outlined" << blue;
        QTest::newRow("user 5") << users << qint64(5) << "Modérateur"
                                << "supervisor_account_outlined" << deepGreen;
        QTest::newRow("user 6") << users << qint64(6) << "Administrateur"
                                << "shield_outlined" << navy;
        // This known code shares slate with the fallback, so only its label and icon tell the two
        // apart.
        QTest::newRow("user 7") << users << qint64(7) << "Super administrateur"
                                << "workspace_premium_outlined" << slate;
        QTest::newRow("user -1") << users << qint64(-1) << "Statut -1"
                                 << "help_outline" << slate;
        QTest::newRow("user 8") << users << qint64(8) << "Statut 8"
                                << "help_outline" << slate;
        QTest::newRow("team 0") << teams << qint64(0) << "Inactif"
                                << "person_off_outlined" << amber;
        QTest::newRow("team 1") << teams << qint64(1) << "Actif"
                                << "how_to_reg_outlined" << green;
        QTest::newRow("team 2") << teams << qint64(2) << "Disqualifié"
                                << "cancel_outlined" << red;
        QTest::newRow("team 3") << teams << qint64(3) << "Retiré"
                                << "person_remove_outlined" << navy;
        QTest::newRow("team -1") << teams << qint64(-1) << "Statut -1"
                                 << "help_outline" << slate;
        QTest::newRow("team 4") << teams << qint64(4) << "Statut 4"
                                << "help_outline" << slate;
        // Code 7 is known for users but not for teams, which shows that the lookup stays within
        // the table of the entity asked for.
        QTest::newRow("team 7, a user code") << teams << qint64(7) << "Statut 7"
                                             << "help_outline" << slate;
        QTest::newRow("competition 0") << competitions << qint64(0) << "Planifié"
                                       << "event_available_outlined" << deepGreen;
        QTest::newRow("competition 1") << competitions << qint64(1) << "En cours"
                                       << "play_circle_outline" << blue;
        QTest::newRow("competition 2") << competitions << qint64(2) << "Annulé"
                                       << "cancel_outlined" << red;
        QTest::newRow("competition 3") << competitions << qint64(3) << "Terminé"
                                       << "check_circle_outline" << green;
        QTest::newRow("competition -1") << competitions << qint64(-1) << "Statut -1"
                                        << "help_outline" << slate;
        QTest::newRow("competition 4") << competitions << qint64(4) << "Statut 4"
                                       << "help_outline" << slate;
        QTest::newRow("venue 0") << venues << qint64(0) << "Fermé"
                                 << "block_outlined" << navy;
        QTest::newRow("venue 1") << venues << qint64(1) << "Disponible"
                                 << "check_circle_outline" << green;
        QTest::newRow("venue 2") << venues << qint64(2) << "Occupé"
                                 << "do_not_disturb_on_outlined" << red;
        QTest::newRow("venue 3") << venues << qint64(3) << "En rénovation"
                                 << "construction_outlined" << blue;
        QTest::newRow("venue -1") << venues << qint64(-1) << "Statut -1"
                                  << "help_outline" << slate;
        QTest::newRow("venue 4") << venues << qint64(4) << "Statut 4"
                                 << "help_outline" << slate;
    }

    void optionFor()
    {
        QFETCH(int, entity);
        QFETCH(qint64, statut);
        QFETCH(QString, label);
        QFETCH(QString, icon);
        QFETCH(QColor, color);
        // The option carries the code that was asked for, even an unknown one: asking for -1 gives
        // an option whose statut is -1.
        const StatusOption option = AdminStatus::optionFor(AdminEntity::Value(entity), statut);
        QCOMPARE(option.statut, statut);
        QCOMPARE(option.label, label);
        QCOMPARE(option.icon, icon);
        QCOMPARE(option.color, color);
        // States the rule of opaque colours by itself, so it still holds if a row's expected
        // colour is ever changed to a translucent one.
        QCOMPARE(option.color.alpha(), 255);
    }

    // An option's place in its table must equal its code, so that a code can serve as an index.
    // Inserting an option in the middle of a table would shift those after it and fail here.
    void tablesAreInCodeOrder()
    {
        // Indexed by the entity's numeric value: 8 for the users' codes 0 to 7, then 4 each for
        // teams, competitions and venues. An added entity needs its size here, as at() must not be
        // given an index past the end.
        const QList<int> sizes{8, 4, 4, 4};
        for (const AdminEntity entity : AdminEntity::values()) {
            const QList<StatusOption> &options = AdminStatus::options(entity);
            QCOMPARE(options.size(), sizes.at(entity.value()));
            for (qsizetype code = 0; code < options.size(); ++code)
                QCOMPARE(options.at(code).statut, qint64(code));
        }
    }

    // The user table and userStatusLabel must give the same wording, whichever of the two is
    // edited. The range includes -1 and 8, so the wording for unknown codes has to agree as well.
    void userLabelsAreTheAccountLabels()
    {
        for (qint64 code = -1; code <= 8; ++code)
            QCOMPARE(AdminStatus::optionFor(AdminEntity::utilisateurs, code).label, userStatusLabel(code));
    }

    void tabledOptionsAreSharedAndFallbacksMadeAfresh()
    {
        // The tabled option is the table's own constant.
        QCOMPARE(&AdminStatus::options(AdminEntity::equipes).at(1), &AdminStatus::options(AdminEntity::equipes).at(1));
        // Code 9 lies past the team codes 0 to 3, so its label is made from the number. Changing
        // the first result must not show in a second request, nor in the label of a tabled code.
        StatusOption first = AdminStatus::optionFor(AdminEntity::equipes, 9);
        first.label = QStringLiteral("changed");
        const StatusOption second = AdminStatus::optionFor(AdminEntity::equipes, 9);
        QCOMPARE(second.label, QStringLiteral("Statut 9"));
        QCOMPARE(AdminStatus::optionFor(AdminEntity::equipes, 1).label, QStringLiteral("Actif"));
    }

    // The text form is the type's name, a dot and the entity's key.
    void textForm_data()
    {
        QTest::addColumn<int>("entity");
        QTest::addColumn<QString>("text");
        QTest::newRow("utilisateurs") << int(AdminEntity::utilisateurs) << "AdminEntity.utilisateurs";
        QTest::newRow("equipes") << int(AdminEntity::equipes) << "AdminEntity.equipes";
        QTest::newRow("competitions") << int(AdminEntity::competitions) << "AdminEntity.competitions";
        QTest::newRow("terrains") << int(AdminEntity::terrains) << "AdminEntity.terrains";
    }

    void textForm()
    {
        QFETCH(int, entity);
        QFETCH(QString, text);
        QCOMPARE(AdminEntity(AdminEntity::Value(entity)).toString(), text);
    }

    void planImage_data()
    {
        QTest::addColumn<qint64>("id");
        QTest::addColumn<QString>("path");
        QTest::newRow("7") << qint64(7) << "/plans/7/image";
        QTest::newRow("12") << qint64(12) << "/plans/12/image";
        // This is 2^53 + 1, the first whole number a double cannot hold. An id passed through a
        // double on its way into the path would end in 992 instead of 993.
        QTest::newRow("large") << qint64(9007199254740993) << "/plans/9007199254740993/image";
    }

    void planImage()
    {
        QFETCH(qint64, id);
        QFETCH(QString, path);
        // The expected path starts with a slash and holds no host, and the id appears in plain
        // decimal digits without group separators.
        QCOMPARE(AdminEndpoints::planImage(id), path);
    }
};

// The test class is declared in a source file, so its moc output is included below, after the full
// declaration.
KELZA_TEST_GUILESS_MAIN(TestAdminConfig)
#include "tst_admin_config.moc"
