// Folders: the current one, and what is made, listed, flushed and removed in them.
#pragma once

#include <string>
#include <vector>
#include "os/Error.h"

namespace quorvex::os {

// The current folder as an absolute path, without a trailing separator but at a root.
OsError CurrentDirectory(std::string& path);
// Makes `path` the current folder.
OsError ChangeDirectory(const std::string& path);

// True when a new file can be made in `folder`.
bool CanCreateIn(const std::string& folder);
// Makes `folder` and the folders above it that are missing, each private to the user where
// the system has such modes (0700). Succeeds when the folder exists afterwards.
OsError MakeDirectories(const std::string& folder);
// Has the system put the folder's entries (names made, moved, removed) on the disk: fsync of
// the folder on POSIX; Windows has no such call and its durable moves need none. A file
// system that cannot flush a folder (it refuses the call as unsupported) has nothing more to
// do: that is a success; any other failure is one.
OsError FlushFolder(const std::string& folder);
// The names in `folder`, its files and folders alike, "." and ".." left out, in no order.
OsError ListFolder(const std::string& folder, std::vector<std::string>& names);
// Removes the empty folder `path`.
OsError RemoveFolder(const std::string& path);

}  // namespace quorvex::os
