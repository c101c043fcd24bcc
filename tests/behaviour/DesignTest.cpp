// The design tables against the designed values, written out: every window that walks the
// tables is only as right as they are.
#include "behaviour/Design.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/ExpectedTexts.h"

namespace quorvex {
namespace {

// One expected control. Font, colours, flags, list items and category are not part of it; the
// tests check those by name after the rows.
struct Row {
  const char* name;
  // Empty for a control that sits directly in the window.
  const char* parent;
  // Relative to the parent, not to the window: Button2 at 11, 18 lies in GroupBox1, which has its
  // own place at 350, 75.
  Rect place;
  std::string caption;
  const char* toolTip;
  const char* accessibleName;
  // Counted among the controls of one parent, so the same number comes back in each group.
  int tabOrder;  // -1: takes no focus
  Command click;
};

// Compares row by row in the design's own order, so a control that moves within the table fails
// even if nothing else about it changed. The size is asserted first because the loop steps through
// the design without looking for its end. That assertion leaves only this helper; the calling test
// goes on with its later checks.
void ExpectRows(const WindowDesign& design, std::initializer_list<Row> rows) {
  ASSERT_EQ(design.Controls.size(), rows.size());
  auto control = design.Controls.begin();
  for (const Row& row : rows) {
    // Every row fails at the same source lines, so the name is what tells them apart.
    SCOPED_TRACE(row.name);
    EXPECT_EQ(control->Name, row.name);
    EXPECT_EQ(control->Parent, row.parent);
    EXPECT_EQ(control->Place, row.place);
    EXPECT_EQ(control->Caption, row.caption);
    EXPECT_EQ(control->ToolTip, row.toolTip);
    EXPECT_EQ(control->AccessibleName, row.accessibleName);
    EXPECT_EQ(control->TabOrder.value_or(-1), row.tabOrder);
    EXPECT_EQ(control->Click, row.click);
    ++control;
  }
}

// Puts a space after each name, the last one too, which is why the expected strings end in a
// space.
std::string Names(const std::vector<const Control*>& controls) {
  std::string names;
  for (const Control* control : controls) names += std::string(control->Name) + " ";
  return names;
}

TEST(Design, MainWindow) {
  const WindowDesign& design = MainWindowDesign();
  EXPECT_EQ(design.Title, "Quorvex");
  EXPECT_EQ(design.ClientWidth, 544);
  EXPECT_EQ(design.ClientHeight, 314);
  // The width and height are those of the client area again, so a change of size has to be made in
  // both places.
  EXPECT_EQ(design.Position, (Rect{470, 99, 544, 314}));
  const char* none = "";
  // The six score buttons share this command; which report they ask for is in their category,
  // checked below.
  const Command show = Command::ShowReport;
  // This is the table's order, not the Tab order: Button2 with 3 stands before Button10 with 0.
  // CreationOrder does the sorting, and its own test pins the result.
  ExpectRows(
      design,
      {
          {"tabs", none, {0, -2, 544, 315}, none, none, none, -1, Command::None},
          {"EditSelectPage",
           "tabs",
           {5, 26, 534, 284},
           "Edit/Select",
           none,
           none,
           0,
           Command::None},
          {"MissionViewPage",
           "tabs",
           {5, 26, 534, 284},
           "Mission View",
           none,
           none,
           1,
           Command::None},
          {"GroupBox2", "EditSelectPage", {7, 5, 519, 61}, " Edit ", none, none, 3, Command::None},
          {"PilotName",
           "GroupBox2",
           {10, 20, 121, 24},
           none,
           "Pilot name",
           "Pilot name",
           0,
           Command::None},
          {"RatingBox",
           "GroupBox2",
           {145, 20, 145, 24},
           none,
           "Pilot rating",
           "Pilot rating",
           1,
           Command::None},
          {"RTCheck",
           "EditSelectPage",
           {189, 260, 129, 17},
           "Get Custom only",
           "Skip original missions used by XvT (T=1-7, M=1-11, C=1-16))",
           "Get Custom only",
           0,
           Command::None},
          {"GroupBox1",
           "EditSelectPage",
           {350, 75, 181, 206},
           " Get Mission Scores ",
           none,
           none,
           1,
           Command::None},
          {"Button2",
           "GroupBox1",
           {11, 18, 159, 28},
           "Rebel Training",
           none,
           "Rebel Training",
           3,
           show},
          {"Button3", "GroupBox1", {11, 48, 159, 28}, "Rebel Melee", none, "Rebel Melee", 4, show},
          {"Button6",
           "GroupBox1",
           {11, 78, 159, 28},
           "Rebel Combat",
           none,
           "Rebel Combat",
           5,
           show},
          {"Button10",
           "GroupBox1",
           {11, 108, 159, 28},
           "Imperial Training",
           none,
           "Imperial Training",
           0,
           show},
          {"Button1",
           "GroupBox1",
           {11, 138, 159, 28},
           "Imperial Melee",
           none,
           "Imperial Melee",
           2,
           show},
          {"Button17",
           "GroupBox1",
           {11, 168, 159, 28},
           "Imperial Combat",
           none,
           "Imperial Combat",
           1,
           show},
          {"RMCheck",
           "EditSelectPage",
           {24, 260, 156, 17},
           "Skip empty missions",
           "Skip missions with 0 score and 0 time",
           "Skip empty missions",
           2,
           Command::None},
          {"Memo2", "EditSelectPage", {9, 83, 335, 170}, none, none, "Help", 4, Command::None},
          {"Memo1",
           "MissionViewPage",
           {92, 5, 436, 276},
           none,
           none,
           "Mission report",
           0,
           Command::None},
          {"Button5",
           "MissionViewPage",
           {4, 6, 83, 30},
           "Save TXT",
           none,
           "Save TXT",
           1,
           Command::SaveText},
          {"Button4",
           "MissionViewPage",
           {4, 42, 83, 30},
           "Clear",
           none,
           "Clear",
           2,
           Command::ClearReport},
      });

  // The buttons' categories, the lists, fonts, colours and states.
  const std::pair<const char*, MissionCategory> categories[] = {
      {"Button2", MissionCategory::RebelTraining}, {"Button3", MissionCategory::RebelMelee},
      {"Button6", MissionCategory::RebelCombat},   {"Button10", MissionCategory::ImperialTraining},
      {"Button1", MissionCategory::ImperialMelee}, {"Button17", MissionCategory::ImperialCombat},
  };
  // As the buttons share one command, two swapped categories would pass the rows above and show up
  // only here.
  for (const auto& [name, category] : categories) {
    EXPECT_EQ(FindControl(design, name)->Category, category) << name;
  }
  const Control& rating = *FindControl(design, "RatingBox");
  // Asserted because the loop uses one index for both lists.
  ASSERT_EQ(rating.Items.size(), test::kRatingNamesShown.size());
  for (std::size_t i = 0; i < rating.Items.size(); ++i) {
    EXPECT_EQ(rating.Items[i], test::kRatingNamesShown[i]) << i;
  }
  EXPECT_EQ(rating.ItemHeight, 16);
  // Every rating at once when the list drops down.
  EXPECT_EQ(rating.VisibleRows, 25);
  EXPECT_TRUE(rating.Flags & kTypable);
  EXPECT_EQ(FindControl(design, "tabs")->Font, DesignFont::TabCaption);
  const Control& report = *FindControl(design, "Memo1");
  EXPECT_EQ(report.Font, DesignFont::Report);
  EXPECT_EQ(report.TextColour, (Colour{0, 0, 0}));
  // Compared whole, not bit by bit, so an extra flag fails too. That pins the report as editable:
  // kReadOnly belongs to Memo2 only.
  EXPECT_EQ(report.Flags, kVerticalScroll | kWrapsLines | kEnterStartsNoLine);
  EXPECT_EQ(FindControl(design, "Memo2")->Flags,
            kVerticalScroll | kWrapsLines | kReadOnly | kShowsHelpText);
  // The two boxes start in different states, and FakeWindow starts its customOnly and skipEmpty
  // the same way. Change one and the other has to follow.
  EXPECT_FALSE(FindControl(design, "RTCheck")->Flags & kChecked);
  EXPECT_TRUE(FindControl(design, "RMCheck")->Flags & kChecked);
  // An unknown name gives a null pointer, not an error, so code that follows the result directly
  // has to use a name from the design.
  EXPECT_EQ(FindControl(design, "nothing"), nullptr);
}

// Flattens each item to name:caption:menu. A top-level menu belongs to no other, so its last part
// is empty, as in "File1:File: ".
TEST(Design, MainMenu) {
  std::string items;
  for (const MenuItem& item : MainMenuDesign()) {
    items += std::string(item.Name) + ":" + std::string(item.Caption) + ":" +
             std::string(item.Menu) + " ";
  }
  EXPECT_EQ(items,
            "File1:File: LoadPilot1:Load Pilot:File1 SavePilot1:Save Pilot:File1 "
            "Backups1:Backups...:File1 Exit1:Exit:File1 Info1:Info: About1:About:Info1 ");
  // One command for each item in the string above, in the same order; a new menu item has to be
  // added to both. The entries that only open a menu, File1 and Info1, carry None.
  const Command commands[] = {Command::None,    Command::LoadPilot, Command::SavePilot,
                              Command::Backups, Command::Exit,      Command::None,
                              Command::About};
  for (std::size_t i = 0; i < MainMenuDesign().size(); ++i) {
    EXPECT_EQ(MainMenuDesign()[i].Click, commands[i]) << i;
  }
}

TEST(Design, BackupsBox) {
  const WindowDesign& design = BackupsBoxDesign();
  EXPECT_EQ(design.Title, "Backups");
  EXPECT_EQ(design.ClientWidth, 460);
  EXPECT_EQ(design.ClientHeight, 259);
  EXPECT_EQ(design.Position, std::nullopt) << "centred";
  const char* none = "";
  // Here the table's order is the Tab order as well. The places leave a margin of 8: the list ends
  // at 8 + 444 = 452 of 460, the close button at 352 + 100 = 452, and the buttons' lower edge at
  // 224 + 27 = 251 of 259.
  ExpectRows(design,
             {
                 {"BackupsLabel",
                  none,
                  {8, 8, 444, 13},
                  "&Backups, newest first:",
                  none,
                  none,
                  0,
                  Command::None},
                 {"BackupList", none, {8, 24, 444, 190}, none, none, "Backups", 1, Command::None},
                 {"RestoreButton",
                  none,
                  {8, 224, 100, 27},
                  "Restore",
                  none,
                  "Restore",
                  2,
                  Command::RestoreBackup},
                 {"ShowFolderButton",
                  none,
                  {116, 224, 100, 27},
                  "Show folder",
                  none,
                  "Show folder",
                  3,
                  Command::ShowBackupFolder},
                 {"CloseButton",
                  none,
                  {352, 224, 100, 27},
                  "Close",
                  none,
                  "Close",
                  4,
                  Command::CloseBackups},
             });
  // The label names the list: it comes just before it, as screen readers and access keys
  // take a label's control.
  EXPECT_EQ(Names(CreationOrder(design, "")),
            "BackupsLabel BackupList RestoreButton ShowFolderButton CloseButton ");
  // The time and the path go into the question unchanged. Its last sentence is a promise to the
  // user, so the wording and the order of steps in a restore have to change together.
  EXPECT_EQ(RestoreQuestion("2026-12-26 11:15:00", "/games/test0.plt"),
            "Restore the copy of 2026-12-26 11:15:00 over /games/test0.plt? What the pilot holds "
            "now is backed up first.");
}

TEST(Design, AboutBox) {
  const WindowDesign& design = AboutBoxDesign();
  // The space at the end is part of the designed title.
  EXPECT_EQ(design.Title, "About ");
  EXPECT_EQ(design.ClientWidth, 298);
  EXPECT_EQ(design.ClientHeight, 213);
  EXPECT_EQ(design.Position, std::nullopt) << "centred";
  const char* none = "";
  const Command no = Command::None;
  // Panel1 and ProgramIcon can both be 0 because each parent counts its own controls. OKButton is
  // 1 in the window, so it comes after the panel and everything in it. Label1 and Label2 are the
  // only labels with a command, which makes them the links checked below.
  ExpectRows(design,
             {
                 {"Panel1", none, {8, 8, 281, 161}, none, none, none, 0, no},
                 {"ProgramIcon", "Panel1", {8, 8, 65, 57}, none, none, "Quorvex", 0, no},
                 {"ProductName", "Panel1", {2, 16, 276, 13}, "Quorvex", none, none, 1, no},
                 {"Version",
                  "Panel1",
                  {2, 40, 275, 13},
                  "Version " + std::string(kVersion),
                  none,
                  none,
                  2,
                  no},
                 {"CreditLabel", "Panel1", {8, 80, 91, 13}, "Programmed by:", none, none, 3, no},
                 {"Label1",
                  "Panel1",
                  {103, 77, 43, 13},
                  "Brannoc",
                  none,
                  "Brannoc",
                  4,
                  Command::MailAuthor},
                 {"Label3", "Panel1", {7, 104, 93, 13}, "Special thanx to", none, none, 5, no},
                 {"Label2",
                  "Panel1",
                  {106, 104, 43, 13},
                  "Quellin",
                  none,
                  "Quellin",
                  6,
                  Command::MailContributor},
                 {"Label4", "Panel1", {153, 104, 86, 13}, "who helped me", none, none, 7, no},
                 {"Comments",
                  "Panel1",
                  {8, 118, 268, 31},
                  "understand XvT pilot files and for testing this program!",
                  none,
                  none,
                  8,
                  no},
                 {"OKButton", none, {111, 178, 77, 27}, "OK", none, "OK", 1, Command::CloseAbout},
             });
  const Colour link{0, 0, 160};
  for (const char* name : {"Label1", "Label2"}) {
    EXPECT_EQ(FindControl(design, name)->Font, DesignFont::Link) << name;
    EXPECT_EQ(FindControl(design, name)->TextColour, link) << name;
  }
  // The two links differ in this one flag, so they cannot be checked in one loop as their font and
  // colour are.
  EXPECT_TRUE(FindControl(design, "Label2")->Flags & kOnButtonFace);
  EXPECT_FALSE(FindControl(design, "Label1")->Flags & kOnButtonFace);
  for (const char* name : {"ProductName", "Version"}) {
    EXPECT_EQ(FindControl(design, name)->Flags, kCentred | kTransparent) << name;
  }
  for (const char* name : {"CreditLabel", "Label3", "Label4"}) {
    EXPECT_EQ(FindControl(design, name)->Flags, kFitsText) << name;
  }
  EXPECT_EQ(FindControl(design, "OKButton")->Flags, kDefaultButton);
  EXPECT_EQ(FindControl(design, "Panel1")->Flags, kRaisedInLowered);
}

// The designed version in the About box is the project's.
TEST(Design, TheVersionIsTheProjects) {
  // The version is shown in two texts, the About box and the first line of the help; both have to
  // follow kVersion. The help is cut at its first line break, so the rest of it plays no part
  // here.
  EXPECT_EQ(FindControl(AboutBoxDesign(), "Version")->Caption, "Version " + std::string(kVersion));
  EXPECT_EQ(HelpText().substr(0, HelpText().find('\n')), "Quorvex - ver. " + std::string(kVersion));
}

// The expected text is joined with a bare line feed, so HelpText must hold no carriage returns.
TEST(Design, HelpTextAsDesigned) {
  EXPECT_EQ(HelpText(), test::HelpTextJoinedBy("\n"));
}

TEST(Design, Fonts) {
  struct Case {
    DesignFont font;
    const char* face;
    int pixels;
    bool bold;
    bool underlined;
  };
  // The last two fonts have the face and size of TabCaption; only bold and underlined tell the
  // three apart.
  const Case cases[] = {
      {DesignFont::System, "System", 13, false, false},
      {DesignFont::TabCaption, "MS Sans Serif", 11, false, false},
      {DesignFont::Report, "Times New Roman", 12, false, false},
      {DesignFont::Bold, "MS Sans Serif", 11, true, false},
      {DesignFont::Link, "MS Sans Serif", 11, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    EXPECT_EQ(FontFace(c.font), c.face);
    EXPECT_EQ(FontPixels(c.font), c.pixels);
    EXPECT_EQ(FontIsBold(c.font), c.bold);
    EXPECT_EQ(FontIsUnderlined(c.font), c.underlined);
  }
}

// The order a window makes its controls in is the order Tab takes them in.
TEST(Design, CreationOrderIsTabOrderWithGroupsInPlace) {
  // Siblings come by their tab order, and a group is followed at once by what it holds. The page's
  // own controls run RTCheck 0, GroupBox1 1, RMCheck 2, GroupBox2 3, Memo2 4; GroupBox1's buttons,
  // Button10 0 to Button6 5, are put in right after it, before RMCheck.
  EXPECT_EQ(Names(CreationOrder(MainWindowDesign(), "EditSelectPage")),
            "RTCheck GroupBox1 Button10 Button17 Button1 Button2 Button3 Button6 RMCheck "
            "GroupBox2 PilotName RatingBox Memo2 ");
  EXPECT_EQ(Names(CreationOrder(MainWindowDesign(), "MissionViewPage")), "Memo1 Button5 Button4 ");
  // Pages are listed but not entered, unlike groups: what a page holds is asked for by the page's
  // own name.
  EXPECT_EQ(Names(CreationOrder(MainWindowDesign(), "tabs")), "EditSelectPage MissionViewPage ");
  // The empty name starts at the window itself. Panel1 is entered like a group, so OKButton comes
  // after all its labels.
  EXPECT_EQ(Names(CreationOrder(AboutBoxDesign(), "")),
            "Panel1 ProgramIcon ProductName Version CreditLabel Label1 Label3 Label2 Label4 "
            "Comments OKButton ");
}

// Adds the offsets of the groups around a control and stops at the page, whose own 5, 26 is left
// out. Button17 is at 11, 168 in GroupBox1 at 350, 75, which gives 361, 243. RTCheck lies directly
// on its page and keeps its place, and so does a page itself. Width and height are never changed.
TEST(Design, PlacesOnThePageAddUpTheGroups) {
  const std::pair<const char*, Rect> main[] = {
      {"Button2", {361, 93, 159, 28}},       {"Button17", {361, 243, 159, 28}},
      {"PilotName", {17, 25, 121, 24}},      {"RatingBox", {152, 25, 145, 24}},
      {"RTCheck", {189, 260, 129, 17}},      {"Memo1", {92, 5, 436, 276}},
      {"EditSelectPage", {5, 26, 534, 284}},
  };
  for (const auto& [name, place] : main) {
    EXPECT_EQ(PlaceOnPage(MainWindowDesign(), *FindControl(MainWindowDesign(), name)), place)
        << name;
  }
  // Without pages the sum runs up to the window: 8 + 153 = 161 and 8 + 104 = 112.
  EXPECT_EQ(PlaceOnPage(AboutBoxDesign(), *FindControl(AboutBoxDesign(), "Label4")),
            (Rect{161, 112, 86, 13}));
  EXPECT_EQ(PlaceOnPage(AboutBoxDesign(), *FindControl(AboutBoxDesign(), "OKButton")),
            (Rect{111, 178, 77, 27}));
}

// Each direction is settled by itself. A window that sticks out is moved back until its far edge
// meets the area's: 0 + 1280 - 550 = 730 from the left, 0 + 1024 - 360 = 664 from the top. If it
// is too large for that, the near edge wins, so the window's top left corner stays in view: 1500
// wide in an area that starts at 20 gives 20. A window that already fits is not moved.
TEST(Design, PlaceOnScreenMovesTheLeastThatFits) {
  struct Case {
    const char* label;
    Rect window;
    Rect area;
    int left;
    int top;
  };
  const Case cases[] = {
      {"fits where designed", {470, 99, 550, 360}, {0, 0, 1280, 1024}, 470, 99},
      {"off the right", {900, 99, 550, 360}, {0, 0, 1280, 1024}, 730, 99},
      {"off the bottom", {470, 800, 550, 360}, {0, 0, 1280, 1024}, 470, 664},
      {"above and left of an area that starts further in",
       {10, 5, 200, 100},
       {100, 30, 800, 600},
       100,
       30},
      {"an area whose top differs from its left", {470, 0, 550, 360}, {0, 50, 1280, 1024}, 470, 50},
      {"wider than the area", {470, 99, 1500, 360}, {20, 10, 1280, 1024}, 20, 99},
      {"taller than the area", {470, 99, 550, 1100}, {20, 10, 1280, 1024}, 470, 10},
      {"larger both ways", {470, 99, 1500, 1100}, {0, 0, 1280, 1024}, 0, 0},
      {"exactly as large as the area", {300, 300, 640, 512}, {0, 0, 640, 512}, 0, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    const Rect placed = PlaceOnScreen(c.window, c.area);
    // The size comes back as it was, even for a window larger than the area; it is moved, not
    // shrunk.
    EXPECT_EQ(placed, (Rect{c.left, c.top, c.window.Width, c.window.Height}));
  }
}

// The ratio is that of the two luminances, the lighter on top, each with 0.05 added: for white and
// black 1.05 / 0.05 = 21, and 1 for equal colours. The order of the arguments must not matter,
// hence the swapped pair.
TEST(Design, ContrastRatioAsWcagDefinesIt) {
  const Colour black{0, 0, 0};
  const Colour white{255, 255, 255};
  EXPECT_DOUBLE_EQ(ContrastRatio(black, white), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(white, black), 21.0);
  EXPECT_DOUBLE_EQ(ContrastRatio(white, white), 1.0);
  // The figures of a dark theme: the report's black on its base, the link's blue on its window.
  EXPECT_NEAR(ContrastRatio(black, Colour{27, 30, 32}), 1.25, 0.01);
  // Two colours that look different can be almost equally light: the link's blue on this window
  // comes to 1.02, about as unreadable as text can be.
  EXPECT_NEAR(ContrastRatio(Colour{0, 0, 160}, Colour{42, 46, 50}), 1.02, 0.01);
  EXPECT_NEAR(ContrastRatio(Colour{0, 0, 160}, Colour{239, 239, 239}), 12.11, 0.01);
  // Breeze Dark's own link colour on its window falls short by a hair.
  EXPECT_NEAR(ContrastRatio(Colour{29, 153, 243}, Colour{42, 46, 50}), 4.497, 0.001);
  // A grey whose ratio to white lies just below 4.5, and one just above.
  EXPECT_LT(ContrastRatio(Colour{119, 119, 119}, white), 4.5);
  // 118 and 119 are neighbouring grey levels, so even a small error in the luminance formula
  // pushes one of them over the limit.
  EXPECT_GT(ContrastRatio(Colour{118, 118, 118}, white), 4.5);
}

// The designed colour is kept if it can be read on the background; otherwise the first readable
// fallback is taken, and if there is none, the last. The order of the fallbacks is a ranking, not
// a search for the strongest contrast: on the dark window brightLink is chosen although white
// stands out more. When none reads, the last is taken even where an earlier one does better: on
// grey 128, grey 120 beats dimLink.
TEST(Design, ReadableColourKeepsTheDesignWhereItReads) {
  const Colour blue{0, 0, 160};
  const Colour black{0, 0, 0};
  const Colour white{255, 255, 255};
  const Colour darkWindow{42, 46, 50};
  const Colour brightLink{100, 180, 255};
  const Colour dimLink{20, 40, 90};
  struct Case {
    const char* label;
    Colour designed;
    Colour background;
    std::vector<Colour> fallbacks;
    Colour expected;
  };
  // The test above gives the figures for some of these: the blue has 12.11 on grey 239 and is
  // kept, but 1.02 on the dark window and is replaced; black on the dark base has 1.25.
  const Case cases[] = {
      {"the design reads", blue, Colour{239, 239, 239}, {brightLink, white}, blue},
      {"the first fallback reads", blue, darkWindow, {brightLink, white}, brightLink},
      {"only the second reads", blue, darkWindow, {dimLink, white}, white},
      {"none reads: the last",
       blue,
       Colour{128, 128, 128},
       {dimLink, Colour{120, 120, 120}},
       Colour{120, 120, 120}},
      {"black report text on a dark base",
       black,
       Colour{27, 30, 32},
       {Colour{252, 252, 252}},
       Colour{252, 252, 252}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    Colour chosen{};
    // The fallbacks are written out in braces, so there is one call for each length. A row must
    // therefore have one or two of them: a third would be ignored, and an empty list would be read
    // past its end.
    if (c.fallbacks.size() == 1) {
      chosen = ReadableColour(c.designed, c.background, {c.fallbacks[0]});
    } else {
      chosen = ReadableColour(c.designed, c.background, {c.fallbacks[0], c.fallbacks[1]});
    }
    EXPECT_EQ(chosen, c.expected);
  }
}

// The boxes of the main window, as designed.
TEST(Design, Boxes) {
  struct Case {
    Box box;
    const char* title;
    BoxIcon icon;
    std::string buttons;  // caption=answer, left to right
    Answer enter;
    // Empty when Escape gives no answer. YesOrAbort is such a box, yet closing it counts as Abort,
    // so the two cases are kept apart.
    std::optional<Answer> escape;
    Answer closed;
  };
  // In YesOrNo Enter gives No although Yes stands first, so a hasty key press does not agree to
  // the warning. The & that marks an access key is part of the caption and is pinned too: Abort
  // and the error box's OK have none.
  const Case cases[] = {
      {Box::Information, "Information", BoxIcon::Information, "&OK=ok ", Answer::Ok, Answer::Ok,
       Answer::Ok},
      {Box::YesOrAbort, "Information", BoxIcon::Information, "&Yes=yes Abort=abort ", Answer::Yes,
       std::nullopt, Answer::Abort},
      {Box::Error, "Quorvex", BoxIcon::Error, "OK=ok ", Answer::Ok, Answer::Ok, Answer::Ok},
      {Box::YesOrNo, "Quorvex", BoxIcon::Warning, "&Yes=yes &No=no ", Answer::No, Answer::No,
       Answer::No},
  };
  // Without a default label a compiler can warn when Answer gains a value. Until it is added here
  // its name is empty, and the button string no longer matches.
  auto name = [](Answer answer) {
    switch (answer) {
      case Answer::Ok:
        return "ok";
      case Answer::Yes:
        return "yes";
      case Answer::No:
        return "no";
      case Answer::Abort:
        return "abort";
    }
    return "";
  };
  for (const Case& c : cases) {
    const BoxDesign& design = BoxDesignOf(c.box);
    // The buttons label the row because the titles do not: each of the two is used by two boxes.
    SCOPED_TRACE(c.buttons);
    EXPECT_EQ(design.Title, c.title);
    EXPECT_EQ(design.Icon, c.icon);
    std::string buttons;
    for (const BoxButton& button : design.Buttons) {
      buttons += std::string(button.Caption) + "=" + name(button.Gives) + " ";
    }
    EXPECT_EQ(buttons, c.buttons);
    EXPECT_EQ(design.Default, c.enter);
    EXPECT_EQ(design.Escape, c.escape);
    EXPECT_EQ(design.Closed, c.closed);
  }
}

// A box opens centred on the work area of its owner's screen: below a panel, beside a task
// bar, on a second screen, and whole on a screen smaller than itself.
TEST(Design, CentreOnScreenTakesTheWorkArea) {
  struct Case {
    const char* label;
    Rect area;
    int left;
    int top;
  };
  const Rect box{0, 0, 300, 200};
  // Half of the space left over is added to the area's own corner. Below the panel that is 32 +
  // (992 - 200) / 2 = 428; on the second screen 1280 + (1920 - 300) / 2 = 2090. With one pixel
  // over, 1 / 2 rounds down to 0. On the small screen half of 200 - 300 would put the box at 10 -
  // 50 = -40, so it is held at the area's corner, 10, 20, where its top left part can be seen.
  const Case cases[] = {
      {"a whole screen", {0, 0, 1280, 1024}, 490, 412},
      {"below a panel 32 high", {0, 32, 1280, 992}, 490, 428},
      {"beside a task bar on the left", {48, 0, 1232, 1024}, 514, 412},
      {"a second screen to the right", {1280, 0, 1920, 1080}, 2090, 440},
      {"an odd leftover pixel goes right", {0, 0, 301, 201}, 0, 0},
      {"a screen smaller than the box", {10, 20, 200, 100}, 10, 20},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    EXPECT_EQ(CentreOnScreen(box, c.area), (Rect{c.left, c.top, 300, 200}));
  }
}

}  // namespace
}  // namespace quorvex
