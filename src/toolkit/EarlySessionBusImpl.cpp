#include "toolkit/EarlySessionBusImpl.h"

#include <QDBusConnection>
#include <QGuiApplication>
#include <QString>

EarlySessionBus::EarlySessionBus()
{
    const QString platform = QGuiApplication::platformName();
    if (platform != QLatin1String("xcb") && !platform.startsWith(QLatin1String("wayland"))) {
        return;
    }
    // Qt keeps the first connection to the bus for the whole program, and a second caller
    // waits for this one instead of connecting again.
    m_worker = std::thread([] { (void)QDBusConnection::sessionBus(); });
}

EarlySessionBus::~EarlySessionBus()
{
    if (m_worker.joinable()) {
        m_worker.join();
    }
}
