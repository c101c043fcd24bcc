/*
 * Finds the folders that hold the game's program and reads the head of each pilot file in them.
 * FindGames picks the Windows or the Linux walk by platform, and that walk feeds one Search, whose
 * Offer tests a candidate folder, drops one seen before and keeps the rest with their pilots. A
 * source that fails is noted with a reason and the walk goes on. The order of the sources matters:
 * it sets the order of the games, and a folder reachable two ways keeps the words of the first.
 * FirstStartFolder then chooses among the result.
 */
#include "game/GameFinder.h"

#include <algorithm>
#include <functional>
#include <set>

#include "game/KeyValues.h"
#include "os/Drive.h"
#include "os/Environment.h"
#include "os/Error.h"
#include "os/File.h"
#include "os/Folder.h"
#include "os/Path.h"
#include "os/Registry.h"
#include "text/Ascii.h"

namespace quorvex {
namespace {

constexpr char kPilotExtension[] = ".plt";
// What the finder reads of a pilot: its name and its rating.
constexpr std::size_t kPilotHeadSize = kRatingOffset + 1;

bool StartsWithLetters(std::string_view text, std::string_view start) {
  return text.size() >= start.size() && SameAsciiLetters(text.substr(0, start.size()), start);
}

// The text must be longer than the ending, so a file named just ".plt" is no pilot, while "a.plt"
// (5 letters against 4) is.
bool EndsWithLetters(std::string_view text, std::string_view end) {
  return text.size() > end.size() && SameAsciiLetters(text.substr(text.size() - end.size()), end);
}

// The folders in `folder`, links left out, by name.
std::vector<std::string> SubfoldersOf(const std::string& folder) {
  std::vector<std::string> names;
  std::vector<std::string> folders;
  if (os::ListFolder(folder, names).Failed()) return folders;
  // Sorted, so that the order of the games found does not hang on the order the system lists
  // entries in.
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string path = os::JoinPath(folder, name);
    if (!os::IsLink(path) && os::KindOf(path) == os::PathKind::Directory) folders.push_back(path);
  }
  return folders;
}

// A Steam file as text; false with the reason when it cannot be read or is too large to be one.
bool ReadSteamFile(const std::string& path, std::string& text, std::string& reason) {
  std::uint64_t length = 0;
  if (const os::OsError error = os::FileLength(path, length); error.Failed()) {
    reason = os::ErrorText(error);
    return false;
  }
  if (os::KindOf(path) != os::PathKind::Regular) {
    reason = "not a file";
    return false;
  }
  // Tested before the buffer is sized, so a huge file costs no memory; a file of exactly 1 << 20
  // bytes (1,048,576) still passes.
  if (length > kSteamFileMaxSize) {
    reason = "too large for a Steam file (" + std::to_string(length) + " bytes)";
    return false;
  }
  text.resize(static_cast<std::size_t>(length));
  std::size_t got = 0;
  if (const os::OsError error =
          os::ReadStart(path, reinterpret_cast<std::uint8_t*>(text.data()), text.size(), got);
      error.Failed()) {
    reason = os::ErrorText(error);
    return false;
  }
  // The file can shrink between the length check and the read; cutting to what was read keeps zero
  // bytes out of the parser's text.
  text.resize(got);
  return true;
}

std::vector<FoundPilot> PilotsIn(const std::string& folder) {
  std::vector<std::string> names;
  std::vector<FoundPilot> pilots;
  if (os::ListFolder(folder, names).Failed()) return pilots;
  std::sort(names.begin(), names.end());
  for (const std::string& name : names) {
    const std::string path = os::JoinPath(folder, name);
    if (!EndsWithLetters(name, kPilotExtension) || os::KindOf(path) != os::PathKind::Regular) {
      continue;
    }
    FoundPilot pilot;
    pilot.FileName = name;
    std::array<std::uint8_t, kPilotHeadSize> head{};
    std::size_t got = 0;
    // Only a full head is decoded; a shorter file would leave the rating, its last byte, unread.
    if (!os::ReadStart(path, head.data(), head.size(), got).Failed() && got == head.size()) {
      PilotRecord record;
      DecodePilotStart(head.data(), got, record);
      pilot.Name = record.Name;
      pilot.Rating = record.Rating;
      pilot.Read = true;
    }
    (void)os::ModifiedTime(path, pilot.Modified);
    // Listed even when its head could not be read: Read is then false, and Name and Rating keep
    // their zeros.
    pilots.push_back(std::move(pilot));
  }
  return pilots;
}

}  // namespace

