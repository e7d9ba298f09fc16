#pragma once

#include <QList>
#include <QPointer>
#include <QWidget>

class QVBoxLayout;

namespace kelza::ui {

// The views of a page's tabs, one shown at a time: the selected one. A view may be set or
// replaced at any time (the one it replaces is hidden and deleted later, as the press that
// led here may come from it); a tab without a view shows nothing.
class TabViews : public QWidget
{
    Q_OBJECT

public:
    explicit TabViews(int count, int selected = 0, QWidget *parent = nullptr);

    int count() const { return int(m_views.size()); }
    // Takes ownership of `view`.
    void setView(int index, QWidget *view);
    QWidget *view(int index) const;

    // Ignores an index out of range.
    void select(int index);
    int selected() const { return m_selected; }
    // The selected tab's view, or null.
    QWidget *current() const { return view(m_selected); }

private:
    void showSelected();

    QVBoxLayout *m_layout;
    QList<QPointer<QWidget>> m_views;
    int m_selected;
};

} // namespace kelza::ui
