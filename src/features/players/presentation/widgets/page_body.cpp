/*
 * Builds a scrolling page whose column fills the viewport up to a maximum width and stays centred
 * beyond that.
 */
#include "features/players/presentation/widgets/page_body.h"

#include "platform/ui/refresh_action.h"

#include <QHBoxLayout>
#include <QVBoxLayout>

namespace kelza {

PageBody::PageBody(const QList<QWidget *> &children, std::function<void()> onRefresh, int maxWidth, QWidget *parent)
    : QScrollArea(parent)
{
    setFrameShape(QFrame::NoFrame);
    // Makes the page follow the viewport's width; the column can only stretch and centre because
    // of it.
    setWidgetResizable(true);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    auto *page = new QWidget;
    page->setObjectName(QStringLiteral("pageBodyContent"));
    auto *row = new QHBoxLayout(page);
    row->setContentsMargins(16, 16, 16, 32);
    row->setSpacing(0);
    m_columnWidget = new QWidget(page);
    m_columnWidget->setMaximumWidth(maxWidth);
    m_columnWidget->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    m_column = new QVBoxLayout(m_columnWidget);
    m_column->setContentsMargins(0, 0, 0, 0);
    m_column->setSpacing(0);
    for (QWidget *child : children)
        m_column->addWidget(child);
    // Takes the spare height of a tall viewport, so the children stay together at the top.
    m_column->addStretch();
    // The column has stretch 1 and the spacers 0, so they share only what its maximum leaves: in a
    // 1500-pixel viewport with a limit of 1180, 1500 - 32 - 1180 = 288, or 144 on each side.
    row->addStretch(0);
    row->addWidget(m_columnWidget, 1);
    row->addStretch(0);
    setWidget(page);
    // Without a callback, refreshAction() stays null.
    if (onRefresh) {
        m_refresh = new ui::RefreshAction(this, std::move(onRefresh));
    }
}

} // namespace kelza
