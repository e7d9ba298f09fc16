#pragma once

#include <QCoro/QCoroTask>

class QApplication;

namespace kelza {

class LocalNotificationsService;
class ProviderContainer;

namespace startup {

// Prepares the toolkit before anything else runs: the application's identity and icon, its
// fonts, and French for the toolkit's own texts and formats.
void prepareToolkit();

// The application's services in `container`: desktop notifications fall back to the
// tray icon where there is no session bus.
void provideApplicationServices(ProviderContainer &container);

// Initialises the desktop notifications. When the desktop refuses, the application
// goes on without them; returns whether they are available.
QCoro::Task<bool> initializeNotifications(LocalNotificationsService &service);

// The whole run of the client inside `application`: the toolkit, the notifications,
// one provider container and the root window; returns the exit code of the event loop.
int run(QApplication &application);

} // namespace startup
} // namespace kelza
