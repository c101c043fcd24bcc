// Where the game keeps its pilots: the folders holding the game, found in Steam's libraries,
// the registry's install entries and the usual folders on Windows, and in Steam's, Wine's and
// the launchers' folders on Linux; each with its pilot files.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "game/Game.h"
#include "os/Environment.h"
#include "pilot/PilotFile.h"

namespace quorvex {

// The entry of `folder` named `name` in any letter case, as the game's files may be spelled;
// empty when there is none.
std::string ChildNamed(const std::string& folder, std::string_view name);

// Steam's files of its libraries and of one game in a library; larger ones are not Steam's.
inline constexpr char kSteamLibraryList[] = "libraryfolders.vdf";
inline constexpr std::uint64_t kSteamFileMaxSize = 1 << 20;

struct FoundPilot {
  std::string FileName;
  // Name and rating as the pilot reader reads them; Read is false for a file too short to
  // hold them.
  std::array<std::uint8_t, kNameSize> Name{};
  std::uint8_t Rating = 0;
  bool Read = false;
  std::int64_t Modified = 0;  // seconds since 1970
};

struct FoundGame {
  std::string Folder;
  std::string Source;              // where it was found, in words, with its place
  std::vector<FoundPilot> Pilots;  // by file name
};

struct SkippedSource {
  std::string Source;
  std::string Reason;
  // There, but it could not be read (a file or folder refused, a broken Steam file), rather
  // than simply not there or without the game.
  bool Unreadable = false;
};

struct GameSearch {
  std::vector<FoundGame> Games;  // in the order of the sources, each folder once
  std::vector<SkippedSource> Skipped;
};

// Looks in every place this system's players keep the game. Follows the named roots and the
// library paths Steam's files give, never a link met while walking inside them, and never
// deeper than those places. Never throws; a source it cannot read is skipped with the reason.
// It depends on the home folder, the user's data folder, WINEPREFIX and %LOCALAPPDATA% (for the
// VirtualStore).
GameSearch FindGames(const os::Places& places);

// True when `folder` holds a pilot file: a file whose name ends in ".plt" in any letter case.
bool HoldsPilotFile(const std::string& folder);

// The folder a new settings file starts the pilot dialog in: the found folder whose newest
// pilot changed last, or with no pilots anywhere the first found, among those of at most
// `longest` bytes; an empty string for none.
std::string FirstStartFolder(const GameSearch& search, std::size_t longest);

// The folder Windows gives an old program that writes into `folder` without the rights to
// (%LOCALAPPDATA%\VirtualStore\…), for a folder under Program Files; empty for any other.
std::string VirtualStoreOf(const std::string& folder, const std::string& localAppData);

}  // namespace quorvex
