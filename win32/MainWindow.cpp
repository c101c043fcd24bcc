#include "win32/MainWindow.h"

#include <commctrl.h>
#include <commdlg.h>
#include <shellapi.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "pilot/PilotFile.h"
#include "win32/AboutBox.h"
#include "win32/Messages.h"
#include "win32/Resources.h"
#include "win32/Text.h"

namespace quorvex::win32 {
namespace {

constexpr wchar_t kWindowClass[] = L"QuorvexMain";
constexpr wchar_t kPageClass[] = L"QuorvexPage";
constexpr int kClientWidth = 544;
constexpr int kClientHeight = 314;
constexpr POINT kDesignedPosition{470, 99};
// The notebook, two pixels above the client area, and where its pages begin inside it.
constexpr POINT kTabsPlace{0, -2};
constexpr SIZE kTabsSize{544, 315};
constexpr POINT kPageOrigin{5, 26};
constexpr SIZE kPageSize{534, 284};
constexpr int kRatingRowHeight = 16;
constexpr int kRatingListRows = 12;
constexpr UINT_PTR kTimerId = 1;
// A dropped file is loaded once the drop has ended.
constexpr UINT kLoadDroppedFile = WM_APP + 1;
// Long paths fit the dialogs' name buffers.
constexpr std::size_t kPathBufferSize = 32768;

HFONT MakeFont(const wchar_t* face, int pixels) {
  return CreateFontW(-Scaled(pixels), 0, 0, 0, FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                     OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, DEFAULT_PITCH, face);
}

std::wstring TextOf(HWND control) {
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(control)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      GetWindowTextW(control, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The memos: Tab moves on, and Enter starts no new line in the report.
LRESULT CALLBACK MemoProc(HWND memo, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                          DWORD_PTR) {
  if (message == WM_GETDLGCODE && lParam != 0) {
    const auto* key = reinterpret_cast<const MSG*>(lParam);
    if (key->message == WM_KEYDOWN && (key->wParam == VK_TAB || key->wParam == VK_RETURN)) {
      return DefSubclassProc(memo, message, wParam, lParam) &
             ~(DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE);
    }
  }
  if ((message == WM_CHAR && (wParam == L'\r' || wParam == L'\n')) ||
      (message == WM_KEYDOWN && wParam == VK_RETURN)) {
    return 0;
  }
  return DefSubclassProc(memo, message, wParam, lParam);
}

// One row of the rating list, as the system draws a list's row.
void DrawRatingItem(const DRAWITEMSTRUCT& item) {
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  if (item.itemID == static_cast<UINT>(-1)) return;
  const auto length = SendMessageW(item.hwndItem, CB_GETLBTEXTLEN, item.itemID, 0);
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

// Designed pixels on this screen.
int S(int pixels) {
  return Scaled(pixels);
}

// The window whole on the work area, as near its designed place as that allows.
POINT PositionOnScreen(int width, int height) {
  RECT area{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  POINT place{S(kDesignedPosition.x), S(kDesignedPosition.y)};
  place.x = std::max<LONG>(area.left, std::min<LONG>(place.x, area.right - width));
  place.y = std::max<LONG>(area.top, std::min<LONG>(place.y, area.bottom - height));
  return place;
}

}  // namespace

TForm1::TForm1(std::string cfgFileName, std::string startFile)
    : behaviour_(*this, std::move(cfgFileName), std::move(startFile)) {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  RegisterWindowClass(kWindowClass, WindowProc, ProgramIconHandle());
  RegisterWindowClass(kPageClass, PageProc);

  HMENU file = CreatePopupMenu();
  AppendMenuW(file, MF_STRING, kLoadPilot1, L"Load Pilot");
  AppendMenuW(file, MF_STRING, kSavePilot1, L"Save Pilot");
  AppendMenuW(file, MF_STRING, kExit1, L"Exit");
  HMENU info = CreatePopupMenu();
  AppendMenuW(info, MF_STRING, kAbout1, L"About");
  HMENU menu = CreateMenu();  // MainMenu1
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(file), L"File");
  AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(info), L"Info");

  // Fixed size; system menu and minimise only.
  const DWORD style = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
  const DWORD exStyle = WS_EX_CONTROLPARENT | WS_EX_ACCEPTFILES;
  RECT frame{0, 0, S(kClientWidth), S(kClientHeight)};
  AdjustWindowRectEx(&frame, style, TRUE, exStyle);
  const int width = frame.right - frame.left;
  const int height = frame.bottom - frame.top;
  const POINT place = PositionOnScreen(width, height);
  const std::wstring title = WideFromUtf8(kProgramTitle);
  window_ = CreateWindowExW(exStyle, kWindowClass, title.c_str(), style, place.x, place.y, width,
                            height, nullptr, menu, instance, this);
  CreateControls();
  // The timer runs from the window's creation; its ticks come once a message loop runs.
  SetTimer(window_, kTimerId, kTimerIntervalMs, nullptr);
  behaviour_.FormCreate();
}

TForm1::~TForm1() {
  FormDestroy();
  if (window_ != nullptr && !destroyed_) DestroyWindow(window_);
  for (HFONT font : {windowFont_, tabFont_, memoFont_}) {
    if (font != nullptr) DeleteObject(font);
  }
}

void TForm1::Show(int showCommand) {
  ShowWindow(window_, showCommand);
  UpdateWindow(window_);
}

HWND TForm1::AddControl(HWND parent, const wchar_t* type, const wchar_t* text, DWORD style,
                        int left, int top, int width, int height, int id, DWORD exStyle) {
  HWND control =
      CreateWindowExW(exStyle, type, text, WS_CHILD | WS_VISIBLE | style, S(left), S(top), S(width),
                      S(height), parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                      GetModuleHandleW(nullptr), nullptr);
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(windowFont_), FALSE);
  return control;
}

void TForm1::AddToolTip(HWND control, const wchar_t* text) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof tool;
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window_;
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = const_cast<wchar_t*>(text);
  SendMessageW(toolTips_, TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
}

void TForm1::CreateControls() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  windowFont_ = MakeFont(L"System", 13);
  tabFont_ = MakeFont(L"MS Sans Serif", 11);
  memoFont_ = MakeFont(L"Times New Roman", 12);
  toolTips_ = CreateWindowExW(0, TOOLTIPS_CLASSW, nullptr, WS_POPUP | TTS_ALWAYSTIP, CW_USEDEFAULT,
                              CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, window_, nullptr,
                              instance, nullptr);

