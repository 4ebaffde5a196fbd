#pragma once

// Toolkit-private: the font configuration loaded, and the files of the faces the windows draw
// with read from disk, on a worker thread while Qt's application is being created. Qt loads the
// configuration on the program's thread the first time a font is used, and reads a face's file
// piece by piece as its glyphs are needed; on a start from a cold disk all of that would stand
// in line before the first window.
#include <thread>

// Starts the worker; nothing of Qt's font handling may run until the answer is gone.
std::jthread PrepareFonts();
