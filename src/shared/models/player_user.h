#pragma once

#include "shared/models/player_position.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

namespace kelza {

// A user as a person and a player, with the teams they belong to. Also the member
// record of the teams feature. Read leniently; never written back.
struct PlayerUser
{
    qint64 id = 0;
    std::optional<QString> nom;
    std::optional<QString> prenoms;
    std::optional<QString> email;
    std::optional<QString> telephone;
    std::optional<QString> avatar;
    std::optional<QString> dateDeNaissance;
    std::optional<QString> genre;
    std::optional<QString> profession;
    std::optional<QString> adresse;
    std::optional<QString> biographie;
    std::optional<QString> citation;
    std::optional<QString> pays;
    std::optional<QString> ville;
    std::optional<QString> facebook;
    std::optional<QString> instagram;
    std::optional<QString> twitter;
    std::optional<QString> linkedin;
    // "date_inscription", else "created_at".
    std::optional<QString> memberSince;
    QList<PlayerPosition> positions;

    // A "positions" value that is not a list reads as no positions; a list element
    // that is not an object throws json::JsonTypeError.
    static PlayerUser fromJson(const boost::json::object &json);

    // nom then prenoms (the reverse of person references in other records), else the
    // e-mail, else "Utilisateur".
    QString fullName() const;

    // Whole years from dateDeNaissance to `today`; none without a readable date.
    std::optional<int> age(QDate today = QDate::currentDate()) const;

    // The first active membership, else the first one, else none.
    std::optional<PlayerPosition> mainPosition() const;

    // Whether any social link is given.
    bool hasSocials() const;

    bool operator==(const PlayerUser &) const = default;
};

// The age in whole years of someone born on `dateText` (an ISO-8601 date or date-time;
// one with "Z" or an offset counts by its universal date), on `today`. None for no
// text, an unreadable text or a birth date after `today`.
std::optional<int> ageFromBirthDate(const std::optional<QString> &dateText, QDate today = QDate::currentDate());

} // namespace kelza
