/*
 * Keeps a pilot file open and locked from Take to Release, along with its stamp, against which a
 * writer can check its target just before it writes.
 */
#include "pilot/PilotHold.h"
#include "os/Error.h"
#include "os/File.h"

namespace quorvex {

std::string AnotherWriterText(std::string_view path) {
  return "another program is writing " + std::string(path);
}

std::string PilotHold::Take(const std::string& path, int waitMilliseconds) {
  // A second Take first lets go of whatever the first one held.
  Release();
  if (const os::OsError error = file_.OpenForReading(path); error.Failed()) {
    return os::ErrorText(error);
  }
  const os::OsError locked = file_.LockForWriting(waitMilliseconds);
  if (locked.Failed()) {
    Release();
    return os::IsHeldByAnother(locked) ? AnotherWriterText(path) : os::ErrorText(locked);
  }
  if (const os::OsError error = file_.Stamp(stamp_); error.Failed()) {
    Release();
    return os::ErrorText(error);
  }
  return {};
}

// A stamp that cannot be taken counts as a mismatch.
bool PilotHold::StillTheFile(const os::File& writer) const {
  os::FileStamp held;
  os::FileStamp written;
  return file_.IsOpen() && !file_.Stamp(held).Failed() && !writer.Stamp(written).Failed() &&
         held == stamp_ && written == stamp_;
}

bool PilotHold::StillNamedBy(const std::string& path) const {
  os::FileStamp held;
  os::FileStamp named;
  return file_.IsOpen() && !file_.Stamp(held).Failed() && !os::StampOf(path, named).Failed() &&
         held == stamp_ && named == stamp_;
}

// Without this after a write of our own, the next check would compare against the stamp from
// before that write.
void PilotHold::Restamp() {
  if (file_.IsOpen() && file_.Stamp(stamp_).Failed()) stamp_ = {};
}

void PilotHold::Release() {
  (void)file_.Close();
  stamp_ = {};
}

}  // namespace quorvex
