#pragma once

// Toolkit-private: the desktop's session bus, connected on a worker thread while the first
// window is being built. Qt's accessibility bridge asks for that bus when the first widget
// shows and waits until it is connected; where no bus address is set, finding the bus starts a
// helper program, tens of milliseconds in which the program would otherwise stand still.
#include <thread>

class EarlySessionBus
{
public:
    // Starts the worker on window systems whose Qt plugin has the accessibility bridge; Qt's
    // application must exist.
    EarlySessionBus();
    // Waits for the worker, so it never outlives Qt.
    ~EarlySessionBus();
    EarlySessionBus(const EarlySessionBus&) = delete;
    EarlySessionBus& operator=(const EarlySessionBus&) = delete;

private:
    std::thread m_worker;
};
