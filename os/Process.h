// The processes of the system, as the program looks for the game among them.
#pragma once

#include <string_view>

namespace quorvex::os {

// True when `commandPart` (a process's name, or its first argument as a path with either
// separator) names the program `image`, letters compared without regard to case (ASCII).
bool NamesImage(std::string_view commandPart, std::string_view image) noexcept;
// True when a process of this user runs the program `image` ("z_xvt__.exe"): on POSIX one
// whose name or first argument NamesImage it (Wine shows a Windows program so) and whose real
// user is this process's, on Windows one of that image name whose token's user is this
// process's. A process whose user cannot be read (the game run as administrator) counts as
// this user's. False also when the system cannot tell.
bool ProcessRunning(std::string_view image);

}  // namespace quorvex::os
