#pragma once

// The end of a benchmark's step on a page: the screen is complete when no card view in it has
// a row left to build. The event loop runs until then (what was deleted later goes too), and
// the window is painted whole.

#include "platform/ui/card_view.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <functional>

namespace kelza::bench {

// Whether a card view under `root` still builds rows: a view that has rows left to build
// holds its next turn on a running timer of its own.
inline bool cardsPending(const QWidget &root)
{
    const auto views = root.findChildren<ui::CardView *>();
    return std::any_of(views.begin(), views.end(), [](const ui::CardView *view) {
        const auto timers = view->findChildren<QTimer *>(Qt::FindDirectChildrenOnly);
        return std::any_of(timers.begin(), timers.end(), [](const QTimer *timer) { return timer->isActive(); });
    });
}

// Runs the event loop until `shown` holds and no card view under `root` has a row left to
// build, then paints `root` whole unless told not to (a caller that times the loop's turns
// paints it after); false when that did not come within a minute. The loop sleeps
// while it waits for events (an answer of the server): waiting costs no processor time.
inline bool completeScreen(QWidget &root, const std::function<bool()> &shown = {}, bool paint = true)
{
    QElapsedTimer elapsed;
    elapsed.start();
    // Wakes the loop now and then, so that a wait for what never comes ends.
    QTimer wake;
    wake.start(50);
    const auto done = [&] { return (!shown || shown()) && !cardsPending(root); };
    // What is done holds after one more turn that runs what was posted (a widget shown late, a
    // layout asked for): the turn the screen is complete in leaves nothing behind.
    bool settled = false;
    while (!settled && elapsed.elapsed() < 60000) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        // Outside an event loop, what was given to deleteLater goes only when asked.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (!done()) {
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
            continue;
        }
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        settled = done();
    }
    if (paint)
        root.repaint();
    return done();
}

} // namespace kelza::bench
