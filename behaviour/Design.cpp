#include "behaviour/Design.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "behaviour/Contacts.h"

namespace quorvex {
namespace {

constexpr Colour kBlack{0, 0, 0};
constexpr Colour kLinkBlue{0, 0, 160};
constexpr unsigned kMemo = kVerticalScroll | kWrapsLines;

using C = Control;
using K = ControlKind;
using F = DesignFont;
using M = MissionCategory;

// clang-format off
const std::array kMainControls = {
  C{"tabs", K::Notebook, "", {0, -2, 544, 315}, "", "", "", F::TabCaption},
  C{"EditSelectPage", K::Page, "tabs", {5, 26, 534, 284}, "Edit/Select", "", "", F::System, {}, kNoFlags, 0},
  C{"MissionViewPage", K::Page, "tabs", {5, 26, 534, 284}, "Mission View", "", "", F::System, {}, kNoFlags, 1},

  C{"GroupBox2", K::GroupBox, "EditSelectPage", {7, 5, 519, 61}, " Edit ", "", "", F::System, {}, kNoFlags, 3},
  C{"PilotName", K::Edit, "GroupBox2", {10, 20, 121, 24}, "", "Pilot name", "Pilot name", F::System, {}, kNoFlags, 0},
  C{"RatingBox", K::ComboBox, "GroupBox2", {145, 20, 145, 24}, "", "Pilot rating", "Pilot rating", F::System, {}, kTypable, 1,
    Command::None, {}, RatingNames, 16},
  C{"RTCheck", K::CheckBox, "EditSelectPage", {189, 260, 129, 17}, "Get Custom only",
    "Skip original missions used by XvT (T=1-7, M=1-11, C=1-16))", "Get Custom only", F::System, {}, kNoFlags, 0},
  C{"GroupBox1", K::GroupBox, "EditSelectPage", {350, 75, 181, 206}, " Get Mission Scores ", "", "", F::System, {}, kNoFlags, 1},
  C{"Button2", K::Button, "GroupBox1", {11, 18, 159, 28}, "Rebel Training", "", "Rebel Training", F::System, {}, kNoFlags, 3,
    Command::ShowReport, M::RebelTraining},
  C{"Button3", K::Button, "GroupBox1", {11, 48, 159, 28}, "Rebel Melee", "", "Rebel Melee", F::System, {}, kNoFlags, 4,
    Command::ShowReport, M::RebelMelee},
  C{"Button6", K::Button, "GroupBox1", {11, 78, 159, 28}, "Rebel Combat", "", "Rebel Combat", F::System, {}, kNoFlags, 5,
    Command::ShowReport, M::RebelCombat},
  C{"Button10", K::Button, "GroupBox1", {11, 108, 159, 28}, "Imperial Training", "", "Imperial Training", F::System, {}, kNoFlags, 0,
    Command::ShowReport, M::ImperialTraining},
  C{"Button1", K::Button, "GroupBox1", {11, 138, 159, 28}, "Imperial Melee", "", "Imperial Melee", F::System, {}, kNoFlags, 2,
    Command::ShowReport, M::ImperialMelee},
  C{"Button17", K::Button, "GroupBox1", {11, 168, 159, 28}, "Imperial Combat", "", "Imperial Combat", F::System, {}, kNoFlags, 1,
    Command::ShowReport, M::ImperialCombat},
  C{"RMCheck", K::CheckBox, "EditSelectPage", {24, 260, 156, 17}, "Skip empty missions",
    "Skip missions with 0 score and 0 time", "Skip empty missions", F::System, {}, kChecked, 2},
  C{"Memo2", K::Memo, "EditSelectPage", {9, 83, 335, 170}, "", "", "Help", F::System, {},
    kMemo | kReadOnly | kShowsHelpText, 4},

  C{"Memo1", K::Memo, "MissionViewPage", {92, 5, 436, 276}, "", "", "Mission report", F::Report, kBlack,
    kMemo | kEnterStartsNoLine, 0},
  C{"Button5", K::Button, "MissionViewPage", {4, 6, 83, 30}, "Save TXT", "", "Save TXT", F::System, {}, kNoFlags, 1,
    Command::SaveText},
  C{"Button4", K::Button, "MissionViewPage", {4, 42, 83, 30}, "Clear", "", "Clear", F::System, {}, kNoFlags, 2,
    Command::ClearReport},
};

const std::array kMainMenu = {
  MenuItem{"File1", "File", "", Command::None},
  MenuItem{"LoadPilot1", "Load Pilot", "File1", Command::LoadPilot},
  MenuItem{"SavePilot1", "Save Pilot", "File1", Command::SavePilot},
  MenuItem{"Exit1", "Exit", "File1", Command::Exit},
  MenuItem{"Info1", "Info", "", Command::None},
  MenuItem{"About1", "About", "Info1", Command::About},
};

const std::array kAboutControls = {
  C{"Panel1", K::Panel, "", {8, 8, 281, 161}, "", "", "", F::System, {}, kRaisedInLowered, 0},
  C{"ProgramIcon", K::Picture, "Panel1", {8, 8, 65, 57}, "", "", "Quorvex", F::System},
  C{"ProductName", K::Label, "Panel1", {2, 16, 276, 13}, "Quorvex", "", "", F::Bold, kBlack, kCentred | kTransparent},
  C{"Version", K::Label, "Panel1", {2, 40, 275, 13}, "Version " QUORVEX_VERSION, "", "", F::Bold, kBlack,
    kCentred | kTransparent},
  C{"CreditLabel", K::Label, "Panel1", {8, 80, 91, 13}, "Programmed by:", "", "", F::Bold, kBlack, kFitsText},
  C{"Label1", K::Label, "Panel1", {103, 77, 43, 13}, "Brannoc", "", "Brannoc", F::Link, kLinkBlue, kFitsText, {},
    Command::MailAuthor},
  C{"Label3", K::Label, "Panel1", {7, 104, 93, 13}, "Special thanx to", "", "", F::Bold, kBlack, kFitsText},
  C{"Label2", K::Label, "Panel1", {106, 104, 43, 13}, "Quellin", "", "Quellin", F::Link, kLinkBlue,
    kFitsText | kOnButtonFace, {}, Command::MailContributor},
  C{"Label4", K::Label, "Panel1", {153, 104, 86, 13}, "who helped me", "", "", F::Bold, kBlack, kFitsText},
  C{"Comments", K::Label, "Panel1", {8, 118, 268, 31}, "understand XvT pilot files and for testing this program!", "", "",
    F::Bold, kBlack, kWrapsLines},
  C{"OKButton", K::Button, "", {111, 178, 77, 27}, "OK", "", "OK", F::Bold, kBlack, kDefaultButton, 1,
    Command::CloseAbout},
};
// clang-format on

const WindowDesign kMainWindow{kProgramTitle,      544,          314, Rect{470, 99, 544, 314},
                               DesignFont::System, kMainControls};
const WindowDesign kAboutBox{"About ", 298, 213, std::nullopt, DesignFont::System, kAboutControls};

bool HoldsControls(ControlKind kind) {
  return kind == ControlKind::GroupBox || kind == ControlKind::Panel;
}

}  // namespace

const char kProgramUsage[] =
    "Usage: quorvex [FILE]\n"
    "Edits the name and rating of an XvT pilot file (.plt) and lists its mission scores.\n"
    "\n"
    "  FILE       a pilot file to load at start-up, in place of the first dialog\n"
    "  --help     show this help and exit\n"
    "  --version  show the version and exit\n";

std::string HelpText() {
  const std::array<std::string_view, 26> lines = {
      "Quorvex - ver. 1.0",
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
  return "System";
}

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

bool FontIsBold(DesignFont font) {
  return font == DesignFont::Bold || font == DesignFont::Link;
}

bool FontIsUnderlined(DesignFont font) {
  return font == DesignFont::Link;
}

const Control* FindControl(const WindowDesign& design, std::string_view name) {
  for (const Control& control : design.Controls) {
    if (control.Name == name) return &control;
  }
  return nullptr;
}

std::vector<const Control*> CreationOrder(const WindowDesign& design, std::string_view parent) {
  std::vector<const Control*> children;
  for (const Control& control : design.Controls) {
    if (control.Parent == parent) children.push_back(&control);
  }
  std::stable_sort(children.begin(), children.end(), [](const Control* a, const Control* b) {
    // Those without a tab order come last, as they stand.
    return a->TabOrder.has_value() && (!b->TabOrder || *a->TabOrder < *b->TabOrder);
  });
  std::vector<const Control*> order;
  for (const Control* child : children) {
    order.push_back(child);
    if (!HoldsControls(child->Kind)) continue;
    const std::vector<const Control*> inside = CreationOrder(design, child->Name);
    order.insert(order.end(), inside.begin(), inside.end());
  }
  return order;
}

Rect PlaceOnPage(const WindowDesign& design, const Control& control) {
  Rect place = control.Place;
  for (const Control* parent = FindControl(design, control.Parent);
       parent != nullptr && HoldsControls(parent->Kind);
       parent = FindControl(design, parent->Parent)) {
    place.Left += parent->Place.Left;
    place.Top += parent->Place.Top;
  }
  return place;
}

double ContrastRatio(const Colour& a, const Colour& b) {
  auto luminance = [](const Colour& colour) {
    auto linear = [](std::uint8_t channel) {
      const double c = channel / 255.0;
      return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.Red) + 0.7152 * linear(colour.Green) +
           0.0722 * linear(colour.Blue);
  };
  const double first = luminance(a);
  const double second = luminance(b);
  return (std::max(first, second) + 0.05) / (std::min(first, second) + 0.05);
}

Colour ReadableColour(const Colour& designed, const Colour& background,
                      std::initializer_list<Colour> fallbacks) {
  if (ContrastRatio(designed, background) >= kReadableContrast || fallbacks.size() == 0) {
    return designed;
  }
  for (const Colour& fallback : fallbacks) {
    if (ContrastRatio(fallback, background) >= kReadableContrast) return fallback;
  }
  return *(fallbacks.end() - 1);
}

Rect PlaceOnScreen(const Rect& window, const Rect& area) {
  // One axis: the least move that brings [start, start + length) inside [first, first + room).
  auto fit = [](int start, int length, int first, int room) {
    if (length >= room) return first;
    return std::clamp(start, first, first + room - length);
  };
  return {fit(window.Left, window.Width, area.Left, area.Width),
          fit(window.Top, window.Height, area.Top, area.Height), window.Width, window.Height};
}

}  // namespace quorvex
