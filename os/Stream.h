// The program's standard output and standard error.
#pragma once

#include <cstddef>
#include "os/Error.h"

namespace quorvex::os {

// Standard output and standard error.
enum class StandardStream { Output = 1, Error = 2 };
// Writes all of `size` bytes to the stream. Where the stream is a console that takes UTF-16
// (Windows'), the text is converted, from Windows-1252 when `windows1252`, else from UTF-8;
// elsewhere the bytes go out as they are.
OsError WriteStandardStream(StandardStream stream, const char* data, std::size_t size,
                            bool windows1252 = false);
// Closes the stream, so that a failure to write what the system still held shows.
OsError CloseStandardStream(StandardStream stream);

}  // namespace quorvex::os
