#pragma once

#include "features/admin/data/models/admin_models.h"
#include "platform/providers/async_value.h"

// What an administration list shows for the state of its list provider, in this order of
// precedence: the first load (loading without a page), the failure without a page, the empty
// panel (no page, or a page without rows), else the page. A failure or a new load while an
// earlier page is carried keeps that page on screen.
namespace kelza {

enum class AdminListState { loading, failed, empty, page };

// The page `value` carries: its own, or the earlier one a failure or a new load keeps; null
// without one.
template<typename T>
const PagedResult<T> *carriedPage(const AsyncValue<PagedResult<T>> &value)
{
    return value.hasValue() ? &value.value() : value.previousValue();
}

template<typename T>
AdminListState adminListState(const AsyncValue<PagedResult<T>> &value)
{
    const PagedResult<T> *page = carriedPage(value);
    if (value.isLoading() && !page)
        return AdminListState::loading;
    if (value.hasError() && !page)
        return AdminListState::failed;
    if (!page || page->data.isEmpty())
        return AdminListState::empty;
    return AdminListState::page;
}

} // namespace kelza
