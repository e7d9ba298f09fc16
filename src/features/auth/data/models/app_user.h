#pragma once

#include <QString>
#include <QtGlobal>

#include <boost/json/fwd.hpp>

#include <optional>

namespace kelza {

// The account of the person who is signed in.
//
// fromJson is strict: a missing or null "id", "email" or "telephone", or any
// value of the wrong JSON kind ("is_admin": 1, an id sent as text), throws
// json::JsonTypeError. Numbers are truncated toward zero.
struct AppUser
{
    qint64 id = 0;
    std::optional<QString> nom;
    std::optional<QString> prenoms;
    QString email;
    QString telephone;
    std::optional<QString> avatar;
    std::optional<QString> genre;
    std::optional<QString> profession;
    std::optional<QString> adresse;
    std::optional<QString> biographie;
    std::optional<QString> dateDeNaissance;
    std::optional<QString> citation;
    std::optional<QString> pays;
    std::optional<QString> ville;
    std::optional<QString> facebook;
    std::optional<QString> instagram;
    std::optional<QString> twitter;
    std::optional<QString> linkedin;
    qint64 statut = 1;
    bool isBlocked = false;
    bool isAdmin = false;

    static AppUser fromJson(const boost::json::object &json);
    // Every key, in a fixed order; absent values are written as null.
    boost::json::object toJson() const;

    // prenoms then nom, each left out when absent or empty, joined by one blank.
    QString fullName() const;

    // Statut 3 and above, or an administrator.
    bool isManager() const;
};

// The administration's label for an account statut ("Actif", "Gestionnaire"…).
QString userStatusLabel(qint64 statut);

} // namespace kelza