std::string ChildNamed(const std::string& folder, std::string_view name) {
  std::vector<std::string> names;
  if (os::ListFolder(folder, names).Failed()) return {};
  // Where two entries differ only in case, sorting makes the choice repeatable: capitals come
  // first, so "STEAMAPPS" wins over "steamapps".
  std::sort(names.begin(), names.end());
  for (const std::string& entry : names) {
    if (SameAsciiLetters(entry, name)) return os::JoinPath(folder, entry);
  }
  return {};
}

bool HoldsPilotFile(const std::string& folder) {
  std::vector<std::string> names;
  if (os::ListFolder(folder, names).Failed()) return false;
  return std::any_of(names.begin(), names.end(), [&](const std::string& name) {
    return EndsWithLetters(name, kPilotExtension) &&
           os::KindOf(os::JoinPath(folder, name)) == os::PathKind::Regular;
  });
}

namespace {

bool HoldsTheGame(const std::string& folder) {
  // The expansion's folder is refused by its name alone, before its contents are looked at, so a
  // program of the same name inside it does not make it a second game.
  if (SameAsciiLetters(std::string_view(folder).substr(os::NameStart(folder)), kExpansionFolder)) {
    return false;
  }
  const std::string program = ChildNamed(folder, kGameImage);
  return !program.empty() && os::KindOf(program) == os::PathKind::Regular;
}

// Gathers the outcome of one walk. The methods that return bool say whether a game was found,
// repeats included, so that their callers can decide whether to report a source as empty.
class Search {
 public:
  explicit Search(const os::Places& places) : places_(places) {}

  // Moves the result out, so it is called once, after the last source.
  GameSearch Result() { return std::move(result_); }

  void Skip(const std::string& source, const std::string& reason, bool unreadable = false) {
    result_.Skipped.push_back({source, reason, unreadable});
  }

  // Takes `folder` when it holds the game; true when it does, whether or not it was found before.
  bool Offer(const std::string& folder, const std::string& source) {
    if (!HoldsTheGame(folder)) return false;
    // Recorded only after the folder proved to hold the game. A repeat answers true without a
    // second entry; answering false would make the later source report that it has no game.
    if (!seenGames_.insert(os::IdentityOf(folder)).second) return true;
    FoundGame game{folder, source, PilotsIn(folder)};
    // Without the rights to write its own folder the game's files went to the VirtualStore.
    const std::string store = VirtualStoreOf(folder, places_.LocalAppData);
    // The store takes the place of the game's own folder only when it has pilots, and then the
    // pilots found beside the program are dropped. The identity remembered above stays that of the
    // program's folder, so a later source naming it is still a repeat.
    if (!store.empty()) {
      std::vector<FoundPilot> stored = PilotsIn(store);
      if (!stored.empty())
        game = {store, source + ", redirected to the VirtualStore", std::move(stored)};
    }
    result_.Games.push_back(std::move(game));
    return true;
  }

  // A Steam root: itself a library, and the libraries its list names.
  void SteamRoot(const std::string& source, const std::string& root) {
    if (os::KindOf(root) != os::PathKind::Directory) return Skip(source, "not there");
    // Several roots can be the same folder, as when ~/.steam/steam links to the data folder's
    // Steam; the second one is passed over without a note.
    if (!seenLibraries_.insert(os::IdentityOf(root)).second) return;
    std::vector<std::string> libraries = {root};
    const std::string list = ChildNamed(ChildNamed(root, "steamapps"), kSteamLibraryList);
    if (!list.empty()) {
      std::string text;
      std::string reason;
      if (!ReadSteamFile(list, text, reason)) {
        Skip(source, list + ": " + reason, true);
      } else {
        const KeyValuesParse parse = ParseKeyValues(text);
        // A broken list is reported, yet the libraries read before the break are still searched
        // below.
        if (!parse.Error.empty()) Skip(source, list + ": " + parse.Error, true);
        if (const KeyValue* folders = parse.Root.Find("libraryfolders")) {
          for (const KeyValue& entry : folders->Children) {
            // Today's list: a block with its "path"; the older one: a number and its path.
            if (const KeyValue* path = entry.Find("path")) {
              libraries.push_back(path->Value);
            } else if (!entry.IsBlock && IsAsciiDigits(entry.Key)) {
              libraries.push_back(entry.Value);
            }
          }
        }
      }
    }
    // The root is entry 0 and is already in seenLibraries_ from the check above, hence the i > 0;
    // without it the root's own library would be skipped. When the list names the root again, that
    // entry is dropped here.
    for (std::size_t i = 0; i < libraries.size(); ++i) {
      const std::string library = SystemPath(libraries[i]);
      if (i > 0 && !seenLibraries_.insert(os::IdentityOf(library)).second) continue;
      SteamLibrary(library);
    }
  }

