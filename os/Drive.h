// Drives, where paths have drive letters.
#pragma once

#include <string>
#include <vector>
#include "os/Error.h"

namespace quorvex::os {

// Makes drive `letter` current; only meaningful where kHasDriveLetters holds.
OsError ChangeDrive(char letter);
// The roots of the fixed drives ("C:\\"), in letter order; none where there are no drives.
std::vector<std::string> FixedDrives();

}  // namespace quorvex::os
