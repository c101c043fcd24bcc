/*
 * Builds small home folders on disk, runs FindGames over them and compares what was found and what
 * was skipped with expected lines of text. FakeHome writes the folders, Steam files and links;
 * Found and SkippedAs then flatten the GameSearch into strings, with the home's real path turned
 * into ~ so that the expectations do not depend on where the temporary folder lies. Lines are
 * compared in order, so the order of the search is tested along with its results. The last test
 * needs no disk: it hands FirstStartFolder results made by hand.
 */
#include "game/GameFinder.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <chrono>
#include <filesystem>
#include <functional>

#include "tests/support/PilotImage.h"
#include "tests/support/TestFiles.h"

namespace quorvex {
namespace {

namespace fs = std::filesystem;

// A home folder written out by a test: game folders, Steam's files, links.
class FakeHome {
 public:
  const std::string& Path() const { return dir_.Path(); }
  // Takes a path without a leading slash. The finder is given absolute paths, so link targets and
  // library paths written into Steam's files go through here too.
  std::string At(const std::string& relative) const { return dir_.Path() + "/" + relative; }

  // A folder holding the game under the name `program`, and a pilot named `pilot` for each
  // file name given.
  FakeHome& Game(const std::string& folder, std::vector<std::string> pilots = {"test0.plt"},
                 const std::string& program = "z_xvt__.exe") {
    // Creates missing parents and accepts folders that are already there, so one case can place
    // several games in the same prefix, or one game inside another.
    fs::create_directories(At(folder));
    // Two bytes are enough to stand for the program here: the cases that expect a game to be found
    // have nothing more in it.
    test::WriteBytes(At(folder + "/" + program), {'M', 'Z'});
    for (const std::string& pilot : pilots) {
      // The same name and rating for each pilot is why the expected lines end in "Keyan 3"; pilots
      // are told apart by file name. The image has 9000 bytes, while the case of the unread pilot
      // writes one of 8998.
      test::PilotImage(9000).Name("Keyan").Rating(3).WriteTo(At(folder + "/" + pilot));
    }
    return *this;
  }
  // Writes the text byte for byte, without adding a line end, so a case can leave a file broken
  // off in the middle of a quote.
  FakeHome& Text(const std::string& file, const std::string& text) {
    fs::create_directories(fs::path(At(file)).parent_path());
    test::WriteBytes(At(file), test::Bytes(text.begin(), text.end()));
    return *this;
  }
  // A Steam library's record of the game installed in steamapps/common/`installdir`.
  FakeHome& Manifest(const std::string& library, const std::string& installdir) {
    // Writes the record alone. The folder it names comes from a separate call of Game, or is left
    // out to test a record that leads nowhere.
    return Text(library + "/steamapps/appmanifest_361690.acf",
                "\"AppState\"\n{\n\t\"appid\"\t\t\"361690\"\n\t\"installdir\"\t\t\"" + installdir +
                    "\"\n}\n");
  }
  // The target is stored as given and need not exist yet, which lets a case link a folder to
  // itself. A relative target would be resolved from the link's own folder, not from the home, so
  // callers pass At(...).
  FakeHome& Link(const std::string& link, const std::string& target) {
    fs::create_directories(fs::path(At(link)).parent_path());
    fs::create_directory_symlink(target, At(link));
    return *this;
  }
  // Sets the home and leaves the other fields at their defaults; a test that wants a WINEPREFIX
  // sets WinePrefix on the copy it gets.
  os::Places Places() const {
    os::Places places;
    places.Home = Path();
    return places;
  }

