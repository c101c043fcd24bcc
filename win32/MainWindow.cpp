/*
 * Builds the main window from the design tables and links it to the behaviour object, which
 * handles commands, timer ticks and dropped files. The constructor makes the menu, the frame, the
 * notebook and the first page's controls, then starts the timer and calls the behaviour's
 * FormCreate; the mission view page gets its controls when first needed. PageProc passes what the
 * pages' controls report on to OnMessage, and clicks go from there through OnCommand to Run.
 * Painting shares one cached picture of the notebook's body, dropped when size, DPI, theme or
 * colours change. Closing, the session's end and the destructor all meet in FormDestroy, which
 * does its work once.
 */
#include "win32/MainWindow.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "pilot/PilotFile.h"
#include "text/Wide.h"
#include "text/Windows1252.h"
#include "win32/AboutBox.h"
#include "win32/Accessible.h"
#include "win32/BackupsBox.h"
#include "win32/Messages.h"
#include "win32/Resources.h"
#include "win32/WindowHelpers.h"

namespace quorvex::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"QuorvexMain";
constexpr wchar_t kPageClass[] = L"QuorvexPage";
// An identifier is a base plus a position in a design table: menu entry 3 is 1003, control 5 is
// 1105. The menu table may hold at most 100 entries, or its identifiers run into the controls'.
constexpr int kFirstMenuId = 1000;
constexpr int kFirstControlId = 1100;
constexpr UINT_PTR kTimerId = 1;
// A dropped file is loaded once the drop has ended.
constexpr UINT kLoadDroppedFile = WM_APP + 1;
// Long paths fit the dialogs' name buffers.
constexpr std::size_t kPathBufferSize = 32768;

// The memos: Tab moves on in every one, and Enter starts no new line in those whose flags
// (the subclass's data) say so.
LRESULT CALLBACK MemoProc(HWND memo, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR flags) {
  const bool enterStartsNoLine = (flags & kEnterStartsNoLine) != 0;
  // With this message lParam holds the key message being asked about, or 0 for a general question.
  // Taking the "want" bits out of the answer for that one key leaves it to the dialog keyboard
  // handling, while the memo keeps its other keys.
  if (message == WM_GETDLGCODE && lParam != 0) {
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    if (key->message == WM_KEYDOWN &&
        (key->wParam == VK_TAB || (enterStartsNoLine && key->wParam == VK_RETURN))) {
      return DefSubclassProc(memo, message, wParam, lParam) &
             ~(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
    }
  }
  // Enter can still arrive here when nobody asked first, and Ctrl+Enter comes as a '\n' character,
  // so both are swallowed. Pasted text does not come as these messages and keeps its line breaks.
  if (enterStartsNoLine && ((message == WM_CHAR && (wParam == L'\r' || wParam == L'\n')) ||
                            (message == WM_KEYDOWN && wParam == VK_RETURN))) {
    return 0;
  }
  return DefSubclassProc(memo, message, wParam, lParam);
}

// One row of the rating list, as the system draws a list's row.
void DrawRatingItem(const DRAWITEMSTRUCT& item) {
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // An itemID of -1 means there is no row to draw, so the background alone is painted.
  if (item.itemID == static_cast<UINT>(-1)) return;
  const auto length = SendMessageW(item.hwndItem, CB_GETLBTEXTLEN, item.itemID, 0);
  // Room for the terminator that CB_GETLBTEXT writes: a 5-character row needs 6, and the resize
  // below takes the extra one off again. A failed length query gives CB_ERR, which is negative and
  // counts as 0.
  std::wstring text(static_cast<std::size_t>(std::max<LRESULT>(length, 0)) + 1, L'\0');
  SendMessageW(item.hwndItem, CB_GETLBTEXT, item.itemID, reinterpret_cast<LPARAM>(text.data()));
  text.resize(static_cast<std::size_t>(std::max<LRESULT>(length, 0)));
  SetBkMode(item.hDC, TRANSPARENT);
  SetTextColor(item.hDC, GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  RECT area = item.rcItem;
  area.left += 2;
  DrawTextW(item.hDC, text.c_str(), static_cast<int>(text.size()), &area,
            DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
  if (item.itemState & ODS_FOCUS) DrawFocusRect(item.hDC, &item.rcItem);
}

// The window whole on the work area, as near its designed place as that allows.
POINT PositionOnScreen(int width, int height, int dpi) {
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // The main window's design has to carry a position, since it is dereferenced here. Left and top
  // are scaled; width and height come in already as the outer size in pixels.
  const Rect designed = *MainWindowDesign().Position;
  const Rect placed =
      PlaceOnScreen({Scaled(designed.Left, dpi), Scaled(designed.Top, dpi), width, height},
                    {work.left, work.top, work.right - work.left, work.bottom - work.top});
  return {placed.Left, placed.Top};
}

// The field of a combo box as high as designed, whatever the font makes of it. The box adds its
// borders (and Wine two pixels more) to the height asked for, so measure and correct.
void FitComboField(HWND box, int height) {
  // Item -1 stands for the field itself, not for a row of the dropped list.
  LRESULT asked = SendMessageW(box, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  // Each round adds the remaining error to the height asked for. With 24 wanted and 20 asked, a
  // box measuring 26 gives an error of -2, so 18 is asked and the next round finds 24 and stops.
  // The limit of three ends the loop if the box never follows.
  for (int attempt = 0; attempt < 3; ++attempt) {
    RECT field{};
    GetWindowRect(box, &field);
    const int error = height - (field.bottom - field.top);
    if (error == 0) break;
    asked += error;
    SendMessageW(box, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), asked);
  }
}

// A control's window on its page at `dpi`: a combo box's holds its dropped list below the field.
Rect WindowPlace(const Control& control, int dpi) {
  Rect place = Scaled(PlaceOnPage(MainWindowDesign(), control), dpi);
  if (control.Kind == ControlKind::ComboBox) {
    // The height given to a combo box's window includes its dropped list. A 24-pixel field with 8
    // rows of 16 makes a window 152 high; without the addition the list would have no room to
    // open.
    place.Height += Scaled(control.ItemHeight, dpi) * control.VisibleRows;
  }
  return place;
}

// A page's place in the window: where the page area begins inside the notebook.
Rect PageRect(const Control& notebook, const Control& page, int dpi) {
  // A page's place is relative to the notebook, but its window is a child of the main window, so
  // the offsets are added. They are added before scaling, so the sum is rounded once.
  return Scaled({notebook.Place.Left + page.Place.Left, notebook.Place.Top + page.Place.Top,
                 page.Place.Width, page.Place.Height},
                dpi);
}

// The control or menu item of an identifier, or none.
const Control* ControlOfId(int id) {
  // The reverse of CommandId for controls: 1105 gives index 5. Identifiers outside the table, such
  // as a menu item's or a standard one like IDCANCEL, give nullptr.
  const auto controls = MainWindowDesign().Controls;
  const int index = id - kFirstControlId;
  if (index < 0 || index >= static_cast<int>(controls.size())) return nullptr;
  return &controls[static_cast<std::size_t>(index)];
}
const MenuItem* MenuItemOfId(int id) {
  const auto items = MainMenuDesign();
  const int index = id - kFirstMenuId;
  if (index < 0 || index >= static_cast<int>(items.size())) return nullptr;
  return &items[static_cast<std::size_t>(index)];
}

}  // namespace

// Menu entries are searched before controls, so a name found in both tables gives the menu's
// identifier. An unknown name gives 0, which lies below both ranges and so matches neither lookup.
int CommandId(std::string_view name) {
  const auto items = MainMenuDesign();
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i].Name == name) return kFirstMenuId + static_cast<int>(i);
  }
  const auto controls = MainWindowDesign().Controls;
  for (std::size_t i = 0; i < controls.size(); ++i) {
    if (controls[i].Name == name) return kFirstControlId + static_cast<int>(i);
  }
  return 0;
}

