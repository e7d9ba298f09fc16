#pragma once

#include <QList>
#include <QWidget>

class QLabel;
class QLayout;

namespace kelza::ui {

class Button;
class Chip;

// The page selector under a paged list or table: a previous arrow, the page buttons of a window
// around the current page and a next arrow; optionally the range of rows shown ("16–30 sur 40")
// and a line under it ("Page 3 sur 5"). A click reports the chosen page (pageChosen); the owner
// shows that page and calls setPages again. The buttons are centred beside the range, or, on a
// spread bar, at the right end with the range at the left end, under it when short of room.
class PageBar : public QWidget
{
    Q_OBJECT

public:
    enum class Window {
        // Up to five pages from the current page minus two; the window is not shifted at the end.
        Around,
        // The first and last pages and two on each side of the current one, gaps shown as "…".
        Ends,
    };
    // A gap in a window of the Ends kind.
    static constexpr qint64 kGap = 0;

    explicit PageBar(QWidget *parent = nullptr);

    void setWindow(Window window);
    // Shows `page` of `lastPage` (pages count from 1). With one page or none the buttons are hidden.
    void setPages(qint64 page, qint64 lastPage);
    // Shows the range of rows of the page among `total` rows of `perPage` each (0: no range).
    void setRange(qint64 total, qint64 perPage);
    // Whether the "Page X sur Y" line shows, also with a single page.
    void setShowsPageLine(bool shows);
    // Whether the range and the buttons go to both ends of the bar, the buttons under the
    // range when both do not fit on one line.
    void setSpread(bool spread);
    // Whether the page buttons and the arrows are square boxes with a thin border (the current
    // page filled with the accent), or the theme's chips and icon buttons (the default).
    void setBoxed(bool boxed);
    bool isBoxed() const { return m_boxed; }

    static QList<qint64> window(Window window, qint64 page, qint64 lastPage);

    qint64 page() const { return m_page; }
    qint64 lastPage() const { return m_lastPage; }
    QList<Chip *> pageButtons() const;
    Button *previousButton() const { return m_previous; }
    Button *nextButton() const { return m_next; }
    QString rangeText() const;
    QString pageLine() const;

Q_SIGNALS:
    void pageChosen(qint64 page);

private:
    void rebuild();

    Window m_window = Window::Around;
    qint64 m_page = 1;
    qint64 m_lastPage = 1;
    qint64 m_total = 0;
    qint64 m_perPage = 0;
    bool m_showsPageLine = false;
    bool m_spread = false;
    bool m_boxed = false;
    QWidget *m_buttons;
    QLayout *m_row;
    Button *m_previous;
    Button *m_next;
    QList<QWidget *> m_pageButtons;
    QList<QWidget *> m_gaps;
    QLabel *m_range;
    QLabel *m_pageLine;
};

} // namespace kelza::ui
