#pragma once

#include <QList>
#include <QWidget>

#include <functional>

namespace kelza {

namespace ui {
class Button;
class Chip;
} // namespace ui

// The page selector of a paged list: a previous arrow, up to five page chips around the
// current page and a next arrow. Nothing (no space) with a single page. `onPage` gets the
// chosen page; the caller shows the list again with it.
class PagerBar : public QWidget
{
    Q_OBJECT

public:
    PagerBar(qint64 page, qint64 lastPage, std::function<void(qint64)> onPage, QWidget *parent = nullptr);

    // The pages offered: from the current page minus two (at least 1) over at most five pages.
    static QList<qint64> window(qint64 page, qint64 lastPage);

    QList<ui::Chip *> chips() const { return m_chips; }
    ui::Button *previousButton() const { return m_previous; }
    ui::Button *nextButton() const { return m_next; }

private:
    QList<ui::Chip *> m_chips;
    ui::Button *m_previous = nullptr;
    ui::Button *m_next = nullptr;
};

} // namespace kelza
