#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>

// What the administration tables show: one filter per table. Filters have no value equality on
// purpose: every new filter written into its provider fetches again, even an equal one.
// copyWith goes back to page 1 unless it is given a page.
namespace kelza {

// The arguments of AdminUsersFilter::copyWith: a value given replaces the current one; a clear
// flag empties its field, whatever value is given beside it.
struct AdminUsersFilterChanges
{
    std::optional<QString> search;
    std::optional<QString> genre;
    std::optional<QString> poste;
    std::optional<QString> categorie;
    std::optional<QString> sort;
    std::optional<bool> ascending;
    std::optional<qint64> page;
    bool clearSearch = false;
    bool clearGenre = false;
    bool clearPoste = false;
    bool clearCategorie = false;
};

struct AdminUsersFilter
{
    std::optional<QString> search;
    std::optional<QString> genre;
    std::optional<QString> poste;
    std::optional<QString> categorie;
    // "nom" or "age".
    QString sort = QStringLiteral("nom");
    bool ascending = true;
    qint64 page = 1;

    AdminUsersFilter copyWith(const AdminUsersFilterChanges &changes = {}) const;
    // A search that is not empty, or a gender, post or category; sorting does not count.
    bool hasFilters() const;
};

struct AdminListFilterChanges
{
    std::optional<QString> search;
    std::optional<bool> ascending;
    std::optional<qint64> page;
};

// The teams and venues tables.
struct AdminListFilter
{
    QString search;
    bool ascending = true;
    qint64 page = 1;

    AdminListFilter copyWith(const AdminListFilterChanges &changes = {}) const;
};

struct AdminCompetitionsFilterChanges
{
    std::optional<QString> search;
    std::optional<qint64> statut;
    std::optional<QString> categorie;
    std::optional<QString> genre;
    std::optional<qint64> page;
    bool clearStatut = false;
    bool clearCategorie = false;
    bool clearGenre = false;
};

struct AdminCompetitionsFilter
{
    QString search;
    std::optional<qint64> statut;
    std::optional<QString> categorie;
    std::optional<QString> genre;
    qint64 page = 1;

    AdminCompetitionsFilter copyWith(const AdminCompetitionsFilterChanges &changes = {}) const;
    // A search that is not empty, or a status (0 included), category or gender.
    bool hasFilters() const;
};

} // namespace kelza
