#pragma once

#include "features/home/data/models/nav_model.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

#include <optional>

class QLabel;
class QScrollArea;
class QVBoxLayout;

namespace kelza {

namespace ui {
class TextField;
}

// One line of the command palette: the entry and the name of its group ("Général" for
// the untitled group).
struct PaletteEntry
{
    QString group;
    NavItem item;
};

// Every entry of the groups, in their order.
QList<PaletteEntry> paletteEntries(const QList<NavGroup> &groups);

// The entries whose label or group name, lower-cased, contains the lower-cased query, in
// their order. A plain substring test: no trimming, no word splitting, no accent folding.
QList<PaletteEntry> filterPaletteEntries(const QList<PaletteEntry> &entries, const QString &query);

// A dialog that lists the navigation entries, filters them as the user types and closes
// with the path of the chosen one. Escape or a click outside dismisses it without a path.
// It is a raised panel in the theme's popup colours; placed over a window, it dims the
// window while it is open.
class CommandPalette : public QDialog
{
    Q_OBJECT

public:
    CommandPalette(const QList<NavGroup> &groups, QWidget *parent = nullptr);
    ~CommandPalette() override;

    // The path it closed with; none while open or when dismissed.
    std::optional<QString> chosenPath() const { return m_chosen; }
    QList<PaletteEntry> shownEntries() const { return m_shown; }
    ui::TextField *searchField() const { return m_field; }

    // Places the dialog at the top centre of `window`: 80 below its top edge, 24 of side
    // margin, at most 520 wide and 440 high; the panel's shadow stays inside that box.
    // The window is dimmed until the palette closes.
    void placeOver(QWidget &window);
    // The widget dimming the window; none before placeOver() or once closed.
    QWidget *scrim() const { return m_scrim; }

    // Room kept around the panel for its shadow.
    static constexpr int shadowMargin = 12;

protected:
    void paintEvent(QPaintEvent *event) override;
    void done(int result) override;

private:
    void setQuery(const QString &query);
    void choose(const QString &path);
    void chooseFirst();

    QList<PaletteEntry> m_entries;
    QList<PaletteEntry> m_shown;
    ui::TextField *m_field;
    QWidget *m_rows;
    QVBoxLayout *m_rowsLayout;
    QScrollArea *m_scroll;
    QLabel *m_noResult;
    std::optional<QString> m_chosen;
    QPointer<QWidget> m_scrim;
};

} // namespace kelza
