#include "features/admin/presentation/widgets/pagination_bar.h"

namespace kelza {

PaginationBar::PaginationBar(std::function<void(qint64 page)> onPage, QWidget *parent)
    : ui::PageBar(parent)
{
    applyRules(this);
    if (onPage)
        connect(this, &ui::PageBar::pageChosen, this, std::move(onPage));
    setPage(1, 1, 0, 0);
}

void PaginationBar::setPage(qint64 page, qint64 lastPage, qint64 total, qint64 perPage)
{
    setPages(page, lastPage);
    setRange(total, perPage);
}

void PaginationBar::applyRules(ui::PageBar *bar)
{
    bar->setWindow(ui::PageBar::Window::Ends);
    bar->setSpread(true);
    bar->setBoxed(true);
}

} // namespace kelza