  tabs_ = AddControl(window_, WC_TABCONTROLW, nullptr, WS_CLIPSIBLINGS, kTabsPlace.x, kTabsPlace.y,
                     kTabsSize.cx, kTabsSize.cy, 0);
  SendMessageW(tabs_, WM_SETFONT, reinterpret_cast<WPARAM>(tabFont_), FALSE);
  const wchar_t* captions[] = {L"Edit/Select", L"Mission View"};
  for (int i = 0; i < 2; ++i) {
    TCITEMW item{};
    item.mask = TCIF_TEXT;
    item.pszText = const_cast<wchar_t*>(captions[i]);
    SendMessageW(tabs_, TCM_INSERTITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
    // Each page is a control parent of its own, above the notebook.
    pages_[static_cast<std::size_t>(i)] =
        CreateWindowExW(WS_EX_CONTROLPARENT, kPageClass, nullptr,
                        WS_CHILD | WS_CLIPSIBLINGS | (i == 0 ? WS_VISIBLE : 0),
                        S(kTabsPlace.x + kPageOrigin.x), S(kTabsPlace.y + kPageOrigin.y),
                        S(kPageSize.cx), S(kPageSize.cy), window_, nullptr, instance, nullptr);
    SetWindowLongPtrW(pages_[static_cast<std::size_t>(i)], GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(this));
    SetWindowPos(pages_[static_cast<std::size_t>(i)], HWND_TOP, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE);
  }

  // Page "Edit/Select", in tab order; the group boxes' controls are placed by their box.
  HWND edit = pages_[0];
  RTCheck_ = AddControl(edit, L"BUTTON", L"Get Custom only", WS_TABSTOP | BS_AUTOCHECKBOX, 189, 260,
                        129, 17, kRTCheck);
  AddToolTip(RTCheck_, L"Skip original missions used by XvT (T=1-7, M=1-11, C=1-16))");
  constexpr POINT group1{350, 75};
  AddControl(edit, L"BUTTON", L" Get Mission Scores ", BS_GROUPBOX, group1.x, group1.y, 181, 206,
             kGroupBox1);
  struct CategoryButton {
    const wchar_t* text;
    int top;
    int id;
  };
  // Button10, Button17, Button1, Button2, Button3, Button6: the designed tab order.
  const CategoryButton buttons[] = {
      {L"Imperial Training", 108, kButton10}, {L"Imperial Combat", 168, kButton17},
      {L"Imperial Melee", 138, kButton1},     {L"Rebel Training", 18, kButton2},
      {L"Rebel Melee", 48, kButton3},         {L"Rebel Combat", 78, kButton6},
  };
  for (const CategoryButton& button : buttons) {
    AddControl(edit, L"BUTTON", button.text, WS_TABSTOP | BS_PUSHBUTTON, group1.x + 11,
               group1.y + button.top, 159, 28, button.id);
  }
  RMCheck_ = AddControl(edit, L"BUTTON", L"Skip empty missions", WS_TABSTOP | BS_AUTOCHECKBOX, 24,
                        260, 156, 17, kRMCheck);
  SendMessageW(RMCheck_, BM_SETCHECK, BST_CHECKED, 0);
  AddToolTip(RMCheck_, L"Skip missions with 0 score and 0 time");
  constexpr POINT group2{7, 5};
  AddControl(edit, L"BUTTON", L" Edit ", BS_GROUPBOX, group2.x, group2.y, 519, 61, kGroupBox2);
  PilotName_ = AddControl(edit, L"EDIT", L"", WS_TABSTOP | ES_AUTOHSCROLL, group2.x + 10,
                          group2.y + 20, 121, 24, kPilotName, WS_EX_CLIENTEDGE);
  AddToolTip(PilotName_, L"Pilot name");
  RatingBox_ = AddControl(
      edit, L"COMBOBOX", nullptr,
      WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWN | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, group2.x + 145,
      group2.y + 20, 145, 24 + kRatingRowHeight * kRatingListRows, kRatingBox);
  for (const std::string_view name : RatingNames) {
    SendMessageW(RatingBox_, CB_ADDSTRING, 0,
                 reinterpret_cast<LPARAM>(WideFromWindows1252(name).c_str()));
  }
  // The field as high as designed, whatever the font makes of it. The box adds its borders
  // (and Wine two pixels more) to the height asked for, so measure and correct.
  LRESULT asked = SendMessageW(RatingBox_, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0);
  for (int attempt = 0; attempt < 3; ++attempt) {
    RECT field{};
    GetWindowRect(RatingBox_, &field);
    const int error = S(24) - (field.bottom - field.top);
    if (error == 0) break;
    asked += error;
    SendMessageW(RatingBox_, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), asked);
  }

