#include "platform/ui/async_view.h"

#include "platform/ui/empty_state.h"
#include "platform/ui/error_state.h"
#include "platform/ui/skeleton_list.h"

#include <QStackedLayout>

namespace kelza::ui {

AsyncView::AsyncView(QWidget *parent)
    : QWidget(parent)
    , m_stack(new QStackedLayout(this))
{
    m_stack->setContentsMargins(0, 0, 0, 0);
}

void AsyncView::replace(QWidget *&slot, QWidget *widget)
{
    const bool wasCurrent = slot && m_stack->currentWidget() == slot;
    if (slot) {
        m_stack->removeWidget(slot);
        slot->deleteLater();
    }
    slot = widget;
    if (slot) {
        m_stack->addWidget(slot);
        if (wasCurrent)
            m_stack->setCurrentWidget(slot);
    }
}

void AsyncView::setPlaceholder(QWidget *placeholder)
{
    replace(m_placeholder, placeholder);
}

void AsyncView::setErrorFactory(ErrorFactory factory)
{
    m_errorFactory = std::move(factory);
}

void AsyncView::setDataView(QWidget *data)
{
    replace(m_data, data);
}

void AsyncView::setEmptyView(QWidget *empty)
{
    replace(m_empty, empty);
}

void AsyncView::setStandardStates(int count, int height, std::function<void()> retry)
{
    setStandardStates(new SkeletonList(count, height), std::move(retry));
}

void AsyncView::setStandardStates(QWidget *placeholder, std::function<void()> retry)
{
    setPlaceholder(placeholder);
    setErrorFactory(
        [retry = std::move(retry)](std::exception_ptr error) { return new ErrorState(std::move(error), retry); });
}

QWidget *AsyncView::setEmptyState(const QString &icon, const QString &title, const std::optional<QString> &message,
                                  QWidget *action)
{
    auto *panel = new EmptyState(icon, title, message, action);
    setEmptyView(panel);
    return panel;
}

QWidget *AsyncView::currentView() const
{
    return m_stack->currentWidget();
}

void AsyncView::showView(Face face, QWidget *view)
{
    m_face = face;
    if (view)
        m_stack->setCurrentWidget(view);
    for (QWidget *w : {m_placeholder, m_error, m_data, m_empty}) {
        if (w && w != view)
            w->hide();
    }
}

void AsyncView::showLoading()
{
    showView(Face::Loading, m_placeholder);
}

void AsyncView::showError(std::exception_ptr error)
{
    replace(m_error, m_errorFactory ? m_errorFactory(std::move(error)) : nullptr);
    showView(Face::Error, m_error);
}

void AsyncView::showData()
{
    showView(Face::Data, m_data);
}

void AsyncView::showEmpty()
{
    // Without an empty view, the (empty) data view stands in.
    showView(Face::Empty, m_empty ? m_empty : m_data);
}

} // namespace kelza::ui
