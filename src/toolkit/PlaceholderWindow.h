#pragma once

// Stands in for the program's main window until the real forms exist.
namespace toolkit {
int RunPlaceholderWindow(int argc, char** argv);
}
