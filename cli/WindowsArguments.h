// quorvex-cli's arguments on Windows, where the program gets one command line in UTF-16.
#pragma once

#include <string>
#include <vector>

namespace quorvex::cli {

#ifdef _WIN32
// A command line split by the system's own rule (CommandLineToArgvW), the program's name first.
std::vector<std::wstring> SplitCommandLine(const std::wstring& line);
#endif

// The program's arguments in UTF-8, as a shell on other systems would hand them over: "/?"
// asks for the help, and each FILE argument with * or ? in its last part, quoted or not as
// Windows' own commands take it, is replaced by the files it matches there, sorted without
// regard to letter case, folders left out (a pattern that matches nothing stays as it is, for
// the run to name; a \\?\ name stands as it is). `matches` lists a folder's names for a
// pattern; the program's own lists the file system's.
std::vector<std::string> ExpandedArguments(
    const std::vector<std::wstring>& arguments,
    std::vector<std::wstring> (*matches)(const std::wstring& pattern));

// The arguments of this process.
std::vector<std::string> WindowsArguments();
// Standard input as its bytes: no CR LF read as LF.
void ReadInputAsBytes();

}  // namespace quorvex::cli
