#pragma once

#include "platform/ui/page_bar.h"

#include <functional>

// The page bar under an administration list: the kit's page bar with the administration's
// rules. Nothing at all while `total` is 0; otherwise the range ("16–30 sur 40", the last
// index never above `total`) and the buttons: previous, the window {1, last page, page ± 2}
// with "…" on the gaps, next, at the right end (under the range when short of room). The
// current page's button reports too; the arrows are disabled at the ends (a page beyond the
// last disables only "next").
//
//   auto *bar = new PaginationBar([this](qint64 page) { goToPage(page); });
//   bar->setPage(page.currentPage, page.lastPage, page.total, page.perPage);
// AdminListPage shows one under its records by itself.
namespace kelza {

class PaginationBar : public ui::PageBar
{
    Q_OBJECT

public:
    explicit PaginationBar(std::function<void(qint64 page)> onPage = {}, QWidget *parent = nullptr);

    void setPage(qint64 page, qint64 lastPage, qint64 total, qint64 perPage);

    // Gives a kit page bar (a list's own) the administration's rules.
    static void applyRules(ui::PageBar *bar);
};

} // namespace kelza
