// Paths: the system's conventions, the rules for their parts (the same code for every system:
// only the separators differ), and the one name of what a path names.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace quorvex::os {

// True where paths begin with a drive letter and a colon, and a backslash separates their parts
// as a slash does: the syntax of a path alone. What else Windows does differently is
// kWindowsConventions.
inline constexpr bool kHasDriveLetters =
#ifdef _WIN32
    true;
#else
    false;
#endif

// True where Windows' conventions hold: file names compared without regard to letter case,
// its folders for a user's data, its limits on paths.
inline constexpr bool kWindowsConventions =
#ifdef _WIN32
    true;
#else
    false;
#endif

// The separator that ends a folder in a path of this system.
inline constexpr char kPathSeparator =
#ifdef _WIN32
    '\\';
#else
    '/';
#endif

// True when `c` ends a folder in a path of this system.
bool IsPathSeparator(char c) noexcept;
// Where the last part of `path` begins: after its last separator, or where paths have drive
// letters after a drive's colon ("C:ace.plt"); 0 for a bare name. The one rule for what
// folder a path lies in.
std::size_t NameStart(std::string_view path) noexcept;
// The same for a Windows path (`windows`) or a POSIX one, whatever this system is.
std::size_t NameStartIn(std::string_view path, bool windows) noexcept;
// True for a root folder: "/", or a drive's root ("C:\") where paths have drive letters.
bool IsRootFolder(std::string_view folder) noexcept;
// The folder `path` lies in, as a folder to look into or create files in: without its final
// separator except for a root ("/", C:\) or a bare drive ("C:"), and "." for a bare name.
std::string ParentFolder(std::string_view path);
// True for a path from a root: "/…", or "C:\…" where paths have drive letters.
bool IsAbsolutePath(std::string_view path) noexcept;
// `name` in `folder`, with one separator between them (an empty folder is the root).
std::string JoinPath(std::string_view folder, std::string_view name);

// The path of what `path` names once links are followed; `path` itself when nothing is there
// or the system cannot tell.
std::string FollowLinks(const std::string& path);
// True when `path` itself is a symbolic link (on Windows, any reparse point: a link or a
// junction), whatever it points to.
bool IsLink(const std::string& path);
// The one name of the file or folder `path` names, whatever way it is typed: absolute, links
// followed (POSIX), or Windows' full path (GetFullPathNameW: "." and ".." and "/" resolved)
// in the letter case its file system holds for the parts that exist. Of a path that cannot be
// resolved, the path made absolute.
std::string FullPathOf(const std::string& path);
// A text that is the same for every path naming one file or folder and differs between
// files: the device and inode on POSIX; the full path, case-folded, on Windows. Empty when
// nothing is there.
std::string IdentityOf(const std::string& path);

// The running executable's full path, or an empty string when the system cannot tell.
std::string ExecutablePath();

}  // namespace quorvex::os
