#pragma once

#include "platform/ui/tokens.h"

#include <QWidget>

class QBoxLayout;
class QScrollArea;

namespace kelza::ui {

// Two panes side by side from a breakpoint of the width the piece gets (not the window's),
// one pane below it: a list and its detail, a month and its day, the two teams of a match.
//
// Wide: the primary pane on the left (`primaryWidth` wide, or sharing the width), an optional
// one-pixel rule, the secondary pane taking the rest (or `secondaryWidth`). Narrow: the
// secondary pane under the primary one (`spacing` apart, in a scroll of its own when
// `stackScrolls`), or the primary pane alone. `wideChanged` tells the owner, which may then
// give other panes (setPanes).
//
//   auto *panes = new ui::TwoPanes(contacts, chat, {.primaryWidth = 360, .divider = true,
//                                                   .narrow = ui::TwoPanes::Narrow::PrimaryOnly});
class TwoPanes : public QWidget
{
    Q_OBJECT

public:
    enum class Narrow { Stacked, PrimaryOnly };

    struct Options
    {
        // Wide from this width of the piece.
        int from = AppBreakpoints::twoPanes;
        // A fixed width for a pane; 0 lets it share the width (equally when both do).
        int primaryWidth = 0;
        int secondaryWidth = 0;
        bool divider = false;
        // Between the panes, side by side or stacked.
        int spacing = 0;
        Narrow narrow = Narrow::Stacked;
        bool stackScrolls = false;
    };

    // Takes ownership of the panes; either may be null.
    TwoPanes(QWidget *primary, QWidget *secondary, Options options, QWidget *parent = nullptr);

    // Whether a piece `width` wide shows both panes side by side.
    static bool wideAt(int width, int from = AppBreakpoints::twoPanes) { return width >= from; }

    bool isWide() const { return m_wide; }
    QWidget *primary() const { return m_primary; }
    QWidget *secondary() const { return m_secondary; }
    // Replaces the panes, deleting the former ones.
    void setPanes(QWidget *primary, QWidget *secondary);

    bool hasHeightForWidth() const override;
    int heightForWidth(int width) const override;

Q_SIGNALS:
    void wideChanged(bool wide);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    void arrange();

    Options m_options;
    QWidget *m_primary = nullptr;
    QWidget *m_secondary = nullptr;
    QWidget *m_host;
    QBoxLayout *m_row;
    QWidget *m_divider;
    QScrollArea *m_scroll = nullptr;
    QBoxLayout *m_outer;
    bool m_wide = false;
};

} // namespace kelza::ui