// The behaviour receives a reference to this object before any window exists. FormCreate is
// therefore called last, once the window, the first page's controls and the timer are there for it
// to use.
TForm1::TForm1(std::string cfgFileName, std::string startFile, Surroundings around)
    : behaviour_(*this, std::move(cfgFileName), std::move(startFile), std::move(around)) {
  const WindowDesign& design = MainWindowDesign();
  HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterWindowClass(kWindowClass, WindowProc, ProgramIconHandle());
  RegisterWindowClass(kPageClass, PageProc);

  // MainMenu1: each menu of the bar, then its items.
  HMENU menu = CreateMenu();
  const auto items = MainMenuDesign();
  for (const MenuItem& bar : items) {
    // An entry with an empty Menu is a menu of the bar; the others name the bar menu they belong
    // to. The whole table is walked for each bar menu, so items appear in table order.
    if (!bar.Menu.empty()) continue;
    HMENU popup = CreatePopupMenu();
    for (const MenuItem& item : items) {
      if (item.Menu != bar.Name) continue;
      AppendMenuW(popup, MF_STRING, static_cast<UINT_PTR>(CommandId(item.Name)),
                  WideFromUtf8(item.Caption).c_str());
    }
    // With MF_POPUP the identifier parameter carries the submenu's handle. The finished menu is
    // given to the window, which destroys it and its submenus along with itself.
    AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(popup),
                WideFromUtf8(bar.Caption).c_str());
  }

  // Fixed size; system menu and minimise only.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  // The control parent style lets Tab reach the controls inside the pages, and the accept-files
  // style makes WM_DROPFILES arrive.
  const DWORD exStyle = WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES;
  RECT frame{0, 0, Scaled(design.ClientWidth, dpi_), Scaled(design.ClientHeight, dpi_)};
  // The design gives the client area; this adds the borders, the caption and, through TRUE, a menu
  // bar.
  AdjustWindowRectEx(&frame, style, TRUE, exStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const POINT place = PositionOnScreen(width, height, dpi_);
  const std::wstring title = WideFromUtf8(design.Title);
  // `this` travels as the creation parameter, and WindowProc stores the handle in window_ at
  // WM_NCCREATE. So window_ is already set, and messages already reach OnMessage, before this call
  // returns.
  Made(CreateWindowExW(exStyle, kWindowClass, title.c_str(), style, place.x, place.y, width, height,
                       nullptr, menu, instance, this),
       "main window");
  // Made on a monitor of another DPI than the system's: the window takes that one.
  if (const int dpi = DpiOf(window_); dpi != dpi_) {
    // Both have to change before CreateControls, which takes its places and fonts from them. The
    // window keeps its position and has its size alone corrected.
    dpi_ = dpi;
    fonts_ = DesignFonts(dpi_);
    RECT scaled{0, 0, Scaled(design.ClientWidth, dpi_), Scaled(design.ClientHeight, dpi_)};
    AdjustWindowRectEx(&scaled, style, TRUE, exStyle);
    SetWindowPos(window_, nullptr, 0, 0, scaled.right - scaled.left, scaled.bottom - scaled.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
  CreateControls();
  // The timer runs from the window's creation; its ticks come once a message loop runs.
  if (SetTimer(window_, kTimerId, kTimerIntervalMs, nullptr) == 0) {
    // A constructor that throws gets no destructor call, so the window is destroyed here.
    DestroyWindow(window_);
    throw WindowCreationError("The main window's timer cannot be made (system error " +
                              std::to_string(GetLastError()) + ")");
  }
  behaviour_.FormCreate();
}

// FormDestroy covers a program that ends without WM_CLOSE, and destroyed_ stops a second
// DestroyWindow on a handle that is already gone. The members, fonts_ among them, end after this
// body, when the controls no longer use them.
TForm1::~TForm1() {
  ForgetNotebookPicture();
  if (bodyBrush_ != nullptr) DeleteObject(bodyBrush_);
  FormDestroy();
  if (window_ != nullptr && !destroyed_) DestroyWindow(window_);
}

void TForm1::Show(int showCommand) {
  ShowWindow(window_, showCommand);
  UpdateWindow(window_);
}

// Controls are direct children of their page, those in group boxes included, so looking one level
// down is enough. A control whose page has not been filled yet gives nullptr, which ApplyDpi
// relies on.
HWND TForm1::Find(std::string_view name) const {
  const int id = CommandId(name);
  for (HWND page : pages_) {
    if (HWND control = GetDlgItem(page, id)) return control;
  }
  return nullptr;
}

// Uses toolTips_, dpi_ and fonts_, so CreateControls must have made the tooltip window first. The
// name becomes the identifier by which Find and ControlOfId recognise the control later.
HWND TForm1::AddControl(HWND page, const Control& control) {
  HWND made = MakeControl(page, control, WindowFor(control), WindowPlace(control, dpi_),
                          CommandId(control.Name), fonts_.Get(control.Font));
  if (!control.ToolTip.empty()) AddToolTip(made, WideFromUtf8(control.ToolTip));
  if (control.Flags & kChecked) SendMessageW(made, BM_SETCHECK, BST_CHECKED, 0);
  if (control.Flags & kShowsHelpText) {
    // An edit control breaks its lines at CR LF.
    std::string help;
    for (const char c : HelpText()) help += c == '\n' ? std::string("\r\n") : std::string(1, c);
    SetWindowTextW(made, WideFromWindows1252(help).c_str());
  }
  if (control.Kind == ControlKind::Memo) {
    // A limit of 0 lifts the edit control's default cap on typed text to the largest it allows.
    if (!(control.Flags & kReadOnly)) SendMessageW(made, EM_SETLIMITTEXT, 0, 0);
    // The design flags become the subclass's data, where MemoProc reads whether Enter may start a
    // line.
    SetWindowSubclass(made, MemoProc, 0, control.Flags);
  }
  if (control.Kind == ControlKind::ComboBox) {
    for (const std::string_view item : control.Items) {
      SendMessageW(made, CB_ADDSTRING, 0,
                   reinterpret_cast<LPARAM>(WideFromWindows1252(item).c_str()));
    }
    FitComboField(made, Scaled(control.Place.Height, dpi_));
    // Entry -1 selects nothing, so the field starts empty.
    SendMessageW(made, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
    // The field is a window of its own, which has the tooltip too.
    COMBOBOXINFO parts{};
    parts.cbSize = sizeof parts;
    // The field lies over its box and takes the mouse there, so a tooltip on the box alone would
    // not show above it.
    if (GetComboBoxInfo(made, &parts) && parts.hwndItem != nullptr) {
      if (!control.ToolTip.empty()) AddToolTip(parts.hwndItem, WideFromUtf8(control.ToolTip));
      // Typing goes to the field, which a screen reader names when it has the focus.
      if (!control.AccessibleName.empty()) {
        NameForScreenReaders(parts.hwndItem, WideFromUtf8(control.AccessibleName));
      }
    }
  }
  return made;
}

void TForm1::AddToolTip(HWND control, const std::wstring& text) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  // uId is the control's window handle, and the tooltip window watches that control's mouse
  // messages itself, so no message has to be relayed to it.
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = const_cast<wchar_t*>(text.c_str());
  SendMessageW(toolTips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

// The order matters: tooltips first, because AddControl registers with them; then the notebook,
// which the pages are placed over; then the pages, the first of them filled at once.
void TForm1::CreateControls() {
  const WindowDesign& design = MainWindowDesign();
  HINSTANCE instance = GetModuleHandleW(nullptr);
  toolTips_ = Made(CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP,
                                   CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT,
                                   window_, nullptr, instance, nullptr),
                   "tooltips");
  const Control& notebook = *FindControl(design, "tabs");
  const Rect tabsPlace = Scaled(notebook.Place, dpi_);
  tabs_ = Made(CreateWindowExW(0, WC_TABCONTROLW, nullptr, WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS,
                               tabsPlace.Left, tabsPlace.Top, tabsPlace.Width, tabsPlace.Height,
                               window_, nullptr, instance, nullptr),
               "notebook");
  SendMessageW(tabs_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts_.Get(notebook.Font)), FALSE);
  const std::vector<const Control*> pages = CreationOrder(design, notebook.Name);
  // Sized before the loop because MakePageControls and Find use both lists while later pages are
  // still missing; their handles are null until then.
  pages_.assign(pages.size(), nullptr);
  pageMade_.assign(pages.size(), false);
  for (std::size_t i = 0; i < pages.size(); ++i) {
    if (pages[i]->Name == kMissionViewPageName) missionViewPage_ = i;
    const std::wstring caption = WideFromUtf8(pages[i]->Caption);
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(caption.c_str());
    SendMessageW(tabs_, TCM_INSERTITEMW, i, reinterpret_cast<LPARAM>(&item));
    // Each page is a control parent of its own, above the notebook, where its area begins.
    const Rect place = PageRect(notebook, *pages[i], dpi_);
    HWND page = Made(
        CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, nullptr,
                        WS_CHILD | WS_CLIPSIBLINGS | (i == 0 ? WS_VISIBLE : 0), place.Left,
                        place.Top, place.Width, place.Height, window_, nullptr, instance, nullptr),
        "page " + std::string(pages[i]->Name));
    pages_[i] = page;
    // PageProc finds the form through this pointer. It must be set before the page is filled,
    // because an owner-drawn combo box sends WM_MEASUREITEM to its parent while it is being
    // created.
    SetWindowLongPtrW(page, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    // The notebook is a sibling that covers the same area. With the page above it and
    // WS_CLIPSIBLINGS on both, the notebook does not paint over the page.
    SetWindowPos(page, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
    // The first page's controls now; the others' when the page is first needed.
    if (i == 0) MakePageControls(i);
  }
  // At this point the first page alone is sure to have its controls, so these four belong on it.
  // On a page filled later they would be null here and stay so.
  PilotName_ = Find("PilotName");
  RatingBox_ = Find("RatingBox");
  RTCheck_ = Find("RTCheck");
  RMCheck_ = Find("RMCheck");
}

// Fills a page at most once, however often it is asked for. `index` counts pages in CreationOrder,
// the same order in which CreateControls filled pages_.
void TForm1::MakePageControls(std::size_t index) {
  if (pageMade_[index]) return;
  pageMade_[index] = true;
  const WindowDesign& design = MainWindowDesign();
  const std::vector<const Control*> pages =
      CreationOrder(design, FindControl(design, "tabs")->Name);
  // In tab order, the group boxes' controls after their box and placed by it.
  for (const Control* control : CreationOrder(design, pages[index]->Name)) {
    AddControl(pages_[index], *control);
  }
}

// The way to the report's memo for code that needs it to exist: the first call fills the mission
// view page, later ones return the handle kept in Memo1_. ReportText reads Memo1_ directly so that
// a mere query does not fill the page.
HWND TForm1::MissionReport() {
  if (Memo1_ == nullptr) {
    MakePageControls(missionViewPage_);
    Memo1_ = Find("Memo1");
  }
  return Memo1_;
}

// Lays everything out again for a new DPI. fonts_ is replaced after the loop, so no control is
// left holding a font that has gone.
void TForm1::ApplyDpi(int dpi, const RECT& suggested) {
  const WindowDesign& design = MainWindowDesign();
  dpi_ = dpi;
  // New fonts for every control; the old ones go once none uses them.
  DesignFonts fonts(dpi_);
  const Control& notebook = *FindControl(design, "tabs");
  const Rect tabs = Scaled(notebook.Place, dpi_);
  SetWindowPos(tabs_, nullptr, tabs.Left, tabs.Top, tabs.Width, tabs.Height,
               SWP_NOZORDER | SWP_NOACTIVATE);
  SendMessageW(tabs_, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.Get(notebook.Font)), TRUE);
  const std::vector<const Control*> pages = CreationOrder(design, notebook.Name);
  for (std::size_t i = 0; i < pages.size() && i < pages_.size(); ++i) {
    const Rect page = PageRect(notebook, *pages[i], dpi_);
    SetWindowPos(pages_[i], nullptr, page.Left, page.Top, page.Width, page.Height,
                 SWP_NOZORDER | SWP_NOACTIVATE);
    for (const Control* control : CreationOrder(design, pages[i]->Name)) {
      HWND made = Find(control->Name);
      // A page not filled yet has nothing to move. Its controls will be made later with the new
      // dpi_ and fonts_.
      if (made == nullptr) continue;
      const Rect place = WindowPlace(*control, dpi_);
      SendMessageW(made, WM_SETFONT, reinterpret_cast<WPARAM>(fonts.Get(control->Font)), TRUE);
      SetWindowPos(made, nullptr, place.Left, place.Top, place.Width, place.Height,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      if (control->Kind == ControlKind::ComboBox) {
        // Index 0 concerns the dropped list's rows, while FitComboField sets the field. The field
        // is fitted after the font and the place are set, since both affect what it measures.
        SendMessageW(made, CB_SETITEMHEIGHT, 0, Scaled(control->ItemHeight, dpi_));
        FitComboField(made, Scaled(control->Place.Height, dpi_));
      }
    }
  }
  fonts_ = std::move(fonts);
  // The frame takes the rectangle that Windows sent along with the DPI change.
  SetWindowPos(window_, nullptr, suggested.left, suggested.top, suggested.right - suggested.left,
               suggested.bottom - suggested.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

// The mission view page is filled before it is shown. TCM_SETCURSEL sends no TCN_SELCHANGE, so
// calling this from that notification does not lead back here.
void TForm1::ShowPage(std::size_t index) {
  if (index == missionViewPage_) MissionReport();
  SendMessageW(tabs_, TCM_SETCURSEL, index, 0);
  for (std::size_t i = 0; i < pages_.size(); ++i) {
    ShowWindow(pages_[i], i == index ? SW_SHOW : SW_HIDE);
  }
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    // OnMessage passes WM_NCCREATE itself to DefWindowProcW with window_, so the handle must be
    // stored before the message goes on, or creation would fail.
    form->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // A few messages, such as WM_GETMINMAXINFO, come before WM_NCCREATE and find no form yet.
  if (form == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return form->OnMessage(message, wParam, lParam);
}

LRESULT CALLBACK TForm1::PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // The pages' controls report to the window.
  auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(page, GWLP_USERDATA));
  if (form == nullptr) return DefWindowProcW(page, message, wParam, lParam);
  const auto dc = reinterpret_cast<HDC>(wParam);
  switch (message) {
    case WM_COMMAND:
    case WM_MEASUREITEM:
    case WM_DRAWITEM:
      // Controls report to their parent, the page; handing these on lets OnMessage treat every
      // page alike.
      return form->OnMessage(message, wParam, lParam);
    // A page shows the notebook's own body behind it: a themed tab body is lighter than the
    // button face.
    case WM_ERASEBKGND:
      form->PaintNotebookBehind(page, dc);
      return TRUE;
    case WM_PRINTCLIENT:
      // A page has no content of its own, so a print request needs just the background, and that
      // only if it asks for it.
      if (lParam & PRF_ERASEBKGND) SendMessageW(page, WM_ERASEBKGND, wParam, 0);
      return 0;
    // So do the check boxes, group boxes and buttons around their text.
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      const auto control = reinterpret_cast<HWND>(lParam);
      const Control* designed = ControlOfId(GetDlgCtrlID(control));
      // A read-only memo fills its page with one colour: the notebook's body behind it, not
      // the button face, which a themed tab body is lighter than.
      if (message == WM_CTLCOLORSTATIC && designed != nullptr &&
          designed->Kind == ControlKind::Memo && (designed->Flags & kReadOnly)) {
        COLORREF body = 0;
        HBRUSH brush = form->NotebookBrushBehind(control, body);
        // The text background must match the brush, or each line of text would stand on a strip of
        // another colour.
        SetBkColor(dc, body);
        SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
        return reinterpret_cast<LRESULT>(brush);
      }
      if (designed == nullptr ||
          (designed->Kind != ControlKind::CheckBox && designed->Kind != ControlKind::GroupBox &&
           designed->Kind != ControlKind::Button)) {
        // Other controls keep the system's colours through DefWindowProcW.
        break;
      }
      form->PaintNotebookBehind(control, dc);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
      // The body has just been painted into the control; a null brush and transparent text keep
      // the control from covering it again.
      return reinterpret_cast<LRESULT>(GetStockObject(NULL_BRUSH));
    }
    default:
      break;
  }
  return DefWindowProcW(page, message, wParam, lParam);
}

// Makes the cached picture if there is none or the notebook's size has changed, and tells whether
// one is available. On false the callers must manage without it.
bool TForm1::NotebookPicture() {
  RECT notebook;
  GetClientRect(tabs_, &notebook);
  const SIZE size{notebook.right, notebook.bottom};
  if (notebookPicture_ != nullptr &&
      (size.cx != notebookPictureSize_.cx || size.cy != notebookPictureSize_.cy)) {
    ForgetNotebookPicture();
  }
  // Every page and every control on one asks at each paint; a themed notebook paints slowly
  // (about 10 ms a time under Wine), and its body is the same for all of them.
  if (notebookPicture_ == nullptr) {
    HDC screen = GetDC(tabs_);
    notebookPicture_ = CreateCompatibleDC(screen);
    // Made to match the screen's context, because a fresh memory context holds a monochrome bitmap
    // and would yield another one.
    notebookBitmap_ = CreateCompatibleBitmap(screen, size.cx, size.cy);
    ReleaseDC(tabs_, screen);
    if (notebookPicture_ != nullptr && notebookBitmap_ != nullptr) {
      // The context's first bitmap is kept so that ForgetNotebookPicture can put it back before
      // deleting ours.
      notebookOldBitmap_ = SelectObject(notebookPicture_, notebookBitmap_);
      notebookPictureSize_ = size;
      SendMessageW(tabs_, WM_ERASEBKGND, reinterpret_cast<WPARAM>(notebookPicture_), 0);
      SendMessageW(tabs_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(notebookPicture_), PRF_CLIENT);
    } else {
      ForgetNotebookPicture();
    }
  }
  return notebookPicture_ != nullptr;
}

void TForm1::PaintNotebookBehind(HWND child, HDC dc) {
  RECT area;
  GetClientRect(child, &area);
  POINT origin{0, 0};
  MapWindowPoints(child, tabs_, &origin, 1);
  if (NotebookPicture()) {
    // `origin` is the child's corner in notebook coordinates. For a child at (12, 30) the copy
    // starts at (12, 30) in the picture and lands at (0, 0) in the child.
    BitBlt(dc, 0, 0, area.right, area.bottom, notebookPicture_, origin.x, origin.y, SRCCOPY);
    return;
  }
  // No memory for the picture: the notebook paints itself behind the child.
  const int saved = SaveDC(dc);
  // The clip is set while coordinates are still the child's and keeps the notebook from painting
  // outside it. The shift then brings the notebook's point under the child's corner to (0, 0), and
  // RestoreDC undoes both.
  IntersectClipRect(dc, area.left, area.top, area.right, area.bottom);
  OffsetViewportOrgEx(dc, -origin.x, -origin.y, nullptr);
  SendMessageW(tabs_, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0);
  SendMessageW(tabs_, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  RestoreDC(dc, saved);
}

// Takes the picture's colour under the child's middle: for a 200 by 100 child, the point (100, 50)
// mapped to the notebook. The brush belongs to the form and is replaced when the colour changes,
// so callers must not delete it.
HBRUSH TForm1::NotebookBrushBehind(HWND child, COLORREF& colour) {
  RECT area;
  GetClientRect(child, &area);
  POINT middle{area.right / 2, area.bottom / 2};
  MapWindowPoints(child, tabs_, &middle, 1);
  colour = NotebookPicture() ? GetPixel(notebookPicture_, middle.x, middle.y) : CLR_INVALID;
  // CLR_INVALID stands for no picture as well as for a point outside it; the button face serves
  // for both.
  if (colour == CLR_INVALID) colour = GetSysColor(COLOR_BTNFACE);
  if (bodyBrush_ == nullptr || bodyBrushColour_ != colour) {
    if (bodyBrush_ != nullptr) DeleteObject(bodyBrush_);
    bodyBrush_ = CreateSolidBrush(colour);
    bodyBrushColour_ = colour;
  }
  // The system's brush is returned but not stored in bodyBrush_, because what is stored there gets
  // deleted.
  return bodyBrush_ != nullptr ? bodyBrush_ : GetSysColorBrush(COLOR_BTNFACE);
}

// A bitmap cannot be deleted while selected, so the old one goes back first, then the context
// goes, then the bitmap. The null checks let this clear up a half-made picture and make a repeated
// call harmless.
void TForm1::ForgetNotebookPicture() {
  if (notebookPicture_ != nullptr) {
    if (notebookOldBitmap_ != nullptr) SelectObject(notebookPicture_, notebookOldBitmap_);
    DeleteDC(notebookPicture_);
  }
  if (notebookBitmap_ != nullptr) DeleteObject(notebookBitmap_);
  notebookPicture_ = nullptr;
  notebookBitmap_ = nullptr;
  notebookOldBitmap_ = nullptr;
  notebookPictureSize_ = {};
}

// Serves the window and, through PageProc, the pages' controls. What is not handled goes to
// DefWindowProcW for the main window.
LRESULT TForm1::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // Menu items and clicked buttons both come with code 0 (BN_CLICKED).
      if (HIWORD(wParam) == BN_CLICKED) OnCommand(LOWORD(wParam));
      return 0;
    case WM_NOTIFY: {
      const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
      if (notice->hwndFrom == tabs_ && notice->code == TCN_SELCHANGE) {
        const LRESULT chosen = SendMessageW(tabs_, TCM_GETCURSEL, 0, 0);
        if (chosen >= 0) ShowPage(static_cast<std::size_t>(chosen));
      }
      return 0;
    }
    case WM_MEASUREITEM: {
      // The rating list's rows; the list draws itself for that, in DrawRatingItem.
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      // Looked up by identifier, since this can arrive while the box is being created and
      // RatingBox_ is still null.
      const Control* control = ControlOfId(static_cast<int>(item->CtlID));
      if (control == nullptr || control->Kind != ControlKind::ComboBox) return FALSE;
      // Item -1 is the field, whose height FitComboField sets; only rows get the designed height.
      if (item->itemID != static_cast<UINT>(-1))
        item->itemHeight = static_cast<UINT>(Scaled(control->ItemHeight, dpi_));
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->hwndItem != RatingBox_) return FALSE;
      DrawRatingItem(*item);
      return TRUE;
    }
    case WM_TIMER:
      if (wParam == kTimerId) behaviour_.Timer1Timer();
      return 0;
    case WM_DPICHANGED:  // moved to a monitor of another DPI, or its DPI changed
      ForgetNotebookPicture();
      ApplyDpi(LOWORD(wParam), *reinterpret_cast<const RECT*>(lParam));
      return 0;
    case WM_THEMECHANGED:
    case WM_SYSCOLORCHANGE:
      // The notebook's look changed with them: its picture is made again at the next paint.
      ForgetNotebookPicture();
      InvalidateRect(window_, nullptr, TRUE);
      return DefWindowProcW(window_, message, wParam, lParam);
    case WM_DROPFILES: {
      const auto drop = reinterpret_cast<HDROP>(wParam);
      // Index 0xFFFFFFFF asks for the number of files. A drop of several is ignored as a whole.
      if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
        // The first call gives the length without its terminator: a 20-character path gets 21
        // characters, and the second call's result cuts it back to 20.
        std::wstring name(DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
        name.resize(DragQueryFileW(drop, 0, name.data(), static_cast<UINT>(name.size())));
        droppedFile_ = name;
        // Posted, not called, so that DragFinish runs and this handler returns before the
        // behaviour starts loading. droppedFile_ holds the name until then.
        PostMessageW(window_, kLoadDroppedFile, 0, 0);
      }
      DragFinish(drop);
      return 0;
    }
    case kLoadDroppedFile:  // FormDragDrop
      behaviour_.FormDragDrop(Utf8FromWide(std::exchange(droppedFile_, {})));
      return 0;
    case WM_CLOSE:
      // Before DestroyWindow, so the controls still exist while the behaviour finishes.
      FormDestroy();
      DestroyWindow(window_);
      return 0;
    case WM_ENDSESSION:  // Windows is ending this session: the settings are written first
      // wParam is 0 when the session's end was called off, and the program then carries on.
      if (wParam) FormDestroy();
      return 0;
    case WM_DESTROY:
      // Tells the destructor that the window handle is no longer valid.
      destroyed_ = true;
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

// A menu item carries no category, while a control hands on its own. Identifiers in neither table,
// such as the IDCANCEL that Escape can produce, do nothing.
void TForm1::OnCommand(int id) {
  if (const MenuItem* item = MenuItemOfId(id)) return Run(item->Click, std::nullopt);
  if (const Control* control = ControlOfId(id)) Run(control->Click, control->Category);
}

// The behaviour has the first say and returns true for what it has dealt with. Exit and About are
// the two commands this window then handles itself.
void TForm1::Run(Command command, std::optional<MissionCategory> category) {
  if (behaviour_.Run(command, category)) return;
  if (command == Command::Exit) {  // Exit1Click: at once, with the settings written on the way
    // Sent, not posted, so the settings are written and the window destroyed by the time this
    // returns.
    SendMessageW(window_, WM_CLOSE, 0, 0);
  } else if (command == Command::About) {  // About1Click
    ShowAboutBox();
  }
}

void TForm1::FormDestroy() {
  // Once, however the program ends.
  if (std::exchange(ended_, true)) return;
  ShowWindow(window_, SW_HIDE);
  // Stopped before the behaviour finishes, so the timer produces no new ticks after that.
  KillTimer(window_, kTimerId);
  behaviour_.FormDestroy();
}

namespace {

// Shared by the open and save dialogs. The result is the chosen path in UTF-8, or nothing if the
// dialog was cancelled or failed.
std::optional<std::string> RunFileDialog(HWND owner, bool save, const std::string& folder,
                                         const std::string& name) {
  std::vector<wchar_t> buffer(kPathBufferSize, L'\0');
  const std::wstring start = WideFromUtf8(name);
  // The buffer carries the suggested name in and the chosen path out. Copying at most one
  // character less than its size keeps the final zero in place for a name that is too long.
  std::copy_n(start.begin(), std::min(start.size(), buffer.size() - 1), buffer.begin());
  const std::wstring initialFolder = WideFromUtf8(folder);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = static_cast<DWORD>(buffer.size());
  // With no folder given, null leaves the choice of starting folder to the dialog.
  dialog.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
  // The current folder is the settings' business, not the dialog's.
  dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  BOOL chosen = FALSE;
  if (save) {
    // Pairs of label and pattern, each ended by a zero. The list needs one more zero at its end,
    // which the literal's own terminator supplies.
    dialog.lpstrFilter = L"Text Files\0*.txt\0All Files\0*.*\0";
    dialog.Flags |= OFN_OVERWRITEPROMPT;
    chosen = GetSaveFileNameW(&dialog);
  } else {
    dialog.lpstrFilter = L"Pilot File\0*.plt\0All Files\0*.*\0";
    // No help file stands behind the Help button.
    dialog.Flags |= OFN_FILEMUSTEXIST | OFN_NOREADONLYRETURN | OFN_SHOWHELP;
    chosen = GetOpenFileNameW(&dialog);
  }
  if (!chosen) return {};
  return Utf8FromWide(buffer.data());
}

}  // namespace

std::optional<std::string> TForm1::ChooseOpenFile(const std::string& folder,
                                                  const std::string& name) {
  return RunFileDialog(window_, false, folder, name);
}

std::optional<std::string> TForm1::ChooseSaveFile(const std::string& folder,
                                                  const std::string& name) {
  return RunFileDialog(window_, true, folder, name);
}

void TForm1::ShowInformation(const std::string& text) {
  ShowInformationBox(WideFromUtf8(text));
}

void TForm1::ShowError(const std::string& text) {
  ShowErrorBox(WideFromUtf8(text));
}

bool TForm1::AskYesOrAbort(const std::string& text) {
  return AskYesOrAbortBox(WideFromUtf8(text));
}

bool TForm1::AskYesOrNo(const std::string& text) {
  return AskYesOrNoBox(WideFromUtf8(text));
}

void TForm1::SetTitle(const std::string& title) {
  SetWindowTextW(window_, WideFromUtf8(title).c_str());
}

void TForm1::CloseWindow() {
  // After the handler that asked has returned.
  ShowWindow(window_, SW_HIDE);
  // Goes through the same WM_CLOSE handling as the close box, so FormDestroy still runs.
  PostMessageW(window_, WM_CLOSE, 0, 0);
}

bool TForm1::CustomOnly() {
  return SendMessageW(RTCheck_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TForm1::SetCustomOnly(bool checked) {
  SendMessageW(RTCheck_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

bool TForm1::SkipEmpty() {
  return SendMessageW(RMCheck_, BM_GETCHECK, 0, 0) == BST_CHECKED;
}

void TForm1::SetSkipEmpty(bool checked) {
  SendMessageW(RMCheck_, BM_SETCHECK, checked ? BST_CHECKED : BST_UNCHECKED, 0);
}

// The pilot's name, the rating and the report are exchanged in Windows-1252, whereas titles,
// messages and paths are in UTF-8. Mixing the two up would garble accented letters.
std::string TForm1::PilotName() {
  return Windows1252FromWide(TextOf(PilotName_));
}

std::optional<char32_t> TForm1::PilotNameUnheld() {
  // Works on the field's own UTF-16 text, not on PilotName(), because Windows-1252 cannot carry
  // every character that can be typed.
  return FirstUnheld(Utf16FromWide(TextOf(PilotName_)));
}

void TForm1::SetPilotName(const std::string& name) {
  SetWindowTextW(PilotName_, WideFromWindows1252(name).c_str());
}

std::string TForm1::RatingText() {
  return Windows1252FromWide(TextOf(RatingBox_));
}

// `entry` counts from 0 in the order of the design's items, and -1 clears the choice. Setting it
// this way sends no selection notice.
void TForm1::SetRatingEntry(int entry) {
  SendMessageW(RatingBox_, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
}

std::string TForm1::ReportText() {
  // A page not made yet holds no report.
  return Memo1_ == nullptr ? std::string() : Windows1252FromWide(TextOf(Memo1_));
}

void TForm1::SetReportText(const std::string& text) {
  // Fills the mission view page if need be, but does not bring it to the front; ShowMissionView
  // does that.
  SetWindowTextW(MissionReport(), WideFromWindows1252(text).c_str());
}

void TForm1::ShowMissionView() {
  ShowPage(missionViewPage_);
}

void TForm1::ShowBackups(const std::vector<std::string>& rows, const BackupsActions& actions) {
  ShowBackupsBox(rows, actions);
}

}  // namespace quorvex::win32
