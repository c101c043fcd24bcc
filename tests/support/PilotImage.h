// The tests' pilots: the sample builder, a record filled with one byte, the window tests'
// pilot, and a pilot file in a folder of its own.
#pragma once

#include <string>

#include "examples/PilotImage.h"
#include "pilot/PilotFile.h"
#include "tests/support/TestFiles.h"

namespace quorvex::test {

using samples::PilotImage;

// A record whose every byte is `fill`, so that bytes a read did not reach can be told apart.
PilotRecord FilledPilot(std::uint8_t fill);

// The window tests' pilot: "Wedge", rating 9, one or two missions in each category with the
// awkward values (a negative score, a time of 65536 s, the largest score, exactly 10 s).
PilotImage WindowSample();

// A pilot file of `image`'s bytes in a temporary folder of its own, removed with it.
class TempPilot {
 public:
  explicit TempPilot(const PilotImage& image = WindowSample(), const std::string& name = "ace.plt")
      : path_(folder_.File(name)) {
    image.WriteTo(path_);
  }
  const std::string& Path() const { return path_; }
  const TempDir& Folder() const { return folder_; }
  // Another file's path in the same folder.
  std::string File(const std::string& name) const { return folder_.File(name); }

 private:
  TempDir folder_;
  std::string path_;
};

}  // namespace quorvex::test
