// One writer of a pilot at a time, and only into the file it read: every writer of this program
// (quorvex-cli set and restore, the windows' Save Pilot) holds the pilot from its read or its
// backup to its write. Nobody who only reads is stopped, nor the game.
#pragma once

#include <string>
#include <string_view>

#include "os/File.h"

namespace quorvex {

// How long a writer waits for another to finish with the same pilot.
inline constexpr int kWriterWaitMilliseconds = 5000;

// "another program is writing PATH": what a writer says when the wait ran out.
std::string AnotherWriterText(std::string_view path);
// What a writer says of a pilot that another program replaced or changed after it was read.
inline constexpr char kChangedSinceRead[] =
    "changed by another program since it was read; nothing written";

class PilotHold {
 public:
  // Opens `path` for reading and takes the writers' lock on it (os::File::LockForWriting),
  // waiting up to `waitMilliseconds` for another writer; then takes its stamp. Empty, or what
  // failed in words ("File not found", AnotherWriterText).
  std::string Take(const std::string& path, int waitMilliseconds = kWriterWaitMilliseconds);
  bool Held() const { return file_.IsOpen(); }
  // The held file, open for reading.
  os::File& File() { return file_; }
  const os::FileStamp& Stamp() const { return stamp_; }
  // True when `writer`, opened for writing, is the file held and that file is as it was when
  // taken or last restamped: the same identity, length and change time.
  bool StillTheFile(const os::File& writer) const;
  // True when the file `path` names now is the one held and unchanged, as StillTheFile.
  bool StillNamedBy(const std::string& path) const;
  // Takes the held file's stamp anew, after this program wrote it.
  void Restamp();
  // Lets it go.
  void Release();

 private:
  os::File file_;
  os::FileStamp stamp_;
};

}  // namespace quorvex
