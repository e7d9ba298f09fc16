#include "platform/ui/pointer_follow.h"

#include <QAbstractScrollArea>
#include <QCursor>
#include <QGuiApplication>
#include <QMetaObject>
#include <QMouseEvent>
#include <QPointer>
#include <QScrollBar>
#include <QWindow>

#include <utility>

namespace kelza::ui {

namespace {

const QString followerName = QStringLiteral("kelza-pointer-follow");

// Tells the window of `area` that the pointer moved where it is, after the area scrolled.
class ScrollPointerFollow final : public QObject
{
public:
    explicit ScrollPointerFollow(QAbstractScrollArea *area)
        : QObject(area)
        , m_area(area)
    {
        setObjectName(followerName);
        for (const QScrollBar *bar : {area->verticalScrollBar(), area->horizontalScrollBar()})
            connect(bar, &QScrollBar::valueChanged, this, &ScrollPointerFollow::scrolled);
    }

private:
    void scrolled()
    {
        // Told once the scroll and the event that made it are over, once for several steps.
        if (!std::exchange(m_queued, true))
            QMetaObject::invokeMethod(this, &ScrollPointerFollow::retell, Qt::QueuedConnection);
    }

    void retell()
    {
        m_queued = false;
        const QWidget *viewport = m_area->viewport();
        QWindow *window = viewport->window()->windowHandle();
        // The pointer is over the area (not over another window in front of it) and no button is
        // held.
        if (!window || !viewport->underMouse() || QGuiApplication::mouseButtons() != Qt::NoButton)
            return;
        const QPoint global = QCursor::pos(window->screen());
        if (!viewport->rect().contains(viewport->mapFromGlobal(global)))
            return;
        const QPointF local = window->mapFromGlobal(QPointF(global));
        QMouseEvent move(QEvent::MouseMove, local, local, QPointF(global), Qt::NoButton, Qt::NoButton,
                         QGuiApplication::keyboardModifiers());
        QCoreApplication::sendEvent(window, &move);
    }

    QAbstractScrollArea *m_area;
    bool m_queued = false;
};

} // namespace

void followPointerOnScroll(QAbstractScrollArea *area)
{
    if (!area->findChild<QObject *>(followerName, Qt::FindDirectChildrenOnly))
        new ScrollPointerFollow(area);
}

} // namespace kelza::ui
