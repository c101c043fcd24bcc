/*
 * Holds the designs of the windows, the menu and the message boxes as constant tables, and works
 * out from them what a window needs to build itself. Controls form a tree by name: each gives its
 * parent's Name, and an empty Parent means the window. CreationOrder and PlaceOnPage follow those
 * names, one downwards to list a page's controls, the other upwards to add up their offsets. The
 * rest picks fonts and readable colours, fits windows on a screen and words the notes and
 * questions. The functions keep no state, and the views, references and pointers to designs that
 * they hand out lead into tables that live as long as the program.
 */
#include "behaviour/Design.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>

#include "behaviour/Contacts.h"
#include "text/Windows1252.h"

namespace quorvex {
namespace {

constexpr Colour kBlack{0, 0, 0};
constexpr Colour kLinkBlue{0, 0, 160};
// What both memos of the main window share; each adds its own flags to it.
constexpr unsigned kMemo = kVerticalScroll | kWrapsLines;

using C = Control;
using K = ControlKind;
using F = DesignFont;
using M = MissionCategory;

// clang-format off
const std::array kMainControls = {
  C{.Name = "tabs", .Kind = K::Notebook, .Place = {0, -2, 544, 315}, .Font = F::TabCaption},
  C{.Name = "EditSelectPage", .Kind = K::Page, .Parent = "tabs", .Place = {5, 26, 534, 284},
    .Caption = "Edit/Select", .TabOrder = 0},
  C{.Name = kMissionViewPageName, .Kind = K::Page, .Parent = "tabs", .Place = {5, 26, 534, 284},
    .Caption = "Mission View", .TabOrder = 1},

  C{.Name = "GroupBox2", .Kind = K::GroupBox, .Parent = "EditSelectPage", .Place = {7, 5, 519, 61},
    .Caption = " Edit ", .TabOrder = 3},
  C{.Name = "PilotName", .Kind = K::Edit, .Parent = "GroupBox2", .Place = {10, 20, 121, 24},
    .ToolTip = "Pilot name", .AccessibleName = "Pilot name", .TabOrder = 0},
  C{.Name = "RatingBox", .Kind = K::ComboBox, .Parent = "GroupBox2", .Place = {145, 20, 145, 24},
    .ToolTip = "Pilot rating", .AccessibleName = "Pilot rating", .Flags = kTypable, .TabOrder = 1,
    .Items = RatingNames, .ItemHeight = 16, .VisibleRows = 25},
  C{.Name = "RTCheck", .Kind = K::CheckBox, .Parent = "EditSelectPage", .Place = {189, 260, 129, 17},
    .Caption = "Get Custom only",
    .ToolTip = "Skip original missions used by XvT (T=1-7, M=1-11, C=1-16))",
    .AccessibleName = "Get Custom only", .TabOrder = 0},
  C{.Name = "GroupBox1", .Kind = K::GroupBox, .Parent = "EditSelectPage", .Place = {350, 75, 181, 206},
    .Caption = " Get Mission Scores ", .TabOrder = 1},
  C{.Name = "Button2", .Kind = K::Button, .Parent = "GroupBox1", .Place = {11, 18, 159, 28},
    .Caption = "Rebel Training", .AccessibleName = "Rebel Training", .TabOrder = 3,
    .Click = Command::ShowReport, .Category = M::RebelTraining},
  C{.Name = "Button3", .Kind = K::Button, .Parent = "GroupBox1", .Place = {11, 48, 159, 28},
    .Caption = "Rebel Melee", .AccessibleName = "Rebel Melee", .TabOrder = 4,
    .Click = Command::ShowReport, .Category = M::RebelMelee},
  C{.Name = "Button6", .Kind = K::Button, .Parent = "GroupBox1", .Place = {11, 78, 159, 28},
    .Caption = "Rebel Combat", .AccessibleName = "Rebel Combat", .TabOrder = 5,
    .Click = Command::ShowReport, .Category = M::RebelCombat},
  C{.Name = "Button10", .Kind = K::Button, .Parent = "GroupBox1", .Place = {11, 108, 159, 28},
    .Caption = "Imperial Training", .AccessibleName = "Imperial Training", .TabOrder = 0,
    .Click = Command::ShowReport, .Category = M::ImperialTraining},
  C{.Name = "Button1", .Kind = K::Button, .Parent = "GroupBox1", .Place = {11, 138, 159, 28},
    .Caption = "Imperial Melee", .AccessibleName = "Imperial Melee", .TabOrder = 2,
    .Click = Command::ShowReport, .Category = M::ImperialMelee},
  C{.Name = "Button17", .Kind = K::Button, .Parent = "GroupBox1", .Place = {11, 168, 159, 28},
    .Caption = "Imperial Combat", .AccessibleName = "Imperial Combat", .TabOrder = 1,
    .Click = Command::ShowReport, .Category = M::ImperialCombat},
  C{.Name = "RMCheck", .Kind = K::CheckBox, .Parent = "EditSelectPage", .Place = {24, 260, 156, 17},
    .Caption = "Skip empty missions", .ToolTip = "Skip missions with 0 score and 0 time",
    .AccessibleName = "Skip empty missions", .Flags = kChecked, .TabOrder = 2},
  C{.Name = "Memo2", .Kind = K::Memo, .Parent = "EditSelectPage", .Place = {9, 83, 335, 170},
    .AccessibleName = "Help", .Flags = kMemo | kReadOnly | kShowsHelpText, .TabOrder = 4},

  C{.Name = "Memo1", .Kind = K::Memo, .Parent = "MissionViewPage", .Place = {92, 5, 436, 276},
    .AccessibleName = "Mission report", .Font = F::Report, .TextColour = kBlack,
    .Flags = kMemo | kEnterStartsNoLine, .TabOrder = 0},
  C{.Name = "Button5", .Kind = K::Button, .Parent = "MissionViewPage", .Place = {4, 6, 83, 30},
    .Caption = "Save TXT", .AccessibleName = "Save TXT", .TabOrder = 1, .Click = Command::SaveText},
  C{.Name = "Button4", .Kind = K::Button, .Parent = "MissionViewPage", .Place = {4, 42, 83, 30},
    .Caption = "Clear", .AccessibleName = "Clear", .TabOrder = 2, .Click = Command::ClearReport},
};

// An item belongs to the menu whose Name stands in its Menu field, so renaming a menu means
// changing its items too. The order here is the order shown.
const std::array kMainMenu = {
  MenuItem{.Name = "File1", .Caption = "File"},
  MenuItem{.Name = "LoadPilot1", .Caption = "Load Pilot", .Menu = "File1", .Click = Command::LoadPilot},
  MenuItem{.Name = "SavePilot1", .Caption = "Save Pilot", .Menu = "File1", .Click = Command::SavePilot},
  MenuItem{.Name = "Backups1", .Caption = "Backups...", .Menu = "File1", .Click = Command::Backups},
  MenuItem{.Name = "Exit1", .Caption = "Exit", .Menu = "File1", .Click = Command::Exit},
  MenuItem{.Name = "Info1", .Caption = "Info"},
  MenuItem{.Name = "About1", .Caption = "About", .Menu = "Info1", .Click = Command::About},
};

// With this flag only Left and Top of a label's Place are binding; the width follows the text in
// the font really used.
constexpr unsigned kLabel = kFitsText;
// Every control of the panel has its place in the panel's order, so that the order they are
// made in, which screen readers follow, stays the table's; of them only the two links take
// the keyboard.
const std::array kAboutControls = {
  C{.Name = "Panel1", .Kind = K::Panel, .Place = {8, 8, 281, 161}, .Flags = kRaisedInLowered,
    .TabOrder = 0},
  C{.Name = "ProgramIcon", .Kind = K::Picture, .Parent = "Panel1", .Place = {8, 8, 65, 57},
    .AccessibleName = "Quorvex", .TabOrder = 0},
  C{.Name = "ProductName", .Kind = K::Label, .Parent = "Panel1", .Place = {2, 16, 276, 13},
    .Caption = "Quorvex", .Font = F::Bold, .TextColour = kBlack, .Flags = kCentred | kTransparent,
    .TabOrder = 1},
  C{.Name = "Version", .Kind = K::Label, .Parent = "Panel1", .Place = {2, 40, 275, 13},
    .Caption = "Version " QUORVEX_VERSION, .Font = F::Bold, .TextColour = kBlack,
    .Flags = kCentred | kTransparent, .TabOrder = 2},
  C{.Name = "CreditLabel", .Kind = K::Label, .Parent = "Panel1", .Place = {8, 80, 91, 13},
    .Caption = "Programmed by:", .Font = F::Bold, .TextColour = kBlack, .Flags = kLabel,
    .TabOrder = 3},
  C{.Name = "Label1", .Kind = K::Label, .Parent = "Panel1", .Place = {103, 77, 43, 13},
    .Caption = "Brannoc", .AccessibleName = "Brannoc", .Font = F::Link, .TextColour = kLinkBlue,
    .Flags = kLabel, .TabOrder = 4, .Click = Command::MailAuthor},
  C{.Name = "Label3", .Kind = K::Label, .Parent = "Panel1", .Place = {7, 104, 93, 13},
    .Caption = "Special thanx to", .Font = F::Bold, .TextColour = kBlack, .Flags = kLabel,
    .TabOrder = 5},
  C{.Name = "Label2", .Kind = K::Label, .Parent = "Panel1", .Place = {106, 104, 43, 13},
    .Caption = "Quellin", .AccessibleName = "Quellin", .Font = F::Link, .TextColour = kLinkBlue,
    .Flags = kLabel | kOnButtonFace, .TabOrder = 6, .Click = Command::MailContributor},
  C{.Name = "Label4", .Kind = K::Label, .Parent = "Panel1", .Place = {153, 104, 86, 13},
    .Caption = "who helped me", .Font = F::Bold, .TextColour = kBlack, .Flags = kLabel,
    .TabOrder = 7},
  C{.Name = "Comments", .Kind = K::Label, .Parent = "Panel1", .Place = {8, 118, 268, 31},
    .Caption = "understand XvT pilot files and for testing this program!", .Font = F::Bold,
    .TextColour = kBlack, .Flags = kWrapsLines, .TabOrder = 8},
  C{.Name = "OKButton", .Kind = K::Button, .Place = {111, 178, 77, 27}, .Caption = "OK",
    .AccessibleName = "OK", .Font = F::Bold, .TextColour = kBlack, .Flags = kDefaultButton,
    .TabOrder = 1, .Click = Command::CloseAbout},
};

// None of these names a parent, so they lie on the window itself and CreationOrder with an empty
// parent returns them all. The margin is 8 pixels: the list ends at 8 + 444 = 452 of 460 across,
// the buttons at 224 + 27 = 251 of 259 down.
const std::array kBackupsControls = {
  // First, so that its access key and a screen reader take the list after it.
  C{.Name = "BackupsLabel", .Kind = K::Label, .Place = {8, 8, 444, 13},
    .Caption = "&Backups, newest first:", .Flags = kLabel, .TabOrder = 0},
  C{.Name = "BackupList", .Kind = K::List, .Place = {8, 24, 444, 190}, .AccessibleName = "Backups",
    .Flags = kVerticalScroll, .TabOrder = 1},
  C{.Name = "RestoreButton", .Kind = K::Button, .Place = {8, 224, 100, 27}, .Caption = "Restore",
    .AccessibleName = "Restore", .Flags = kDefaultButton, .TabOrder = 2,
    .Click = Command::RestoreBackup},
  C{.Name = "ShowFolderButton", .Kind = K::Button, .Place = {116, 224, 100, 27},
    .Caption = "Show folder", .AccessibleName = "Show folder", .TabOrder = 3,
    .Click = Command::ShowBackupFolder},
  C{.Name = "CloseButton", .Kind = K::Button, .Place = {352, 224, 100, 27}, .Caption = "Close",
    .AccessibleName = "Close", .TabOrder = 4, .Click = Command::CloseBackups},
};

// A BoxDesign only holds a span over its buttons, so these arrays have to outlive the designs
// below; at namespace scope they do.
const std::array kOkButton = {BoxButton{.Gives = Answer::Ok, .Caption = "&OK"}};
// Abort has no ampersand and so no access key, unlike Yes.
const std::array kYesAbortButtons = {BoxButton{.Gives = Answer::Yes, .Caption = "&Yes"},
                                     BoxButton{.Gives = Answer::Abort, .Caption = "Abort"}};
const std::array kYesNoButtons = {BoxButton{.Gives = Answer::Yes, .Caption = "&Yes"},
                                  BoxButton{.Gives = Answer::No, .Caption = "&No"}};
// The system's own error box: its OK button has no access key.
const std::array kErrorButton = {BoxButton{.Gives = Answer::Ok, .Caption = "OK"}};

// Escape has to be given, since without it the key does nothing; Enter and the close box answer Ok
// by BoxDesign's own defaults.
const BoxDesign kInformationBox{.Title = "Information", .Buttons = kOkButton,
                                .Escape = Answer::Ok};
// Escape is left out on purpose of the table's rule that none means no effect: the user has to
// pick a button or close the box, and closing it counts as Abort, not as Yes.
const BoxDesign kYesOrAbortBox{.Title = "Information", .Buttons = kYesAbortButtons,
                               .Default = Answer::Yes, .Closed = Answer::Abort};
// Default, Escape and Closed are all set to No, because the defaults of BoxDesign are Ok, an
// answer this box has no button for. Only choosing Yes itself lets the action go on.
const BoxDesign kYesOrNoBox{.Title = kProgramTitle, .Icon = BoxIcon::Warning,
                            .Buttons = kYesNoButtons, .Default = Answer::No,
                            .Escape = Answer::No, .Closed = Answer::No};
// Default and Closed stay at Ok, which its single button gives.
const BoxDesign kErrorBox{.Title = kProgramTitle, .Icon = BoxIcon::Error, .Buttons = kErrorButton,
                          .Escape = Answer::Ok};
// clang-format on

const WindowDesign kMainWindow{.Title = kProgramTitle,
                               .ClientWidth = 544,
                               .ClientHeight = 314,
                               .Position = Rect{470, 99, 544, 314},
                               .Controls = kMainControls};
// No Position is given, so this box opens centred, unlike the main window with its fixed place.
const WindowDesign kAboutBox{
    .Title = "About ", .ClientWidth = 298, .ClientHeight = 213, .Controls = kAboutControls};

const WindowDesign kBackupsBox{
    .Title = "Backups", .ClientWidth = 460, .ClientHeight = 259, .Controls = kBackupsControls};

// The kinds that are entered together with their surroundings. Notebook and Page are left out,
// which makes a page the border at which both CreationOrder and PlaceOnPage stop; adding them here
// would change the results of both.
bool HoldsControls(ControlKind kind) {
  return kind == ControlKind::GroupBox || kind == ControlKind::Panel;
}

}  // namespace

std::string HelpText() {
  // The size is fixed at 26: one line too many does not compile, but one too few leaves an empty
  // view at the end, which shows as an extra blank line.
  const std::array<std::string_view, 26> lines = {
      "Quorvex - ver. " QUORVEX_VERSION,
      "",
      AuthorMailAddress,
      "",
      "This one should be very easy to use...",
      "You can change the name and rating of the pilot ",
      "and save that to the plt file.",
      "",
      "How to view the pilots mission score:",
      "1. Load a plt file.",
      "2. Hit any of the Get Mission Scores buttons.",
      "3. Tada!",
      "",
      "If the GET CUSTOM ONLY box is checked the ",
      "program ignores the missions used by XvT. That ",
      "is missions 1-7 for training, 1-11 for Melee and ",
      "1-16 for Combat.",
      "",
      "If the SKIP EMPTY MISSIONS is checked then ",
      "missions with 0 score AND 0 time are not shown.",
      "",
      "Credits:",
      "              Quellin - Helped me understand XvT ",
      "              pilot files. He also tested the proram.",
      "              His help was very usefull.\t",
      "",
  };
  std::string text(lines[0]);
  // The break goes before each line from the second on, which makes 25 breaks for 26 lines. As the
  // last line is empty, the text still ends in a line break.
  for (std::size_t i = 1; i < lines.size(); ++i) (text += '\n') += lines[i];
  return text;
}

const WindowDesign& MainWindowDesign() {
  return kMainWindow;
}

std::span<const MenuItem> MainMenuDesign() {
  return kMainMenu;
}

const WindowDesign& AboutBoxDesign() {
  return kAboutBox;
}

const WindowDesign& BackupsBoxDesign() {
  return kBackupsBox;
}

// Both arguments go in as given, so the caller formats the time. The views are turned into strings
// first because std::string has no + for a string_view here.
std::string RestoreQuestion(std::string_view time, std::string_view pilot) {
  return "Restore the copy of " + std::string(time) + " over " + std::string(pilot) +
         "? What the pilot holds now is backed up first.";
}

// The switch has no default, so a compiler that warns of unhandled enumerators can point out a
// font added later without a face.
std::string_view FontFace(DesignFont font) {
  switch (font) {
    case DesignFont::System:
      return "System";
    case DesignFont::Report:
      return "Times New Roman";
    case DesignFont::TabCaption:
    case DesignFont::Bold:
    case DesignFont::Link:
      return "MS Sans Serif";
  }
  // Reached only by a value outside the enumeration; FontPixels falls back to the size of this
  // same font.
  return "System";
}

// The sizes belong to the faces in FontFace, case by case, so a change to one usually needs a look
// at the other.
int FontPixels(DesignFont font) {
  switch (font) {
    case DesignFont::System:
      return 13;
    case DesignFont::Report:
      return 12;
    case DesignFont::TabCaption:
    case DesignFont::Bold:
    case DesignFont::Link:
      return 11;
  }
  return 13;
}

// TabCaption, Bold and Link share one face and size; only this and FontIsUnderlined tell them
// apart.
bool FontIsBold(DesignFont font) {
  return font == DesignFont::Bold || font == DesignFont::Link;
}

bool FontIsUnderlined(DesignFont font) {
  return font == DesignFont::Link;
}

// The first match wins, so names have to be unique within a design. Every control in these tables
// has a name, so an empty one finds nothing, and that ends the walk in PlaceOnPage at the window.
const Control* FindControl(const WindowDesign& design, std::string_view name) {
  for (const Control& control : design.Controls) {
    if (control.Name == name) return &control;
  }
  return nullptr;
}

// For "EditSelectPage" this gives RTCheck (0), GroupBox1 (1) with its buttons from Button10 to
// Button6, RMCheck (2), GroupBox2 (3) with PilotName and RatingBox, then Memo2 (4).
std::vector<const Control*> CreationOrder(const WindowDesign& design, std::string_view parent) {
  std::vector<const Control*> children;
  for (const Control& control : design.Controls) {
    if (control.Parent == parent) children.push_back(&control);
  }
  // The sort has to be stable: two controls without a tab order, or with the same one, compare as
  // equal and keep their table order.
  std::stable_sort(children.begin(), children.end(), [](const Control* a, const Control* b) {
    // Those without a tab order come last, as they stand.
    return a->TabOrder.has_value() && (!b->TabOrder || *a->TabOrder < *b->TabOrder);
  });
  std::vector<const Control*> order;
  for (const Control* child : children) {
    order.push_back(child);
    // A page or notebook is listed but not entered. Asking for the main window's own controls
    // therefore gives only "tabs", and each page has to be asked for by its name.
    if (!HoldsControls(child->Kind)) continue;
    // The recursion ends because the parents form a tree; a box that lay inside itself, directly
    // or through another, would keep it going without end.
    const std::vector<const Control*> inside = CreationOrder(design, child->Name);
    order.insert(order.end(), inside.begin(), inside.end());
  }
  return order;
}

// Button10 at (11, 108) in GroupBox1 at (350, 75) comes out at (361, 183). The size is left as it
// is.
Rect PlaceOnPage(const WindowDesign& design, const Control& control) {
  Rect place = control.Place;
  // The walk stops at the first parent that is a page or notebook, whose own offset is not added,
  // or when there is no parent to find. In the About box it adds Panel1 and then ends on the
  // panel's empty Parent.
  for (const Control* parent = FindControl(design, control.Parent);
       parent != nullptr && HoldsControls(parent->Kind);
       parent = FindControl(design, parent->Parent)) {
    place.Left += parent->Place.Left;
    place.Top += parent->Place.Top;
  }
  return place;
}

// The order of the two colours does not matter. Black and white give (1 + 0.05) / (0 + 0.05) = 21,
// two equal colours 1.
double ContrastRatio(const Colour& a, const Colour& b) {
  auto luminance = [](const Colour& colour) {
    auto linear = [](std::uint8_t channel) {
      const double c = channel / 255.0;
      // Channels from 0 to 10 take the straight part, since 10 / 255 is about 0.0392; from 11 on
      // the power applies.
      return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so luminance runs from 0 for black to 1 for white.
    return 0.2126 * linear(colour.Red) + 0.7152 * linear(colour.Green) +
           0.0722 * linear(colour.Blue);
  };
  const double first = luminance(a);
  const double second = luminance(b);
  // The lighter colour goes on top, which keeps the ratio at 1 or more, and the added 0.05 keeps
  // black from causing a division by zero.
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

// The link blue (0, 0, 160) reaches about 13.9 on white and is kept; on black it reaches only
// about 1.5, so a fallback is sought.
Colour ReadableColour(const Colour& designed, const Colour& background,
                      std::initializer_list<Colour> fallbacks) {
  // Without fallbacks the designed colour stands even if it is hard to read. This test also
  // protects the last line, which needs at least one element.
  if (ContrastRatio(designed, background) >= kReadableContrast || fallbacks.size() == 0) {
    return designed;
  }
  for (const Colour& fallback : fallbacks) {
    if (ContrastRatio(fallback, background) >= kReadableContrast) return fallback;
  }
  // None was readable, so the last is returned whatever its contrast. The order of the list thus
  // matters: preferred colours first, the one to settle for last.
  return *(fallbacks.end() - 1);
}

const BoxDesign& BoxDesignOf(Box box) {
  switch (box) {
    case Box::YesOrAbort:
      return kYesOrAbortBox;
    case Box::Error:
      return kErrorBox;
    case Box::YesOrNo:
      return kYesOrNoBox;
    // Shares the return after the switch, so that a value outside the enumeration also gets a
    // valid design.
    case Box::Information:
      break;
  }
  return kInformationBox;
}

// The main window is designed at Left 470 and is 544 wide. On an area 1024 wide from 0 it ends at
// 1014 and stays; on one 800 wide it moves to 800 - 544 = 256.
Rect PlaceOnScreen(const Rect& window, const Rect& area) {
  // One axis: the least move that brings [start, start + length) inside [first, first + room).
  auto fit = [](int start, int length, int first, int room) {
    // This has to come before the clamp: for a window longer than the room the upper bound would
    // lie below the lower one, which std::clamp does not allow.
    if (length >= room) return first;
    return std::clamp(start, first, first + room - length);
  };
  // The axes are fitted independently, so a window may be moved on one and stay put on the other.
  return {fit(window.Left, window.Width, area.Left, area.Width),
          fit(window.Top, window.Height, area.Top, area.Height), window.Width, window.Height};
}

// Only the size of the box counts; its Left and Top are ignored. A box of 298 by 213 on an area of
// 1920 by 1040 from (0, 0) opens at (811, 413), the half pixel dropped. A box larger than the area
// gets a start before it, which PlaceOnScreen moves back to the area's start.
Rect CentreOnScreen(const Rect& box, const Rect& area) {
  return PlaceOnScreen({area.Left + (area.Width - box.Width) / 2,
                        area.Top + (area.Height - box.Height) / 2, box.Width, box.Height},
                       area);
}

// The reason is set in brackets with a full stop after them, so it should come without one of its
// own; the same goes for SettingsNote.
std::string MissingFolderNote(std::string_view folder, std::string_view reason,
                              std::string_view instead) {
  return "The pilot dialog cannot open in the folder it opened in last time:\n" +
         std::string(folder) + "\n(" + std::string(reason) + ").\nIt opens in " +
         std::string(instead) + " instead.";
}

std::string SettingsNote(std::string_view file, std::string_view reason) {
  return "The settings file cannot be written:\n" + std::string(file) + "\n(" +
         std::string(reason) +
         ").\nQuorvex works on, but the folder and the options are not kept for the next start.";
}

std::string UnheldNameNote(char32_t character) {
  // The character and its number, since some of them look like others.
  char number[16];
  // At least four digits, padded with zeros, and more where needed: U+0416, but U+1F600. Even
  // eight digits with "U+" and the closing null take 11 of the 16 bytes. The cast gives %X the
  // unsigned int it expects.
  std::snprintf(number, sizeof number, "U+%04X", static_cast<unsigned>(character));
  return "The name holds \"" + Utf8Of(character) + "\" (" + number +
         "), which XvT's pilot names cannot hold: they are written in Windows-1252.\n"
         "Nothing was saved.";
}

std::string BusyPilotNote(std::string_view pilot) {
  return "Another program is writing " + std::string(pilot) + ".\nNothing was saved.";
}

}  // namespace quorvex
