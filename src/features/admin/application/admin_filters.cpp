/*
 * Builds the next filter of an administration table from the current one and a set of changes,
 * leaving the current one untouched. Optional fields pass through changedField, which needs a
 * separate clear flag because an absent change already means "keep". Fields that always hold a
 * value fall back to the current one, except the page.
 */
#include "features/admin/application/admin_filters.h"

namespace kelza {

namespace {

// The field after a change: none when cleared, else the given value or the current one.
template<typename T>
std::optional<T> changedField(const std::optional<T> &current, const std::optional<T> &given, bool clear)
{
    if (clear)
        return std::nullopt;
    return given ? given : current;
}

} // namespace

AdminUsersFilter AdminUsersFilter::copyWith(const AdminUsersFilterChanges &changes) const
{
    AdminUsersFilter next;
    next.search = changedField(search, changes.search, changes.clearSearch);
    next.genre = changedField(genre, changes.genre, changes.clearGenre);
    next.poste = changedField(poste, changes.poste, changes.clearPoste);
    next.categorie = changedField(categorie, changes.categorie, changes.clearCategorie);
    next.sort = changes.sort.value_or(sort);
    next.ascending = changes.ascending.value_or(ascending);
    // The fallback is 1 and not the current page, since page 5 of the old results may not exist in
    // the new ones.
    next.page = changes.page.value_or(1);
    return next;
}

bool AdminUsersFilter::hasFilters() const
{
    // A search that is present but empty does not count, whereas the other three count as soon as
    // they are present.
    return (search && !search->isEmpty()) || genre || poste || categorie;
}

AdminListFilter AdminListFilter::copyWith(const AdminListFilterChanges &changes) const
{
    AdminListFilter next;
    // There is no clear flag here: giving an empty string is what empties the search.
    next.search = changes.search.value_or(search);
    next.ascending = changes.ascending.value_or(ascending);
    next.page = changes.page.value_or(1);
    return next;
}

AdminCompetitionsFilter AdminCompetitionsFilter::copyWith(const AdminCompetitionsFilterChanges &changes) const
{
    AdminCompetitionsFilter next;
    next.search = changes.search.value_or(search);
    next.statut = changedField(statut, changes.statut, changes.clearStatut);
    next.categorie = changedField(categorie, changes.categorie, changes.clearCategorie);
    next.genre = changedField(genre, changes.genre, changes.clearGenre);
    next.page = changes.page.value_or(1);
    return next;
}

bool AdminCompetitionsFilter::hasFilters() const
{
    return !search.isEmpty() || statut || categorie || genre;
}

} // namespace kelza
