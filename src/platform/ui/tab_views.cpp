#include "platform/ui/tab_views.h"

#include <QVBoxLayout>

namespace kelza::ui {

TabViews::TabViews(int count, int selected, QWidget *parent)
    : QWidget(parent)
    , m_layout(new QVBoxLayout(this))
    , m_selected(selected)
{
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    m_views.resize(count);
}

void TabViews::setView(int index, QWidget *view)
{
    if (index < 0 || index >= count())
        return;
    if (QWidget *old = m_views.at(index)) {
        m_layout->removeWidget(old);
        old->hide();
        old->deleteLater();
    }
    m_views[index] = view;
    // Only the selected view shows, so the order of the layout's widgets does not matter.
    if (view)
        m_layout->addWidget(view);
    showSelected();
}

QWidget *TabViews::view(int index) const
{
    return index >= 0 && index < count() ? m_views.at(index).data() : nullptr;
}

void TabViews::select(int index)
{
    if (index < 0 || index >= count())
        return;
    m_selected = index;
    showSelected();
}

void TabViews::showSelected()
{
    for (int index = 0; index < count(); ++index) {
        if (QWidget *view = m_views.at(index))
            view->setVisible(index == m_selected);
    }
}

} // namespace kelza::ui
