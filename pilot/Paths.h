// Folder names as the pilot dialog and the settings file use them. The folder a path lies in is
// the OS layer's rule (os::NameStart); the dialog's form of it keeps the separator, the one to
// open files in (os::ParentFolder) does not.
#pragma once

#include <string>

namespace quorvex {

// The folder of a chosen file, cut after its last separator and keeping it:
// "/games/pilots/" from "/games/pilots/ace.plt" (C:\GAMES\PILOTS\ on Windows).
std::string FolderOfFile(const std::string& fileName);

// A folder as the pilot dialog holds its start folder: one trailing separator removed, except
// from a root ("/", or a drive's root such as C:\).
std::string DialogFolder(const std::string& folder);

// The start folder the dialog was designed with: the root of the system's file tree (the
// system drive's root where there are drive letters).
std::string DesignedDialogFolder();

}  // namespace quorvex
