#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

namespace kelza {

// The one record the status editor shows, whatever its kind.
struct AdminManageTarget
{
    // The requested id, not read from the answer.
    qint64 id = 0;
    QString title;
    // The e-mail, the place, or the category and gender.
    std::optional<QString> subtitle;
    // Media path or address of the avatar, logo or photo.
    std::optional<QString> image;
    qint64 statut = 1;
    // Users only: the account is blocked.
    bool isBlocked = false;
    // Users only: the user is a site administrator.
    bool isAdmin = false;

    bool operator==(const AdminManageTarget &) const = default;
};

} // namespace kelza
