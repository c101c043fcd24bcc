/*
 * Shapes folder strings by the OS layer's separator rules alone; whether a folder exists is not
 * checked.
 */
#include "pilot/Paths.h"

#include "os/Path.h"

namespace quorvex {

std::string FolderOfFile(const std::string& fileName) {
  return fileName.substr(0, os::NameStart(fileName));
}

std::string DialogFolder(const std::string& folder) {
  // The empty test comes first, since back() needs a character.
  if (folder.empty() || !os::IsPathSeparator(folder.back()) || os::IsRootFolder(folder)) {
    return folder;
  }
  return folder.substr(0, folder.size() - 1);
}

std::string DesignedDialogFolder() {
  return os::kHasDriveLetters ? "c:\\" : "/";
}

}  // namespace quorvex
