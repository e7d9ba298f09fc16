#include "platform/ui/list_template.h"

#include "shared/widgets/empty_state.h"
#include "shared/widgets/error_state.h"
#include "shared/widgets/skeleton_list.h"

#include <QAction>
#include <QVBoxLayout>

namespace kelza::ui {

namespace {

constexpr int kSkeletonRows = 6;
constexpr int kSkeletonHeight = 72;

} // namespace

ListTemplate::ListTemplate(QWidget *parent)
    : QWidget(parent)
    , m_view(new AsyncView)
    , m_refreshAction(new QAction(QStringLiteral("Actualiser"), this))
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_view);
    m_view->setPlaceholder(new SkeletonList(kSkeletonRows, kSkeletonHeight));
    m_view->setErrorFactory(
        [this](std::exception_ptr error) -> QWidget * { return new ErrorState(error, [this] { refresh(); }); });
    m_refreshAction->setShortcut(QKeySequence(Qt::Key_F5));
    m_refreshAction->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    m_refreshAction->setIconText(QStringLiteral("refresh"));
    addAction(m_refreshAction);
    connect(m_refreshAction, &QAction::triggered, this, &ListTemplate::refresh);
}

void ListTemplate::setSkeleton(int count, int itemHeight)
{
    m_view->setPlaceholder(new SkeletonList(count, itemHeight));
}

void ListTemplate::setDataView(QWidget *view)
{
    m_view->setDataView(view);
}

void ListTemplate::setEmptyState(const QString &icon, const QString &title, const std::optional<QString> &message)
{
    m_view->setEmptyView(new EmptyState(icon, title, message));
}

void ListTemplate::setRefresh(std::function<void()> refresh)
{
    m_refresh = std::move(refresh);
}

void ListTemplate::refresh()
{
    if (m_refresh)
        m_refresh();
}

} // namespace kelza::ui
