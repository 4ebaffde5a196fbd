#include "toolkit/EarlySessionBusImpl.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QString>

std::jthread ConnectSessionBusEarly()
{
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland"))) {
        return {};
    }
    // Qt keeps the first connection to the bus for the whole program, and a second caller
    // waits for this one instead of connecting again.
    return std::jthread([] { (void)QDBusConnection::sessionBus(); });
}
