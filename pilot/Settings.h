// The settings file beside the executable: the folder the pilot dialog starts in and the two
// report options, as one 310-byte record.
#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "os/Environment.h"

namespace quorvex {

inline constexpr std::size_t kSettingsRecordSize = 310;
inline constexpr std::size_t kDirectoryLengthOffset = 0;
inline constexpr std::size_t kDirectoryTextOffset = 1;
inline constexpr std::size_t kDirectoryMaxLength = 255;
inline constexpr std::size_t kCustomOnlyOffset = 256;
inline constexpr std::size_t kSkipEmptyOffset = 257;

struct Settings {
  std::string Directory;
  bool CustomOnly = false;
  bool SkipEmpty = true;
};

// The settings file's path: the executable's path with its extension replaced by ".cfg" (or
// ".cfg" appended when it has none).
std::string CfgFileNameFor(const std::string& executablePath);

// The settings file for this copy of the program (places.Program). A portable copy (not in
// places.InstalledPrograms) keeps it beside itself, as CfgFileNameFor says, when its folder can
// take a new file (the file is written beside itself) and the file, if there, can be written.
// Otherwise, and always for the installed copy, it is quorvex.cfg in the user's folder: quorvex
// in the user's configuration folder (os::UserConfigHome), %APPDATA%\Quorvex on Windows; that
// folder is made when missing.
std::string ChooseCfgFileName(const os::Places& places);

// What reading the settings came to: the values, and what kept a new record from being
// written, in words ("File access denied"), or empty.
struct LoadedSettings {
  Settings Values;
  std::string WriteFailure;
};

// Reads the first record of `cfgFileName`, opened for reading only; when no whole record can
// be read, forms a new one from the folder `newFolder` gives (the current folder when it gives
// none or is not given) and the two given flags, and writes it as SaveSettings does. The
// values come back whatever the file allowed: a settings file that cannot be read or written
// never stops a pilot from loading. The folder is not entered (EnterFolder).
LoadedSettings LoadSettings(const std::string& cfgFileName, bool customOnly, bool skipEmpty,
                            const std::function<std::string()>& newFolder = {});

// Makes `directory` the current folder: an empty folder changes nothing. Empty, or what
// failed in words ("No such folder", "File access denied").
std::string EnterFolder(const std::string& directory);

// Rewrites `cfgFileName` (the file a link names) with one record of these values, written
// beside it and moved into its name, so that a failure keeps the earlier file whole; a file
// that may not be written is left as it is. A folder too long for the record is stored empty.
// Empty, or what failed in words.
std::string SaveSettings(const std::string& cfgFileName, const std::string& directory,
                         bool customOnly, bool skipEmpty);

}  // namespace quorvex
