// The user's places the programs depend on: read from the environment once by each program's
// entry, and handed to the settings, the backups and the finder of the game.
#pragma once

#include <string>

namespace quorvex::os {

struct Places {
  std::string Home;          // HOME; on Windows USERPROFILE
  std::string ConfigHome;    // XDG_CONFIG_HOME
  std::string DataHome;      // XDG_DATA_HOME
  std::string AppData;       // %APPDATA%
  std::string LocalAppData;  // %LOCALAPPDATA%
  std::string WinePrefix;    // WINEPREFIX
  // The running executable's full path.
  std::string Program;
  // The folder the installed copy's programs are in; empty when none is known.
  std::string InstalledPrograms;
};

// This process's places: its environment's (in UTF-8 on Windows) and its executable's, the
// installed programs' folder as the caller knows it.
Places ReadPlaces(std::string installedPrograms);

// The freedesktop rule for the user's data and configuration folders: $XDG_DATA_HOME
// ($XDG_CONFIG_HOME) where it is an absolute path, else ~/.local/share (~/.config); empty when
// neither is known.
std::string UserDataHome(const Places& places);
std::string UserConfigHome(const Places& places);

}  // namespace quorvex::os