 private:
  test::TempDir dir_;
};

// Each found folder as "FOLDER from SOURCE: PILOT NAME RATING, …", the home as ~.
std::vector<std::string> Found(const GameSearch& search, const std::string& home) {
  // Replaces until the home no longer occurs, as a line can name it in both folder and source.
  // `home` must not be empty: an empty string is found at position 0 each time and the loop would
  // not end.
  const auto homeless = [&](std::string text) {
    for (std::size_t at; (at = text.find(home)) != std::string::npos;)
      text.replace(at, home.size(), "~");
    return text;
  };
  std::vector<std::string> found;
  for (const FoundGame& game : search.Games) {
    std::string line = homeless(game.Folder) + " from " + homeless(game.Source) + ":";
    for (const FoundPilot& pilot : game.Pilots) {
      // For a pilot that was not read, name and rating are left out and "unread" stands in their
      // place.
      line += " " + pilot.FileName + " " +
              (pilot.Read ? NameText(pilot.Name) + " " + std::to_string(pilot.Rating) : "unread");
    }
    found.push_back(line);
  }
  return found;
}

// The skipped sources whose name holds `part`, as "SOURCE: REASON", the home as ~, and
// " (unreadable)" after those that are there but could not be read; those that are not there
// left out.
std::vector<std::string> SkippedAs(const GameSearch& search, const std::string& part,
                                   const std::string& home) {
  std::vector<std::string> skipped;
  for (const SkippedSource& source : search.Skipped) {
    // A small fake home lacks most of the places searched, so "not there" entries would swamp the
    // expectations. `part` is compared with the source as reported, before the home becomes ~.
    if (source.Source.find(part) == std::string::npos || source.Reason == "not there") continue;
    std::string line =
        source.Source + ": " + source.Reason + (source.Unreadable ? " (unreadable)" : "");
    for (std::size_t at; (at = line.find(home)) != std::string::npos;)
      line.replace(at, home.size(), "~");
    skipped.push_back(line);
  }
  return skipped;
}

// A library list in which each number opens a block with its own "path". ROOT and LIB are
// placeholders that a case fills with absolute paths; the search for them minds letter case, so
// "libraryfolders" is not touched. The numbers under "apps" are keys too, but one level deeper,
// and name no library.
const std::string kToday = R"("libraryfolders"
{
	"0"
	{
		"path"		"ROOT"
		"label"		""
		"apps"
		{
			"228980"		"123"
		}
	}
	"1"
	{
		"path"		"LIB"
		"apps"
		{
			"361690"		"612345"
		}
	}
}
)";

// Starts again from the front after each replacement, so `with` must not contain `what`, or the
// loop never ends. In nested calls the outer one also scans the text that the inner one put in.
std::string Replaced(std::string text, const std::string& what, const std::string& with) {
  for (std::size_t at; (at = text.find(what)) != std::string::npos;)
    text.replace(at, what.size(), with);
  return text;
}

// Each row gets a home of its own, so its expected list is complete: a folder found in addition
// fails the case just as a missing one does.
TEST(GameFinder, EachPlaceOnLinux) {
  struct Case {
    const char* label;
    std::function<void(FakeHome&)> make;
    std::vector<std::string> found;
    // Relative to the home, whose path is not known until the case runs. Empty leaves WinePrefix
    // unset, and the default lets most rows omit it.
    std::string wineprefix = {};
  };
  const std::string steam = ".local/share/Steam";
  const Case cases[] = {
      {"nothing anywhere", [](FakeHome&) {}, {}},
      {"Steam's own library",
       [&](FakeHome& home) {
         home.Manifest(steam, "STAR WARS X-Wing vs TIE Fighter")
             .Game(steam + "/steamapps/common/STAR WARS X-Wing vs TIE Fighter");
       },
       {"~/.local/share/Steam/steamapps/common/STAR WARS X-Wing vs TIE Fighter from Steam library "
        "~/.local/share/Steam: test0.plt Keyan 3"}},
      {"~/.steam/steam a link to it: one library, named by the link",
       [&](FakeHome& home) {
         // The game is reachable by two paths, through the link and directly. The single expected
         // line settles both that it counts once and which path is shown.
         home.Manifest(steam, "XvT")
             .Game(steam + "/steamapps/common/XvT")
             .Link(".steam/steam", home.At(steam));
       },
       {"~/.steam/steam/steamapps/common/XvT from Steam library ~/.steam/steam: test0.plt Keyan "
        "3"}},
      {"the game in a second library, today's list",
       [&](FakeHome& home) {
         // The Steam root is listed but has no manifest, so the one game expected can come only
         // from the second library, through the path put in for LIB.
         home.Text(steam + "/steamapps/libraryfolders.vdf",
                   Replaced(Replaced(kToday, "ROOT", home.At(steam)), "LIB", home.At("mnt/games")))
             .Manifest("mnt/games", "XvT")
             .Game("mnt/games/steamapps/common/XvT");
       },
       {"~/mnt/games/steamapps/common/XvT from Steam library ~/mnt/games: test0.plt Keyan 3"}},
      {"the older list, which leaves out the root",
       [&](FakeHome& home) {
         // Here a number maps straight to a path instead of opening a block. The root is not in
         // the list and is still expected, ahead of the listed library; the pilots root.plt and
         // test0.plt show which folder each line came from.
         home.Text(steam + "/steamapps/libraryfolders.vdf",
                   "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1700000000\"\n"
                   "\t\"ContentStatsID\"\t\t\"-1\"\n\t\"1\"\t\t\"" +
                       home.At("old") + "\"\n}\n")
             .Manifest("old", "XvT")
             .Game("old/steamapps/common/XvT")
             .Manifest(steam, "XvT")
             .Game(steam + "/steamapps/common/XvT", {"root.plt"});
       },
       {"~/.local/share/Steam/steamapps/common/XvT from Steam library ~/.local/share/Steam: "
        "root.plt "
        "Keyan 3",
        "~/old/steamapps/common/XvT from Steam library ~/old: test0.plt Keyan 3"}},
      {"the Flatpak Steam",
       [](FakeHome& home) {
         const std::string root = ".var/app/com.valvesoftware.Steam/.local/share/Steam";
         home.Manifest(root, "XvT").Game(root + "/steamapps/common/XvT");
       },
       {"~/.var/app/com.valvesoftware.Steam/.local/share/Steam/steamapps/common/XvT from Steam "
        "library "
        "~/.var/app/com.valvesoftware.Steam/.local/share/Steam: test0.plt Keyan 3"}},
      {"the Snap Steam",
       [](FakeHome& home) {
         const std::string root = "snap/steam/common/.local/share/Steam";
         home.Manifest(root, "XvT").Game(root + "/steamapps/common/XvT");
       },
       {"~/snap/steam/common/.local/share/Steam/steamapps/common/XvT from Steam library "
        "~/snap/steam/common/.local/share/Steam: test0.plt Keyan 3"}},
      {"names in any letter case",
       [&](FakeHome& home) {
         // Folder, key and program differ in case from the usual spelling, and "XVT" in the
         // manifest must match the folder xvt. The expected line shows the spelling on disk.
         // notes.txt holds a full pilot image too, so its absence shows that the file name decides
         // what is listed.
         home.Text(steam + "/SteamApps/appmanifest_361690.acf",
                   R"("appstate" { "InstallDir" "XVT" })")
             .Game(steam + "/SteamApps/Common/xvt", {"Pilot.PLT", "notes.txt"}, "Z_XVT__.EXE");
       },
       {"~/.local/share/Steam/SteamApps/Common/xvt from Steam library ~/.local/share/Steam: "
        "Pilot.PLT "
        "Keyan 3"}},
      {"WINEPREFIX",
       [](FakeHome& home) { home.Game("prefix/drive_c/GOG Games/Star Wars - XvT"); },
       {"~/prefix/drive_c/GOG Games/Star Wars - XvT from Wine prefix ~/prefix (WINEPREFIX): "
        "test0.plt Keyan 3"},
       "prefix"},
      {"~/.wine, one level below Program Files (x86)",
       [](FakeHome& home) { home.Game(".wine/drive_c/Program Files (x86)/LucasArts/XvT"); },
       {"~/.wine/drive_c/Program Files (x86)/LucasArts/XvT from Wine prefix ~/.wine: test0.plt "
        "Keyan 3"}},
      {"Heroic's game folder and a game in one of its prefixes",
       [](FakeHome& home) {
         // One game lies directly in Heroic's folder, the other deep inside a prefix below it.
         // Both lines name ~/Games/Heroic as the source, not the prefix.
         home.Game("Games/Heroic/Star Wars - XvT")
             .Game("Games/Heroic/Prefixes/default/XvT/drive_c/GOG Games/XvT", {"b.plt"});
       },
       {"~/Games/Heroic/Star Wars - XvT from Heroic ~/Games/Heroic: test0.plt Keyan 3",
        "~/Games/Heroic/Prefixes/default/XvT/drive_c/GOG Games/XvT from Heroic ~/Games/Heroic: "
        "b.plt "
        "Keyan 3"}},
      {"Lutris",
       [](FakeHome& home) { home.Game("Games/xvt/drive_c/Program Files/XvT"); },
       {"~/Games/xvt/drive_c/Program Files/XvT from Lutris ~/Games/xvt: test0.plt Keyan 3"}},
      {"Bottles",
       [](FakeHome& home) {
         // The source is the folder that holds the bottles, unlike the Lutris case above, where it
         // is the prefix itself.
         home.Game(".local/share/bottles/bottles/Games/drive_c/GOG Games/XvT");
       },
       {"~/.local/share/bottles/bottles/Games/drive_c/GOG Games/XvT from Bottles "
        "~/.local/share/bottles/bottles: test0.plt Keyan 3"}},
      {"outside the places searched, or deeper",
       [](FakeHome& home) {
         // Three misses: Downloads is not searched, drive_c/Games is not among the folders looked
         // into, and a/b/XvT lies two levels below Program Files, where LucasArts/XvT, at one
         // level, is found.
         home.Game("Downloads/XvT")
             .Game(".wine/drive_c/Games/XvT")
             .Game(".wine/drive_c/Program Files/a/b/XvT");
       },
       {}},
      {"one folder named by three sources, found once",
       [&](FakeHome& home) {
         // Steam reaches the folder through its link, and WINEPREFIX and ~/.wine both name the
         // prefix that holds it. A link named by a manifest is followed, unlike the links met
         // while walking in the next case.
         home.Game(".wine/drive_c/GOG Games/XvT")
             .Manifest(steam, "XvT")
             .Link(steam + "/steamapps/common/XvT", home.At(".wine/drive_c/GOG Games/XvT"));
       },
       {"~/.local/share/Steam/steamapps/common/XvT from Steam library ~/.local/share/Steam: "
        "test0.plt "
        "Keyan 3"},
       ".wine"},
      {"links walked into are not followed, and loops end",
       [](FakeHome& home) {
         // A walk that followed links would report elsewhere/XvT, go round through loop, which
         // leads back to the folder above it, or fail on GOG Games, which points to itself.
         home.Game("elsewhere/XvT")
             .Link(".wine/drive_c/Program Files/XvT", home.At("elsewhere/XvT"))
             .Link(".wine/drive_c/Program Files/loop", home.At(".wine/drive_c"))
             .Link(".wine/drive_c/GOG Games", home.At(".wine/drive_c/GOG Games"));
       },
       {}},
      {"the expansion's folder is not the game's",
       [](FakeHome& home) {
         // The inner folder has the same program name but for its letter case, so the program
         // alone would make it a second game.
         home.Game(".wine/drive_c/GOG Games/XvT")
             .Game(".wine/drive_c/GOG Games/XvT/BalanceOfPower", {"bop.pl2"}, "Z_XVT__.EXE");
       },
       {"~/.wine/drive_c/GOG Games/XvT from Wine prefix ~/.wine: test0.plt Keyan 3"}},
      {"every game of a prefix, not only the first",
       [](FakeHome& home) {
         // Two games side by side and a third under another folder of the same prefix, each with
         // its own pilot. GOG Games is expected before Program Files.
         home.Game(".wine/drive_c/GOG Games/XvT", {"a.plt"})
             .Game(".wine/drive_c/GOG Games/XvT copy", {"b.plt"})
             .Game(".wine/drive_c/Program Files/LucasArts/XvT", {"c.plt"});
       },
       {"~/.wine/drive_c/GOG Games/XvT from Wine prefix ~/.wine: a.plt Keyan 3",
        "~/.wine/drive_c/GOG Games/XvT copy from Wine prefix ~/.wine: b.plt Keyan 3",
        "~/.wine/drive_c/Program Files/LucasArts/XvT from Wine prefix ~/.wine: c.plt Keyan 3"}},
      {"a folder named as a pilot is none",
       [](FakeHome& home) {
         home.Game(".wine/drive_c/GOG Games/XvT");
         // The name ends in .plt, so only a check of the entry's type can keep it out of the list.
         fs::create_directories(home.At(".wine/drive_c/GOG Games/XvT/saved.plt"));
       },
       {"~/.wine/drive_c/GOG Games/XvT from Wine prefix ~/.wine: test0.plt Keyan 3"}},
      {"a short pilot is listed, unread",
       [](FakeHome& home) {
         home.Game(".wine/drive_c/GOG Games/XvT", {});
         // Game is called with no pilots, so this is the folder's one pilot. It must be listed
         // even though it could not be read, rather than dropped.
         test::PilotImage(8998).WriteTo(home.At(".wine/drive_c/GOG Games/XvT/short.plt"));
       },
       {"~/.wine/drive_c/GOG Games/XvT from Wine prefix ~/.wine: short.plt unread"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FakeHome home;
    c.make(home);
    os::Places places = home.Places();
    if (!c.wineprefix.empty()) places.WinePrefix = home.At(c.wineprefix);
    EXPECT_EQ(Found(FindGames(places), home.Path()), c.found);
  }
}

// Whatever Steam's files hold, the source is skipped with the reason, and the rest is searched.
TEST(GameFinder, BrokenSteamFilesAreSkippedWithTheReason) {
  const std::string steam = ".local/share/Steam";
  std::string deep;
  // Forty blocks are opened and none is closed. The expected reason is the depth limit of 32, so
  // the parser has to stop there before it reaches the missing ends.
  for (int i = 0; i < 40; ++i) deep += "\"k\" {";
  struct Case {
    const char* label;
    // The contents of libraryfolders.vdf and, below, of the manifest. Empty means that the file is
    // not written, not that it is written empty.
    std::string list;
    std::string manifest;
    std::vector<std::string> reasons;
  };
  const std::string list =
      "Steam ~/.local/share/Steam: ~/.local/share/Steam/steamapps/libraryfolders.vdf: ";
  const std::string library = "Steam library ~/.local/share/Steam: ";
  // Follows the list's own error in the first cases: a broken list does not keep the Steam root
  // from being searched as a library. The manifest cases lack it, since there a manifest exists
  // and its own fault is the reason.
  const std::string notThere = library + "the game is not installed there";
  const std::string acf = library + "~/.local/share/Steam/steamapps/appmanifest_361690.acf: ";
  // The binary text is given its length, 8, because it ends in a zero byte that a plain C string
  // would lose, and its literal is split after \x7F because the E that follows would be read as
  // another hex digit. The huge file is one byte over the limit: 1048576 + 1 = 1048577, the size
  // in the reason.
  const Case cases[] = {
      {"a quote left open",
       "\"libraryfolders\" { \"0\" { \"path\" \"/x",
       "",
       {list + "line 1: a quote left open (unreadable)", notThere}},
      {"binary",
       std::string("\x7F"
                   "ELF\x02\x01\x01\x00",
                   8),
       "",
       {list + "line 1: something other than a quoted key (unreadable)", notThere}},
      {"nested too deep",
       deep,
       "",
       {list + "line 1: blocks nested deeper than 32 (unreadable)", notThere}},
      {"huge",
       std::string(kSteamFileMaxSize + 1, ' '),
       "",
       {list + "too large for a Steam file (1048577 bytes) (unreadable)", notThere}},
      {"a library listed but missing",
       "\"libraryfolders\" { \"1\" { \"path\" \"/nowhere/at/all\" } }",
       "",
       {notThere, "Steam library /nowhere/at/all: listed but missing"}},
      {"a manifest cut short",
       "",
       "\"AppState\" { \"installdir\" \"XvT",
       {acf + "line 1: a quote left open (unreadable)"}},
      {"a manifest without installdir",
       "",
       "\"AppState\" { \"appid\" \"361690\" }",
       {acf + "no installdir (unreadable)"}},
      {"installdir naming nothing",
       "",
       "\"AppState\" { \"installdir\" \"Gone\" }",
       {library + "no z_xvt__.exe in steamapps/common/Gone"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    FakeHome home;
    // A sound game outside Steam, there in each case to show that the search goes on after the
    // fault.
    home.Game(".wine/drive_c/GOG Games/XvT");
    // Makes the Steam root exist even when a case writes only one of the two files.
    fs::create_directories(home.At(steam + "/steamapps"));
    if (!c.list.empty()) home.Text(steam + "/steamapps/libraryfolders.vdf", c.list);
    if (!c.manifest.empty()) home.Text(steam + "/steamapps/appmanifest_361690.acf", c.manifest);
    const GameSearch search = FindGames(home.Places());
    EXPECT_EQ(SkippedAs(search, "Steam", home.Path()), c.reasons);
    // The rest of the search went on.
    EXPECT_EQ(Found(search, home.Path()),
              std::vector<std::string>{
                  "~/.wine/drive_c/GOG Games/XvT from Wine prefix ~/.wine: test0.plt Keyan 3"});
  }
}

// A folder found by one source is no reason for a later one to say it found no game; a Steam
// root reached through a link is read once; the older library list's other numbers (its stats'
// keys) name no library.
TEST(GameFinder, WhatIsFoundOnceIsSaidOnce) {
  const std::string steam = ".local/share/Steam";
  FakeHome home;
  home.Game(".wine/drive_c/GOG Games/XvT")
      .Link(".steam/steam", home.At(steam))
      .Text(steam + "/steamapps/libraryfolders.vdf",
            "\"LibraryFolders\"\n{\n\t\"TimeNextStatsReport\"\t\t\"1700000000\"\n"
            "\t\"ContentStatsID\"\t\t\"-1\"\n\t\"1\"\t\t\"/nowhere\"\n\t\"2\" \"x");
  os::Places places = home.Places();
  // The same folder as the default prefix under the home, so two sources lead to one game; the
  // expected line credits WINEPREFIX.
  places.WinePrefix = home.At(".wine");
  const GameSearch search = FindGames(places);
  EXPECT_EQ(Found(search, home.Path()),
            std::vector<std::string>{"~/.wine/drive_c/GOG Games/XvT from Wine prefix ~/.wine "
                                     "(WINEPREFIX): test0.plt Keyan 3"});
  // The default prefix finds nothing new, and must not be reported as holding no game.
  EXPECT_EQ(SkippedAs(search, "Wine", home.Path()), std::vector<std::string>{});
  // One reason for the broken list, one for the root and one for /nowhere. A root read twice would
  // repeat the first two, and the stats' keys taken as libraries would add more.
  EXPECT_EQ(SkippedAs(search, "Steam", home.Path()),
            (std::vector<std::string>{
                "Steam ~/.steam/steam: ~/.steam/steam/steamapps/libraryfolders.vdf: line 6: a "
                "quote left open (unreadable)",
                "Steam library ~/.steam/steam: the game is not installed there",
                "Steam library /nowhere: listed but missing"}));
}

TEST(GameFinder, AnUnreadableFolderIsSkipped) {
  FakeHome home;
  home.Game(".wine/drive_c/Program Files/XvT").Game("Games/Heroic/XvT");
  ::chmod(home.At(".wine/drive_c").c_str(), 0);
  // Declared outside the block because the result is checked after the guard has ended.
  GameSearch search;
  {
    // Mode 0 does not stop a process running as root, and the test depends on the refusal. The
    // guard covers the search alone and ends before the mode is put back.
    const test::FilePermissionsObeyed obeyed;
    search = FindGames(home.Places());
  }
  ::chmod(home.At(".wine/drive_c").c_str(), 0755);
  EXPECT_EQ(
      Found(search, home.Path()),
      std::vector<std::string>{"~/Games/Heroic/XvT from Heroic ~/Games/Heroic: test0.plt Keyan 3"});
  // The prefix is there but cannot be entered, so the reason names drive_c and carries the
  // unreadable mark, where an absent prefix would have been filtered out as "not there".
  EXPECT_EQ(SkippedAs(search, ".wine", home.Path()),
            std::vector<std::string>{
                "Wine prefix ~/.wine: ~/.wine/drive_c: File access denied (unreadable)"});
}

// The first start's folder: the one whose newest pilot changed last, the first found when no
// folder has pilots, and never one longer than the caller can keep (the settings' 255 bytes).
TEST(GameFinder, TheFirstStartsFolder) {
  const auto at = [](std::int64_t seconds) { return seconds; };
  // The pilot is filled in by position, so a change in the order of FoundPilot's fields has to be
  // followed here. An empty `times` gives a folder without pilots.
  const auto game = [](const std::string& folder, std::vector<std::int64_t> times) {
    FoundGame found{folder, "test", {}};
    for (const std::int64_t time : times) found.Pilots.push_back({"p.plt", {}, 0, true, time});
    return found;
  };
  struct Case {
    const char* label;
    std::vector<FoundGame> games;
    std::string chosen;
  };
  // The slash and 255 letters make 256 bytes, one over the limit passed below. Dropping the slash
  // with substr(1) leaves exactly 255, so the two last cases stand on either side of the limit.
  const std::string tooLong = "/" + std::string(255, 'x');
  // Times are chosen so that a folder's newest pilot decides, not its first: /b with 50 and 200
  // beats /a with 100. The folder that is too long has the newest pilot, 900 against 1, and still
  // loses; at 255 bytes the same times make it win.
  const Case cases[] = {
      {"none", {}, ""},
      {"the newer pilots win", {game("/a", {at(100), at(300)}), game("/b", {at(200)})}, "/a"},
      {"in any order", {game("/a", {at(100)}), game("/b", {at(50), at(200)})}, "/b"},
      {"a folder with pilots before one without", {game("/a", {}), game("/b", {at(1)})}, "/b"},
      {"no pilots anywhere: the first", {game("/a", {}), game("/b", {})}, "/a"},
      {"too long for the settings", {game(tooLong, {at(900)}), game("/b", {at(1)})}, "/b"},
      {"255 bytes fit",
       {game(tooLong.substr(1), {at(900)}), game("/b", {at(1)})},
       tooLong.substr(1)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    // The second member, the skipped sources, is left empty; the choice is tested on the found
    // games alone.
    EXPECT_EQ(FirstStartFolder({c.games, {}}, 255), c.chosen);
  }
}

}  // namespace
}  // namespace quorvex