  // Goes from the library to steamapps, to appmanifest_361690.acf, to its AppState block's
  // installdir, and from there to steamapps/common/<installdir>. Each missing step ends with its
  // own reason.
  void SteamLibrary(const std::string& library) {
    const std::string source = "Steam library " + library;
    if (os::KindOf(library) != os::PathKind::Directory) return Skip(source, "listed but missing");
    const std::string apps = ChildNamed(library, "steamapps");
    const std::string manifest =
        ChildNamed(apps, "appmanifest_" + std::string(kSteamAppId) + ".acf");
    if (manifest.empty()) return Skip(source, "the game is not installed there");
    std::string text;
    std::string reason;
    if (!ReadSteamFile(manifest, text, reason)) {
      return Skip(source, manifest + ": " + reason, true);
    }
    const KeyValuesParse parse = ParseKeyValues(text);
    const KeyValue* state = parse.Root.Find("AppState");
    const KeyValue* folder = state != nullptr ? state->Find("installdir") : nullptr;
    // A parse error matters only when installdir was not reached; damage after it does not stop
    // the search.
    if (folder == nullptr || folder->IsBlock || folder->Value.empty()) {
      return Skip(
          source,
          manifest + ": " + (parse.Error.empty() ? std::string("no installdir") : parse.Error),
          true);
    }
    // The value is compared with the entries of common, not joined to a path, so letter case is
    // forgiven and a value containing a separator matches nothing.
    const std::string game = ChildNamed(ChildNamed(apps, "common"), folder->Value);
    if (game.empty() || !Offer(game, source)) {
      Skip(source, "no " + std::string(kGameImage) + " in steamapps/common/" + folder->Value);
    }
  }

  // A Wine prefix's usual install places: drive_c's GOG Games and Program Files folders, the
  // folders in them and one level below.
  bool Prefix(const std::string& source, const std::string& prefix, bool quiet = false) {
    const std::string drive = ChildNamed(prefix, "drive_c");
    if (drive.empty() || os::KindOf(drive) != os::PathKind::Directory) {
      // The quiet form is for walks that try folders which may be no prefix at all; their caller
      // reports once for the whole source.
      if (!quiet) Skip(source, os::Exists(prefix) ? "no drive_c" : "not there");
      return false;
    }
    std::vector<std::string> names;
    if (const os::OsError error = os::ListFolder(drive, names); error.Failed()) {
      if (!quiet) Skip(source, drive + ": " + os::ErrorText(error), true);
      return false;
    }
    bool found = false;
    for (const std::string& base : SubfoldersOf(drive)) {
      const std::string_view name = std::string_view(base).substr(os::NameStart(base));
      // "Program Files" is matched by its start to take in "Program Files (x86)" as well.
      if (!SameAsciiLetters(name, "GOG Games") && !StartsWithLetters(name, "Program Files"))
        continue;
      // The call stands left of || so that it runs even after a game was found; the other way
      // round, the remaining folders would go unsearched. The same order is kept wherever found is
      // gathered.
      found = GameFoldersIn(base, source) || found;
    }
    if (!found && !quiet) Skip(source, "no game in drive_c's GOG Games or Program Files");
    return found;
  }

  // The folders in `base` and one level below.
  bool GameFoldersIn(const std::string& base, const std::string& source) {
    bool found = false;
    for (const std::string& folder : SubfoldersOf(base)) {
      found = Offer(folder, source) || found;
      // Run whether or not the outer folder held the game, so Program Files/Publisher/Game is
      // reached as well as Program Files/Game.
      for (const std::string& inner : SubfoldersOf(folder)) found = Offer(inner, source) || found;
    }
    return found;
  }

  // A launcher's folder of prefixes: each folder in it, or one level below for one that is no
  // prefix itself.
  bool PrefixesIn(const std::string& source, const std::string& folder) {
    bool found = false;
    for (const std::string& prefix : SubfoldersOf(folder)) {
      // False also means a real prefix without the game, so its subfolders are tried too; those
      // without a drive_c of their own drop out at once.
      if (Prefix(source, prefix, true)) {
        found = true;
      } else {
        for (const std::string& inner : SubfoldersOf(prefix))
          found = Prefix(source, inner, true) || found;
      }
    }
    return found;
  }

  void Launcher(const std::string& source, const std::string& folder,
                const std::function<bool()>& look) {
    // The look runs only when the launcher's folder exists, and during this call, so the callers'
    // lambdas may capture their locals by reference.
    if (os::KindOf(folder) != os::PathKind::Directory) return Skip(source, "not there");
    if (!look()) Skip(source, "no game found");
  }

