#pragma once

#include <QtGlobal>

#ifdef Q_OS_WIN

#include "platform/system/appearance_monitor.h"

#include <QAbstractNativeEventFilter>

namespace kelza {

// The user's "AppsUseLightTheme" registry value, read again whenever Windows announces
// a change of its colour set.
class WindowsAppearanceMonitor final
    : public AppearanceMonitor
    , private QAbstractNativeEventFilter
{
public:
    explicit WindowsAppearanceMonitor(Appearance fallback, QObject *parent = nullptr);
    ~WindowsAppearanceMonitor() override;

    Appearance appearance() const override { return m_appearance; }

private:
    bool nativeEventFilter(const QByteArray &eventType, void *message, qintptr *result) override;
    Appearance readRegistry() const;

    Appearance m_fallback;
    Appearance m_appearance;
};

} // namespace kelza

#endif
