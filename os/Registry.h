// Windows' registry.
#pragma once

#include <string>
#include <vector>
#include "os/Error.h"

namespace quorvex::os {

// Windows' registry: the two hives the program reads and the view of it (the 64-bit one or
// the 32-bit one that 32-bit programs see). Where there is no registry, every call fails.
enum class RegistryHive { CurrentUser, LocalMachine };
enum class RegistryView { Bits64, Bits32 };
// The text value `name` of `key` ("SOFTWARE\\Valve\\Steam"), in UTF-8; one stored with
// environment variables in it (REG_EXPAND_SZ) with their values put in.
OsError RegistryText(RegistryHive hive, const std::string& key, const std::string& name,
                     RegistryView view, std::string& text);
// The names of the subkeys of `key`.
OsError RegistrySubkeys(RegistryHive hive, const std::string& key, RegistryView view,
                        std::vector<std::string>& names);

}  // namespace quorvex::os
