#include "pilot/Paths.h"

#include "pilot/OsFile.h"

namespace quorvex {
namespace {

bool IsRoot(const std::string& folder) {
  if (folder.size() == 1) return os::IsPathSeparator(folder[0]);
  return os::kHasDriveLetters && folder.size() == 3 && folder[1] == ':' &&
         os::IsPathSeparator(folder[2]);
}

}  // namespace

std::string FolderOfFile(const std::string& fileName) {
  std::size_t end = fileName.size();
  while (end > 0 && !os::IsPathSeparator(fileName[end - 1])) --end;
  return fileName.substr(0, end);
}

std::string ParentFolder(const std::string& path) {
  const std::size_t end = FolderOfFile(path).size();
  if (end == 0) return ".";
  return end == 1 || (os::kHasDriveLetters && end == 3 && path[1] == ':') ? path.substr(0, end)
                                                                          : path.substr(0, end - 1);
}

std::string DialogFolder(const std::string& folder) {
  if (folder.empty() || !os::IsPathSeparator(folder.back()) || IsRoot(folder)) return folder;
  return folder.substr(0, folder.size() - 1);
}

std::string DesignedDialogFolder() {
  return os::kHasDriveLetters ? "c:\\" : "/";
}

}  // namespace quorvex