  // Steam's files name Windows folders with either separator.
  static std::string SystemPath(std::string path) {
    if constexpr (os::kWindowsConventions) std::replace(path.begin(), path.end(), '/', '\\');
    return path;
  }

 private:
  const os::Places& places_;
  GameSearch result_;
  std::set<std::string> seenGames_;
  // Shared by roots and listed libraries, so a library that one root lists is not read again when
  // it turns up as a root itself.
  std::set<std::string> seenLibraries_;
};

// 32-bit installers on 64-bit Windows write to a separate view of HKLM\SOFTWARE, so both are
// asked. When both name one folder, Offer keeps it once.
constexpr std::pair<os::RegistryView, const char*> kRegistryViews[] = {
    {os::RegistryView::Bits64, "64-bit"}, {os::RegistryView::Bits32, "32-bit"}};

// Steam's own folder, as the registry names it for this user.
void SteamOfTheRegistry(Search& search) {
  std::string steam;
  const os::OsError error =
      os::RegistryText(os::RegistryHive::CurrentUser, "Software\\Valve\\Steam", "SteamPath",
                       os::RegistryView::Bits64, steam);
  const std::string source = "Steam (HKCU\\Software\\Valve\\Steam, SteamPath)";
  if (error.Failed() || steam.empty()) return search.Skip(source, "not in the registry");
  search.SteamRoot(source + " " + Search::SystemPath(steam), Search::SystemPath(steam));
}

// The folder one value of one machine-wide key names, in both views of the registry.
void Registered(Search& search, const std::string& what, const std::string& key,
                const std::string& name) {
  for (const auto& [view, bits] : kRegistryViews) {
    const std::string source = what + " (" + bits + " registry)";
    std::string folder;
    if (os::RegistryText(os::RegistryHive::LocalMachine, key, name, view, folder).Failed() ||
        folder.empty()) {
      search.Skip(source, "not in the registry");
    } else if (!search.Offer(folder, source)) {
      search.Skip(source, folder + " holds no " + kGameImage);
    }
  }
}

// Each game GOG's installer registered, in both views.
void GogOfTheRegistry(Search& search) {
  const std::string gog = "SOFTWARE\\GOG.com\\Games";
  for (const auto& [view, bits] : kRegistryViews) {
    const std::string source = std::string("GOG (") + bits + " registry)";
    std::vector<std::string> games;
    if (os::RegistrySubkeys(os::RegistryHive::LocalMachine, gog, view, games).Failed()) {
      search.Skip(source, "not in the registry");
      continue;
    }
    bool found = false;
    for (const std::string& game : games) {
      std::string folder;
      // Value names are matched in any case: "path" and older entries' "PATH" alike.
      if (os::RegistryText(os::RegistryHive::LocalMachine, gog + "\\" + game, "path", view, folder)
              .Failed()) {
        continue;
      }
      found = search.Offer(folder, source + " " + game) || found;
    }
    // One note for each view, not for each entry: the other games registered there are expected to
    // fail Offer.
    if (!found) search.Skip(source, "no entry names a folder holding the game");
  }
}

// The registry's entries come before the guessed folder on each drive, so a game found both ways
// is described by its registry entry.
void FindOnWindows(Search& search) {
  SteamOfTheRegistry(search);
  Registered(search, "Steam's uninstall entry",
             "SOFTWARE\\Microsoft\\Windows\\CurrentVersion\\Uninstall\\Steam App " +
                 std::string(kSteamAppId),
             "InstallLocation");
  GogOfTheRegistry(search);
  Registered(search, "The CD installer",
             "SOFTWARE\\LucasArts Entertainment Company\\X-Wing vs. TIE Fighter\\1.0",
             "Install Path");
  for (const std::string& drive : os::FixedDrives()) {
    const std::string folder = os::JoinPath(os::JoinPath(drive, "GOG Games"), "Star Wars - XvT");
    if (!search.Offer(folder, "GOG's usual folder")) {
      search.Skip("GOG's usual folder " + folder, "not there");
    }
  }
}

void FindOnLinux(const os::Places& places, Search& search) {
  if (places.Home.empty()) return search.Skip("the home folder", "HOME is not set");
  const std::string& home = places.Home;
  const std::string dataHome = os::UserDataHome(places);
  const std::string steamRoots[] = {
      os::JoinPath(os::JoinPath(home, ".steam"), "steam"),
      os::JoinPath(dataHome, "Steam"),
      home + "/.var/app/com.valvesoftware.Steam/.local/share/Steam",
      home + "/snap/steam/common/.local/share/Steam",
  };
  // Native, Flatpak and Snap places are all tried, since more than one can exist; SteamRoot drops
  // those that are the same folder.
  for (const std::string& root : steamRoots) search.SteamRoot("Steam " + root, root);
  if (!places.WinePrefix.empty()) {
    search.Prefix("Wine prefix " + places.WinePrefix + " (WINEPREFIX)", places.WinePrefix);
  }
  const std::string wine = os::JoinPath(home, ".wine");
  search.Prefix("Wine prefix " + wine, wine);
  const std::string games = os::JoinPath(home, "Games");
  const std::string heroic = os::JoinPath(games, "Heroic");
  search.Launcher("Heroic " + heroic, heroic, [&] {
    bool found = false;
    for (const std::string& folder : SubfoldersOf(heroic)) {
      // Prefixes is left to PrefixesIn below, which looks inside each drive_c; the folders here
      // are offered as game folders themselves.
      if (SameAsciiLetters(folder.substr(os::NameStart(folder)), "Prefixes")) continue;
      found = search.Offer(folder, "Heroic " + heroic) || found;
      for (const std::string& inner : SubfoldersOf(folder)) {
        found = search.Offer(inner, "Heroic " + heroic) || found;
      }
    }
    return search.PrefixesIn("Heroic " + heroic, os::JoinPath(heroic, "Prefixes")) || found;
  });
  search.Launcher("Lutris " + games, games, [&] {
    bool found = false;
    for (const std::string& folder : SubfoldersOf(games)) {
      // Heroic keeps its folder inside ~/Games too and was searched just above.
      if (SameAsciiLetters(folder.substr(os::NameStart(folder)), "Heroic")) continue;
      const std::string source = "Lutris " + folder;
      // A folder here may be a Wine prefix or hold the game directly, so both are tried.
      found = search.Prefix(source, folder, true) || found;
      found = search.Offer(folder, source) || found;
      for (const std::string& inner : SubfoldersOf(folder))
        found = search.Offer(inner, source) || found;
    }
    return found;
  });
  const std::string bottles = os::JoinPath(os::JoinPath(dataHome, "bottles"), "bottles");
  search.Launcher("Bottles " + bottles, bottles,
                  [&] { return search.PrefixesIn("Bottles " + bottles, bottles); });
}

}  // namespace

