#pragma once

#include "features/admin/data/models/admin_entity.h"

#include <QColor>
#include <QString>
#include <QtGlobal>

namespace kelza {

// How the administration pages show one status code of one kind of record.
struct StatusOption
{
    // The code as the server stores it in the record's "statut".
    qint64 statut = 0;
    QString label;
    // The name of a Material Icons glyph ("lock_outline"; "shield_outlined" draws the outline
    // of the filled glyph).
    QString icon;
    QColor color;

    bool operator==(const StatusOption &) const = default;
};

// The status codes of the four kinds of record an administrator supervises.
class AdminStatus
{
public:
    AdminStatus() = delete;

    // The tabled option of the code for the entity; for a code outside its table, a new
    // option labelled "Statut " and the code, with the help icon in slate grey.
    static StatusOption optionFor(AdminEntity entity, qint64 statut);

    // The tabled options of the entity, in ascending code order.
    static const QList<StatusOption> &options(AdminEntity entity);
};

} // namespace kelza
