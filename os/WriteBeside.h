// A file made whole beside the one it is to become, then moved into that name, so that the name
// holds the earlier file or the whole new one and never a part of it: written under a name of
// this program's own in the same folder, flushed to the disk, moved, and the folder flushed.
// Backups, the settings file and quorvex-cli's --output are all written so.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "os/Error.h"
#include "os/File.h"

namespace quorvex {

// A temporary of ours that nobody holds and that has not changed for this long was left by a
// run that was killed.
inline constexpr std::int64_t kAbandonedAfterSeconds = 60;

// True for the name of a temporary this program makes beside a file, or earlier versions made
// (".quorvex-….tmp", ".partial …").
bool IsOurTemporaryName(std::string_view name);
// Removes the temporaries of ours in `folder` that killed runs left there; how many went.
std::size_t RemoveAbandonedTemporaries(const std::string& folder);

// An error and the file it happened to.
struct Placed {
  os::OsError Error;
  std::string Where;
};

class FileBeside {
 public:
  FileBeside() = default;
  // Unless moved into its name, the temporary goes.
  ~FileBeside() { Abandon(); }
  FileBeside(const FileBeside&) = delete;
  FileBeside& operator=(const FileBeside&) = delete;

  // Makes a temporary of ours in `folder`, after removing those killed runs left there. While it
  // lives, a signal that ends the program removes it first.
  os::OsError Open(const std::string& folder);
  os::File& File() { return file_; }
  const std::string& Temporary() const { return temporary_; }

  // Puts what was written on the disk and closes it.
  os::OsError Finish();
  // Moves the finished temporary into `target`, in its folder: in place of what is there, or
  // (`replace` false) only into a name nothing holds, when the error is one os::IsTaken knows
  // and the temporary stays for another name. Then flushes the folder, where the system can:
  // a failure there is told with the new file in its name.
  Placed MoveInto(const std::string& target, bool replace);
  // Closes and removes the temporary, when there is one.
  void Abandon();

 private:
  os::File file_;
  std::string folder_;
  std::string temporary_;
};

// `bytes` put into `target` as above, in place of what is there. On failure the temporary is
// gone and the target as it was, but for a folder that could not be flushed after the move.
Placed WriteBeside(const std::string& target, const std::vector<std::uint8_t>& bytes);

}  // namespace quorvex
