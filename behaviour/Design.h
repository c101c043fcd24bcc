// The windows as designed, once for every face that draws them: the main window and the About
// box, each control with its place at 96 pixels per inch, its text, font and state, and the
// command it gives. A window walks these tables; the Qt designs (.ui) are checked against them.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "pilot/PilotFile.h"
#include "version/Version.h"

namespace quorvex {

inline constexpr std::string_view kProgramTitle = "Quorvex";

// A place and size in designed pixels, relative to the parent.
struct Rect {
  int Left = 0;
  int Top = 0;
  int Width = 0;
  int Height = 0;

  friend bool operator==(const Rect&, const Rect&) = default;
};

struct Colour {
  std::uint8_t Red = 0;
  std::uint8_t Green = 0;
  std::uint8_t Blue = 0;

  friend bool operator==(const Colour&, const Colour&) = default;
};

enum class ControlKind {
  Notebook,
  Page,
  GroupBox,
  Edit,
  ComboBox,
  CheckBox,
  Button,
  Memo,
  Label,
  Panel,
  Picture,
  List,  // a list of rows, one chosen at a time
};

// The designed fonts; their faces and sizes are FontFace and FontPixels.
enum class DesignFont {
  System,      // "System", 13 pixels
  TabCaption,  // "MS Sans Serif", 11 pixels
  Report,      // "Times New Roman", 12 pixels
  Bold,        // "MS Sans Serif", 11 pixels, bold
  Link,        // "MS Sans Serif", 11 pixels, bold and underlined
};

// What a control does when clicked or chosen.
enum class Command {
  None,
  LoadPilot,
  SavePilot,
  Exit,
  About,
  ShowReport,  // the control's Category
  SaveText,
  ClearReport,
  CloseAbout,
  MailAuthor,
  MailContributor,
  Backups,
  RestoreBackup,
  ShowBackupFolder,
  CloseBackups,
};

// Style flags, or-ed together; every window reads each of them.
enum ControlFlag : unsigned {
  kNoFlags = 0,
  kReadOnly = 1u << 0,
  kVerticalScroll = 1u << 1,     // a vertical scroll bar, always shown
  kWrapsLines = 1u << 2,         // long lines wrap at the right edge
  kEnterStartsNoLine = 1u << 3,  // a memo in which Enter does nothing
  kTypable = 1u << 4,            // a combo box whose field takes typing
  kCentred = 1u << 5,            // text centred in a fixed width
  kFitsText = 1u << 6,           // the width follows the text; only the place is fixed
  kTransparent = 1u << 7,        // drawn over whatever lies below, above it
  kDefaultButton = 1u << 8,      // Enter presses it
  kChecked = 1u << 9,            // checked as designed
  kShowsHelpText = 1u << 10,     // holds HelpText()
  kRaisedInLowered = 1u << 11,   // a raised inner and a lowered outer bevel
  kOnButtonFace = 1u << 12,      // fills its place with the button-face colour
};

struct Control {
  std::string_view Name{};
  ControlKind Kind = ControlKind::Label;
  // The page, group box or panel that holds it; empty for the window itself.
  std::string_view Parent{};
  Rect Place{};
  std::string_view Caption{};
  std::string_view ToolTip{};
  // What a screen reader calls it.
  std::string_view AccessibleName{};
  DesignFont Font = DesignFont::System;
  std::optional<Colour> TextColour{};
  unsigned Flags = kNoFlags;
  // The position in its parent's tab order; none for what takes no focus.
  std::optional<int> TabOrder{};
  Command Click = Command::None;
  std::optional<MissionCategory> Category{};
  // A list's entries, their rows' height and how many rows its list shows when dropped down.
  std::span<const std::string_view> Items{};
  int ItemHeight = 0;
  int VisibleRows = 0;
};

// A menu item of the main window; the menus themselves have no command.
struct MenuItem {
  std::string_view Name{};
  std::string_view Caption{};
  // The menu it belongs to, empty for a menu of the menu bar.
  std::string_view Menu{};
  Command Click = Command::None;
};

struct WindowDesign {
  std::string_view Title{};
  int ClientWidth = 0;
  int ClientHeight = 0;
  // Where it opens on the screen; none for centred.
  std::optional<Rect> Position{};
  DesignFont Font = DesignFont::System;
  std::span<const Control> Controls{};
};

// The notebook's page that shows a report, whose controls a window may make when it is first
// shown.
inline constexpr std::string_view kMissionViewPageName = "MissionViewPage";

// The main window: title, size, place, the notebook ("tabs", two pixels above the client
// area), its two pages (the first shown first) and their controls.
const WindowDesign& MainWindowDesign();
// The main window's menu bar, its menus and their items in order.
std::span<const MenuItem> MainMenuDesign();
// The About box.
const WindowDesign& AboutBoxDesign();
// The Backups box: the list of a pilot's backups (or every pilot's), newest first, and its
// buttons.
const WindowDesign& BackupsBoxDesign();

std::string_view FontFace(DesignFont font);
int FontPixels(DesignFont font);
bool FontIsBold(DesignFont font);
bool FontIsUnderlined(DesignFont font);

// The control of `design` named `name`, or none.
const Control* FindControl(const WindowDesign& design, std::string_view name);
// The controls whose parent is `parent`, in their tab order (those with none last, in table
// order), each group box or panel followed at once by its own controls in their tab order:
// the order a window creates them in, and so Tab takes them in.
std::vector<const Control*> CreationOrder(const WindowDesign& design, std::string_view parent);
// `control`'s place relative to the page or window that holds it: the places of the group
// boxes and panels around it added up.
Rect PlaceOnPage(const WindowDesign& design, const Control& control);

// The contrast ratio of two colours as WCAG 2 defines it, from 1 (none) to 21.
double ContrastRatio(const Colour& a, const Colour& b);
// The least ratio text must reach against its background to be readable.
inline constexpr double kReadableContrast = 4.5;
// The colour to draw text of the designed colour with on `background`: the designed one where
// it is readable there, else the first of `fallbacks` that is, else the last of them. So a
// design keeps its looks on the palette it was made for and stays readable on any other.
Colour ReadableColour(const Colour& designed, const Colour& background,
                      std::initializer_list<Colour> fallbacks);

// Where a window opens: at `window`'s place when it fits in `area` there, otherwise moved by
// the least amount that makes it fit; on an axis where it is larger than the area, at the
// area's start. The size is kept.
Rect PlaceOnScreen(const Rect& window, const Rect& area);
// Where a box opens: centred on `area`, the work area of its owner's screen (without panels
// and task bars), and whole on it as PlaceOnScreen keeps it. The size is kept.
Rect CentreOnScreen(const Rect& box, const Rect& area);

// A message box's answers, each a button of its own.
enum class Answer { Ok, Yes, No, Abort };

// A message box as designed: title, icon, buttons left to right, and what Enter, Escape and
// the close box answer.
enum class BoxIcon { Information, Warning, Error };
struct BoxButton {
  Answer Gives = Answer::Ok;
  // An ampersand marks the access key.
  std::string_view Caption{};
};
struct BoxDesign {
  std::string_view Title{};
  BoxIcon Icon = BoxIcon::Information;
  std::span<const BoxButton> Buttons{};
  // Enter's answer: the button that has the focus when the box opens.
  Answer Default = Answer::Ok;
  // None: Escape does nothing.
  std::optional<Answer> Escape{};
  // Closing the box from its title bar.
  Answer Closed = Answer::Ok;
};

// The boxes of the main window: information with OK, the question with Yes and Abort, the
// error box titled with the program's name, and the warning that asks before a save, with Yes
// and No, No answering Enter, Escape and the close box.
enum class Box { Information, YesOrAbort, Error, YesOrNo };
const BoxDesign& BoxDesignOf(Box box);

// The questions before a save: while the game runs, and when no backup could be made (after
// what failed and where).
inline constexpr char kGameRunningQuestion[] =
    "XvT is running. It writes its pilot files again when it ends, which may undo this change. "
    "Save anyway?";
inline constexpr char kNoBackupQuestion[] = "Save without a backup?";
// The question before a backup is put back: the backup's local time and the pilot's path.
std::string RestoreQuestion(std::string_view time, std::string_view pilot);

// The notes a run shows at most once each, in the information box: the folder the pilot dialog
// opened in last time cannot be opened now (for `reason`), so it opens in `instead`; the
// settings file cannot be written.
std::string MissingFolderNote(std::string_view folder, std::string_view reason,
                              std::string_view instead);
std::string SettingsNote(std::string_view file, std::string_view reason);
// What stops a save before anything is written: a name holding `character`, which the game's
// character set cannot hold; another program writing the pilot.
std::string UnheldNameNote(char32_t character);
std::string BusyPilotNote(std::string_view pilot);

// The help text's 26 lines, joined by "\n": Windows-1252 bytes, as the game's texts are.
std::string HelpText();

}  // namespace quorvex
