#include "app/app.h"
#include "app/startup.h"
#include "core/notifications/local_notifications_service.h"
#include "platform/providers/provider_container.h"
#include "platform/system/appearance_monitor.h"

#include <QApplication>

using namespace kelza;

int main(int argc, char *argv[])
{
    // 1. The toolkit, so that platform services can be called before the first frame.
    QApplication application(argc, argv);
    startup::prepareToolkit();

    // 2. Date-formatting data: Qt carries every locale's data (French included), nothing to load.

    // 3. Desktop notifications; without them the application still runs.
    QCoro::waitFor(startup::initializeNotifications(LocalNotificationsService::instance()));

    // 4. The application inside one provider container, which lives for the whole run.
    //    The appearance is read before the theme replaces the palette.
    ProviderContainer container;
    const auto appearance = createSystemAppearanceMonitor();
    App root(container, *appearance);
    root.show();
    return application.exec();
}
