/*
 * Maps each kind of supervised record to its key, its French label and its printed name. The key
 * is the base of the other lookups: fromKey compares against it and toString appends it.
 */
#include "features/admin/data/models/admin_entity.h"

namespace kelza {

const std::array<AdminEntity, 4> &AdminEntity::values()
{
    static const std::array<AdminEntity, 4> all{utilisateurs, equipes, competitions, terrains};
    return all;
}

std::optional<AdminEntity> AdminEntity::fromKey(QStringView key)
{
    // Goes through values(), so a kind left out of that array could not be found by its key.
    for (const AdminEntity entity : values()) {
        if (entity.key() == key)
            return entity;
    }
    return std::nullopt;
}

QString AdminEntity::key() const
{
    switch (m_value) {
    case utilisateurs:
        return QStringLiteral("utilisateurs");
    case equipes:
        return QStringLiteral("equipes");
    case competitions:
        return QStringLiteral("competitions");
    case terrains:
        return QStringLiteral("terrains");
    }
    // Reached only if m_value holds none of the four values.
    Q_UNREACHABLE();
    return {};
}

QString AdminEntity::label() const
{
    switch (m_value) {
    case utilisateurs:
        return QStringLiteral("Utilisateur");
    case equipes:
        return QStringLiteral("Équipe");
    case competitions:
        return QStringLiteral("Compétition");
    case terrains:
        return QStringLiteral("Terrain");
    }
    Q_UNREACHABLE();
    return {};
}

QString AdminEntity::toString() const
{
    return QStringLiteral("AdminEntity.") + key();
}

} // namespace kelza
