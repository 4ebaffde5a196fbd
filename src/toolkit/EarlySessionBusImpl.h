#pragma once

// Toolkit-private: the desktop's session bus, connected on a worker thread while the first
// window is being built. Qt's accessibility bridge asks for that bus when the first widget
// shows and waits until it is connected; where no bus address is set, finding the bus starts a
// helper program, tens of milliseconds in which the program would otherwise stand still.
#include <thread>

// Starts the worker on window systems whose Qt plugin has the accessibility bridge (elsewhere
// the answer runs nothing); Qt's application must exist and outlive the answer.
std::jthread ConnectSessionBusEarly();
