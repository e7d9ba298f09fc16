#pragma once

#include "platform/providers/provider.h"

#include <QCoro/QCoroTask>
#include <QObject>

#include <memory>

namespace kelza {

// Whether the application's first frame is on the screen. Work that the first frame does not
// need (opening the credential store, reaching the desktop notification service, loading the
// network's plug-ins) waits for it instead of delaying it. The gate is open unless the root
// window holds it while it builds and paints its first page; without a root window (a test,
// a tool) nothing ever waits.
class FirstFrame : public QObject
{
    Q_OBJECT

public:
    using QObject::QObject;

    bool isShown() const { return !m_held; }
    // Shuts the gate until markShown() is called.
    void hold();
    // The first frame is painted: whatever waited goes on.
    void markShown();
    // Resolves at once when the frame is shown, else once it is.
    QCoro::Task<> waitUntilShown();

Q_SIGNALS:
    void shown();

private:
    bool m_held = false;
};

// The gate of the run; the root window holds it.
extern const Provider<std::shared_ptr<FirstFrame>> firstFrameProvider;

} // namespace kelza
