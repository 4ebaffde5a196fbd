#pragma once

// Saving a file as one replacement, so that a reader, a crash or a kill at any moment finds the
// old file or the new one and never a part of either: the bytes go to a temporary file beside
// the target ("<name>.saving-XXXXXX"), are flushed to disk and renamed over the target. Where
// the file system allows, the temporary file has no name until just before the rename.
//
// A save that is killed may leave its temporary file behind. Each save therefore first removes the
// leftovers of earlier saves of the same file: temporary files of that name that no live save
// holds (a save keeps its temporary file locked until the rename). A save that fails removes
// its own temporary file and leaves the target as it was.
//
// libc only, so that the engine can use it too.
#include <functional>
#include <string>
#include <string_view>

struct FileReplaceOptions
{
    // Make the target's folder when it is missing, instead of failing.
    bool CreateFolder{false};
    // Leave a target that already holds exactly these bytes as it is (after removing the
    // leftovers of earlier saves): nothing on disk changes, so nothing can be lost, and no
    // sync to disk is waited for.
    bool LeaveWhenEqual{false};
    // Runs after the temporary file is complete and before the rename; an exception from it
    // abandons the save as a crash there would (tests stop saves with it).
    std::function<void()> BeforeRename;
};

// Replaces the content of `path` by `bytes`. A linked target stays linked (the file it points
// to is replaced); the new file keeps the permissions of the one it replaces (0644 for a new
// file). Answers 0, or the errno value of the step that failed (ECANCELED when BeforeRename
// threw).
int ReplaceFileContents(const std::string& path, std::string_view bytes,
                        const FileReplaceOptions& options = {});

// Whether `entry` (a name in the target's folder) is a temporary file of a save of `fileName`.
bool IsSaveTemporaryOf(std::string_view entry, std::string_view fileName);