  SendMessageW(RatingBox_, CB_SETCURSEL, static_cast<WPARAM>(-1), 0);
  AddToolTip(RatingBox_, L"Pilot rating");
  COMBOBOXINFO parts{};
  parts.cbSize = sizeof parts;
  if (GetComboBoxInfo(RatingBox_, &parts) && parts.hwndItem != nullptr) {
    AddToolTip(parts.hwndItem, L"Pilot rating");
  }
  std::wstring help;
  for (const char c : HelpText()) {
    if (c == '\n') help += L'\r';
    help += static_cast<wchar_t>(static_cast<unsigned char>(c));
  }
  Memo2_ = AddControl(edit, L"EDIT", help.c_str(),
                      WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL, 9, 83,
                      335, 170, kMemo2, WS_EX_CLIENTEDGE);
  SetWindowSubclass(Memo2_, MemoProc, 0, 0);

  // Page "Mission View".
  HWND view = pages_[1];
  Memo1_ = AddControl(view, L"EDIT", L"", WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_AUTOVSCROLL,
                      92, 5, 436, 276, kMemo1, WS_EX_CLIENTEDGE);
  SendMessageW(Memo1_, WM_SETFONT, reinterpret_cast<WPARAM>(memoFont_), FALSE);
  SendMessageW(Memo1_, EM_SETLIMITTEXT, 0, 0);
  SetWindowSubclass(Memo1_, MemoProc, 0, 0);
  AddControl(view, L"BUTTON", L"Save TXT", WS_TABSTOP | BS_PUSHBUTTON, 4, 6, 83, 30, kButton5);
  AddControl(view, L"BUTTON", L"Clear", WS_TABSTOP | BS_PUSHBUTTON, 4, 42, 83, 30, kButton4);
}

void TForm1::ShowPage(int index) {
  SendMessageW(tabs_, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
  for (int i = 0; i < 2; ++i) {
    ShowWindow(pages_[static_cast<std::size_t>(i)], i == index ? SW_SHOW : SW_HIDE);
  }
}

LRESULT CALLBACK TForm1::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<TForm1*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    form->window_ = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (form == nullptr) return DefWindowProcW(window, message, wParam, lParam);
  return form->OnMessage(message, wParam, lParam);
}

LRESULT CALLBACK TForm1::PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam) {
  // The pages' controls report to the window.
  auto* form = reinterpret_cast<TForm1*>(GetWindowLongPtrW(page, GWLP_USERDATA));
  if (form != nullptr &&
      (message == WM_COMMAND || message == WM_MEASUREITEM || message == WM_DRAWITEM)) {
    return form->OnMessage(message, wParam, lParam);
  }
  return DefWindowProcW(page, message, wParam, lParam);
}

