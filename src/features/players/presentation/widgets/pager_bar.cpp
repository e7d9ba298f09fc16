/*
 * Builds a row of page buttons once, for the page and page count given to the constructor. A click
 * changes nothing in the bar: it passes the wanted number to the callback, and the owner shows a
 * new bar for the new page. window() chooses which numbers get a chip.
 */
#include "features/players/presentation/widgets/pager_bar.h"

#include "platform/ui/button.h"
#include "platform/ui/chip.h"

#include <QHBoxLayout>

namespace kelza {

namespace {

constexpr int kSpacing = 6;
constexpr int kMargin = 16;
constexpr qint64 kWindowSize = 5;

} // namespace

PagerBar::PagerBar(qint64 page, qint64 lastPage, std::function<void(qint64)> onPage, QWidget *parent)
    : QWidget(parent)
{
    // With one page or none, the bar has no layout, chips() is empty and both arrow getters return
    // null.
    if (lastPage <= 1) {
        setFixedHeight(0);
        hide();
        return;
    }
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(0, kMargin, 0, kMargin);
    row->setSpacing(kSpacing);
    row->addStretch();
    m_previous = ui::Button::icon(QStringLiteral("chevron_left"), QStringLiteral("Page précédente"), this);
    m_previous->setEnabled(page >= 2);
    connect(m_previous, &QPushButton::clicked, this, [onPage, page] { onPage(page - 1); });
    row->addWidget(m_previous);
    for (const qint64 number : window(page, lastPage)) {
        auto *chip = new ui::Chip(QString::number(number), ui::Chip::Variant::Choice, this);
        chip->setChecked(number == page);
        connect(chip, &QPushButton::clicked, this, [chip, onPage, number, page] {
            // Puts the chip back to the state of the page still shown, whatever the click did to
            // it. This comes before onPage, as the owner may replace the bar in that call.
            chip->setChecked(number == page);
            onPage(number);
        });
        m_chips.append(chip);
        row->addWidget(chip);
    }
    m_next = ui::Button::icon(QStringLiteral("chevron_right"), QStringLiteral("Page suivante"), this);
    m_next->setEnabled(page < lastPage);
    connect(m_next, &QPushButton::clicked, this, [onPage, page] { onPage(page + 1); });
    row->addWidget(m_next);
    row->addStretch();
}

QList<qint64> PagerBar::window(qint64 page, qint64 lastPage)
{
    QList<qint64> pages;
    if (lastPage <= 1)
        return pages;
    // Page 1 of 20 gives 1 to 5 and page 7 gives 5 to 9. The window is not moved back at the end:
    // page 20 gives only 18, 19 and 20.
    const qint64 start = qBound(qint64(1), page - 2, lastPage);
    const qint64 end = qBound(qint64(1), start + kWindowSize - 1, lastPage);
    for (qint64 number = start; number <= end; ++number)
        pages.append(number);
    return pages;
}

} // namespace kelza
