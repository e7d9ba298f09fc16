#include "platform/system/first_frame.h"

#include <QCoro/QCoroSignal>

namespace kelza {

void FirstFrame::hold()
{
    m_held = true;
}

void FirstFrame::markShown()
{
    if (!m_held)
        return;
    m_held = false;
    Q_EMIT shown();
}

QCoro::Task<> FirstFrame::waitUntilShown()
{
    if (m_held)
        co_await qCoro(this, &FirstFrame::shown);
}

const Provider<std::shared_ptr<FirstFrame>> firstFrameProvider{[](Ref &) { return std::make_shared<FirstFrame>(); }};

} // namespace kelza