LRESULT TForm1::OnMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      // Menu items and clicked buttons both come with code 0 (BN_CLICKED).
      if (HIWORD(wParam) == BN_CLICKED) OnCommand(LOWORD(wParam));
      return 0;
    case WM_NOTIFY: {
      const auto* notice = reinterpret_cast<const NMHDR*>(lParam);
      if (notice->hwndFrom == tabs_ && notice->code == TCN_SELCHANGE) {
        ShowPage(static_cast<int>(SendMessageW(tabs_, TCM_GETCURSEL, 0, 0)));
      }
      return 0;
    }
    case WM_MEASUREITEM: {
      // The rating list's rows; the list draws itself for that, in DrawRatingItem.
      auto* item = reinterpret_cast<MEASUREITEMSTRUCT*>(lParam);
      if (item->CtlID != kRatingBox) return FALSE;
      if (item->itemID != static_cast<UINT>(-1))
        item->itemHeight = static_cast<UINT>(S(kRatingRowHeight));
      return TRUE;
    }
    case WM_DRAWITEM: {
      const auto* item = reinterpret_cast<const DRAWITEMSTRUCT*>(lParam);
      if (item->CtlID != kRatingBox) return FALSE;
      DrawRatingItem(*item);
      return TRUE;
    }
    case WM_TIMER:
      if (wParam == kTimerId) behaviour_.Timer1Timer();
      return 0;
    case WM_DROPFILES: {
      const auto drop = reinterpret_cast<HDROP>(wParam);
      if (DragQueryFileW(drop, 0xFFFFFFFF, nullptr, 0) == 1) {
        std::wstring name(DragQueryFileW(drop, 0, nullptr, 0) + 1, L'\0');
        name.resize(DragQueryFileW(drop, 0, name.data(), static_cast<UINT>(name.size())));
        droppedFile_ = name;
        PostMessageW(window_, kLoadDroppedFile, 0, 0);
      }
      DragFinish(drop);
      return 0;
    }
    case kLoadDroppedFile:  // FormDragDrop
      behaviour_.FormDragDrop(Utf8FromWide(std::exchange(droppedFile_, {})));
      return 0;
    case WM_CLOSE:
      FormDestroy();
      DestroyWindow(window_);
      return 0;
    case WM_ENDSESSION:  // Windows is ending this session: the settings are written first
      if (wParam) FormDestroy();
      return 0;
    case WM_DESTROY:
      destroyed_ = true;
      PostQuitMessage(0);
      return 0;
    default:
      return DefWindowProcW(window_, message, wParam, lParam);
  }
}