std::string VirtualStoreOf(const std::string& folder, const std::string& localAppData) {
  // The length test comes first, as it guards the two indexed letters; a path without a drive
  // letter ends here.
  if (localAppData.empty() || folder.size() < 3 || folder[1] != ':' ||
      !os::IsPathSeparator(folder[2])) {
    return {};
  }
  const std::string rest = folder.substr(3);
  for (const std::string_view top : {"Program Files", "Program Files (x86)"}) {
    // The letter after the name must be a separator or the end. For "C:\Program Files (x86)\Game",
    // "Program Files" matches but a space follows at index 13, so the loop goes on; the longer
    // name is followed by "\" at index 19 and gives VirtualStore\Program Files (x86)\Game.
    if (StartsWithLetters(rest, top) &&
        (rest.size() == top.size() || os::IsPathSeparator(rest[top.size()]))) {
      return os::JoinPath(os::JoinPath(localAppData, "VirtualStore"), rest);
    }
  }
  return {};
}

GameSearch FindGames(const os::Places& places) {
  Search search(places);
  // Outside a template both branches are still compiled, so each walk must build on either system.
  if constexpr (os::kWindowsConventions) {
    FindOnWindows(search);
  } else {
    FindOnLinux(places, search);
  }
  return search.Result();
}

std::string FirstStartFolder(const GameSearch& search, std::size_t longest) {
  const FoundGame* chosen = nullptr;
  std::int64_t newest = 0;
  bool anyPilot = false;
  for (const FoundGame& game : search.Games) {
    if (game.Folder.size() > longest) continue;
    for (const FoundPilot& pilot : game.Pilots) {
      // anyPilot, not a newest of 0, marks the first pilot, so a time of 0 or earlier still
      // counts. With game A empty, B's pilot at 100 and C's at 300, the choice goes A, B, C; on a
      // tie the earlier game stays.
      if (!anyPilot || pilot.Modified > newest) {
        newest = pilot.Modified;
        chosen = &game;
        anyPilot = true;
      }
    }
    if (!anyPilot && chosen == nullptr) chosen = &game;
  }
  return chosen != nullptr ? chosen->Folder : std::string();
}

}  // namespace quorvex
