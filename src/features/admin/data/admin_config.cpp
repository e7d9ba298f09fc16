/*
 * Holds the table that gives each status code of an administration entity its label, icon and
 * colour. The same code means different things per entity: 2 is "Disqualifié" for a team, "Annulé"
 * for a competition and "Occupé" for a venue, so a lookup needs both the entity and the code.
 * options selects the entity's list, and optionFor searches that list and makes up an entry for a
 * code it lacks.
 */
#include "features/admin/data/admin_config.h"

#include "features/auth/data/models/app_user.h"

#include <QList>

namespace kelza {

namespace {

constexpr QColor statusRed{0xE5, 0x3E, 0x4D};
constexpr QColor statusGreen{0x22, 0xA5, 0x59};
constexpr QColor statusDeepGreen{0x16, 0xA3, 0x4A};
constexpr QColor statusBlue{0x2E, 0x90, 0xFA};
constexpr QColor statusNavy{0x0B, 0x25, 0x40};
constexpr QColor statusAmber{0xF5, 0x9E, 0x0B};
// Also serves as the colour of codes that have no entry in the tables.
constexpr QColor statusSlate{0x64, 0x74, 0x8B};

// The account codes take their labels from the account's own status labels.
StatusOption accountOption(qint64 statut, const char *icon, QColor color)
{
    return StatusOption{statut, userStatusLabel(statut), QString::fromLatin1(icon), color};
}

const QList<StatusOption> &userOptions()
{
    // The list is built on the first call, not at program start, and then shared by later calls.
    // C++ guarantees that this happens once even with several threads.
    static const QList<StatusOption> options{
        accountOption(0, "lock_outline", statusRed),
        accountOption(1, "how_to_reg_outlined", statusGreen),
        accountOption(2, "star_outline", statusBlue),
        accountOption(3, "manage_accounts_outlined", statusBlue),
        accountOption(4, "admin_panel_settings_outlined", statusBlue),
        accountOption(5, "supervisor_account_outlined", statusDeepGreen),
        accountOption(6, "shield_outlined", statusNavy),
        accountOption(7, "workspace_premium_outlined", statusSlate),
    };
    return options;
}

const QList<StatusOption> &teamOptions()
{
    // Lookups compare the code stored in each entry and not its position, while the order here is
    // the order in which the options are returned.
    static const QList<StatusOption> options{
        {0, QStringLiteral("Inactif"), QStringLiteral("person_off_outlined"), statusAmber},
        {1, QStringLiteral("Actif"), QStringLiteral("how_to_reg_outlined"), statusGreen},
        {2, QStringLiteral("Disqualifié"), QStringLiteral("cancel_outlined"), statusRed},
        {3, QStringLiteral("Retiré"), QStringLiteral("person_remove_outlined"), statusNavy},
    };
    return options;
}

const QList<StatusOption> &competitionOptions()
{
    static const QList<StatusOption> options{
        {0, QStringLiteral("Planifié"), QStringLiteral("event_available_outlined"), statusDeepGreen},
        {1, QStringLiteral("En cours"), QStringLiteral("play_circle_outline"), statusBlue},
        {2, QStringLiteral("Annulé"), QStringLiteral("cancel_outlined"), statusRed},
        {3, QStringLiteral("Terminé"), QStringLiteral("check_circle_outline"), statusGreen},
    };
    return options;
}

const QList<StatusOption> &venueOptions()
{
    static const QList<StatusOption> options{
        {0, QStringLiteral("Fermé"), QStringLiteral("block_outlined"), statusNavy},
        {1, QStringLiteral("Disponible"), QStringLiteral("check_circle_outline"), statusGreen},
        {2, QStringLiteral("Occupé"), QStringLiteral("do_not_disturb_on_outlined"), statusRed},
        {3, QStringLiteral("En rénovation"), QStringLiteral("construction_outlined"), statusBlue},
    };
    return options;
}

} // namespace

// The reference points to a list that lives until the program ends, so callers may keep it, but
// they must copy it before filtering.
const QList<StatusOption> &AdminStatus::options(AdminEntity entity)
{
    // Without a default branch, compilers can warn about an entity that has no case.
    switch (entity.value()) {
    case AdminEntity::utilisateurs:
        return userOptions();
    case AdminEntity::equipes:
        return teamOptions();
    case AdminEntity::competitions:
        return competitionOptions();
    case AdminEntity::terrains:
        return venueOptions();
    }
    // Reaching this point is undefined behaviour, so a new entity needs its own case above; the
    // return after it is not a working fallback.
    Q_UNREACHABLE();
    return userOptions();
}

// Returned by value because the fallback is created during the call and has no lasting storage.
StatusOption AdminStatus::optionFor(AdminEntity entity, qint64 statut)
{
    for (const StatusOption &option : options(entity)) {
        if (option.statut == statut)
            return option;
    }
    // An unknown code still gives something to show: 9 for a team becomes "Statut 9" with a help
    // icon, and the code itself is kept.
    return StatusOption{statut, QStringLiteral("Statut ") + QString::number(statut), QStringLiteral("help_outline"),
                        statusSlate};
}

} // namespace kelza