void TForm1::OnCommand(int id) {
  switch (id) {
    case kLoadPilot1:
      behaviour_.LoadPilot1Click();
      break;
    case kSavePilot1:
      behaviour_.SavePilot1Click();
      break;
    case kExit1:  // Exit1Click: at once, with the settings written on the way
      SendMessageW(window_, WM_CLOSE, 0, 0);
      break;
    case kAbout1:
      ShowAboutBox();
      break;
    case kButton2:
      behaviour_.ShowReport(MissionCategory::RebelTraining);
      break;
    case kButton3:
      behaviour_.ShowReport(MissionCategory::RebelMelee);
      break;
    case kButton6:
      behaviour_.ShowReport(MissionCategory::RebelCombat);
      break;
    case kButton10:
      behaviour_.ShowReport(MissionCategory::ImperialTraining);
      break;
    case kButton1:
      behaviour_.ShowReport(MissionCategory::ImperialMelee);
      break;
    case kButton17:
      behaviour_.ShowReport(MissionCategory::ImperialCombat);
      break;
    case kButton5:
      behaviour_.Button5Click();
      break;
    case kButton4:
      behaviour_.Button4Click();
      break;
    default:
      break;
  }
}

void TForm1::FormDestroy() {
  // Once, however the program ends.
  if (std::exchange(ended_, true)) return;
  ShowWindow(window_, SW_HIDE);
  KillTimer(window_, kTimerId);
  behaviour_.FormDestroy();
}

namespace {

std::optional<std::string> RunFileDialog(HWND owner, bool save, const std::string& folder,
                                         const std::string& name) {
  std::vector<wchar_t> buffer(kPathBufferSize, L'\0');
  const std::wstring start = WideFromUtf8(name);
  std::copy_n(start.begin(), std::min(start.size(), buffer.size() - 1), buffer.begin());
  const std::wstring initialFolder = WideFromUtf8(folder);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = static_cast<DWORD>(buffer.size());
  dialog.lpstrInitialDir = initialFolder.empty() ? nullptr : initialFolder.c_str();
  // The current folder is the settings' business, not the dialog's.
  dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
  BOOL chosen = FALSE;
  if (save) {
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

void TForm1::SetTitle(const std::string& title) {
  SetWindowTextW(window_, WideFromUtf8(title).c_str());
}

void TForm1::CloseWindow() {
  // After the handler that asked has returned.
  ShowWindow(window_, SW_HIDE);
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

std::string TForm1::PilotName() {
  return Windows1252FromWide(TextOf(PilotName_));
}

void TForm1::SetPilotName(const std::string& name) {
  SetWindowTextW(PilotName_, WideFromWindows1252(name).c_str());
}

std::string TForm1::RatingText() {
  return Windows1252FromWide(TextOf(RatingBox_));
}

void TForm1::SetRatingEntry(int entry) {
  SendMessageW(RatingBox_, CB_SETCURSEL, static_cast<WPARAM>(entry), 0);
}

std::string TForm1::ReportText() {
  return Windows1252FromWide(TextOf(Memo1_));
}

void TForm1::SetReportText(const std::string& text) {
  SetWindowTextW(Memo1_, WideFromWindows1252(text).c_str());
}

void TForm1::ShowMissionView() {
  ShowPage(1);
}

}  // namespace quorvex::win32
