#pragma once

// Where a program's settings file can be kept. Beside the program when its folder can be
// written (a build tree or a portable copy keeps everything in one folder); otherwise, as for a
// program installed under /usr, in the user's configuration folder.
#include "system/String.h"

// `besideProgram` when the file (or, while it does not exist, its folder) can be written there;
// otherwise the file of that name in UserSettingsFolder(), which is created when missing. A
// file already beside the program is copied there the first time, so it still gives the first
// values. Writability is asked of the system for this process, so a read-only mount, a folder
// of another user and a read-only file all count as not writable.
String WritableSettingsFile(const String& besideProgram);

// $XDG_CONFIG_HOME/vellumar, or ~/.config/vellumar when XDG_CONFIG_HOME is unset or relative.
String UserSettingsFolder();
