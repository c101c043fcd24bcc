// The Win32 windows' wiring and looks, under Wine with a display: what each control is and
// where, what the boxes answer to which key, and that the controls carry the behaviour's values.
#include <windows.h>

#include <commctrl.h>
#include <gtest/gtest.h>
#include <oleacc.h>
#include <shlobj.h>

#include <algorithm>
#include <chrono>
#include <climits>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "backup/Backup.h"
#include "behaviour/WindowBehaviour.h"
#include "os/Folder.h"
#include "os/Path.h"
#include "tests/support/ExpectedTexts.h"
#include "tests/support/PilotImage.h"
#include "tests/support/TestFiles.h"
#include "text/Wide.h"
#include "version/Version.h"
#include "win32/AboutBox.h"
#include "win32/MainWindow.h"
#include "win32/Messages.h"
#include "win32/Resources.h"
#include "win32/WindowHelpers.h"

namespace quorvex::win32 {
namespace {

using test::PilotImage;

// The controls' and menu items' identifiers, by their designed names.
const int kSavePilot1 = CommandId("SavePilot1");
const int kGroupBox1 = CommandId("GroupBox1");
const int kGroupBox2 = CommandId("GroupBox2");
const int kPilotName = CommandId("PilotName");
const int kRatingBox = CommandId("RatingBox");
const int kRTCheck = CommandId("RTCheck");
const int kRMCheck = CommandId("RMCheck");
const int kMemo1 = CommandId("Memo1");
const int kMemo2 = CommandId("Memo2");
const int kButton1 = CommandId("Button1");
const int kButton2 = CommandId("Button2");
const int kButton3 = CommandId("Button3");
const int kButton4 = CommandId("Button4");
const int kButton5 = CommandId("Button5");
const int kButton6 = CommandId("Button6");
const int kButton10 = CommandId("Button10");
const int kButton17 = CommandId("Button17");

// Aware of the DPI, as quorvex.exe's manifest makes it, so that the system does not scale the
// windows behind their back. Made before any window is.
const bool kDpiAware = SetProcessDPIAware() != FALSE;

// A designed length (96 pixels per inch) at this display's DPI, as Windows rounds it.
int D(int pixels) {
  static const int dpi = [] {
    HDC dc = GetDC(nullptr);
    const int value = GetDeviceCaps(dc, LOGPIXELSY);
    ReleaseDC(nullptr, dc);
    return value;
  }();
  return MulDiv(pixels, dpi, 96);
}

// Where `window` lies in `parent`'s client area.
RECT PlaceIn(HWND parent, HWND window) {
  RECT rect;
  GetWindowRect(window, &rect);
  MapWindowPoints(nullptr, parent, reinterpret_cast<POINT*>(&rect), 2);
  return rect;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

// Runs the message loop until `done` holds or five seconds have passed.
bool PumpUntil(const std::function<bool()>& done) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.message == WM_QUIT) continue;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  return true;
}

// The quit message a closed main window leaves, so that the next case starts clean.
void DropQuit() {
  MSG message;
  while (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) {
  }
}

TEST(Win32Text, GameBytesAndPathsCrossTheBorderUnchanged) {
  std::string every;
  for (int byte = 0; byte < 256; ++byte) every += static_cast<char>(byte);
  EXPECT_EQ(Windows1252FromWide(WideFromWindows1252(every)), every);
  // The set's table is the pilot library's, tested there; here only that the border uses it.
  EXPECT_EQ(WideFromWindows1252("\x80\x9F"), L"\u20AC\u0178");
  EXPECT_EQ(Windows1252FromWide(L"\u03A9\U0001F600\u00E9"), "??\xE9");
  const std::wstring path = L"C:\\\u041F\u0438\u043B\u043E\u0442\u044B\\\u20AC.plt";
  EXPECT_EQ(Utf8FromWide(path),
            "C:\\\xD0\x9F\xD0\xB8\xD0\xBB\xD0\xBE\xD1\x82\xD1\x8B\\\xE2\x82\xAC.plt");
  EXPECT_EQ(WideFromUtf8(Utf8FromWide(path)), path);
}

// One step a script takes on the box that is up: a key, the close box, or a button's click.
enum class Step { Enter, Escape, Close, ClickAbort, ClickYes };

constexpr wchar_t kBoxClass[] = L"QuorvexBox";
constexpr wchar_t kAboutClass[] = L"QuorvexAbout";
constexpr wchar_t kBackupsClass[] = L"QuorvexBackups";

// Takes `steps` on the box, one per tick of a thread timer that runs inside the box's loop.
class BoxScript {
 public:
  explicit BoxScript(std::vector<Step> steps, const wchar_t* className = kBoxClass)
      : steps_(std::move(steps)), classes_(steps_.size(), className) {
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 50, &BoxScript::Tick);
  }
  // Each step on a box of its own class: a box, then the question it asks.
  explicit BoxScript(const std::vector<std::pair<Step, const wchar_t*>>& steps) {
    for (const auto& [step, className] : steps) {
      steps_.push_back(step);
      classes_.push_back(className);
    }
    current_ = this;
    timer_ = SetTimer(nullptr, 0, 50, &BoxScript::Tick);
  }
  ~BoxScript() {
    KillTimer(nullptr, timer_);
    current_ = nullptr;
  }
  bool Done() const { return next_ == steps_.size(); }
  // Whether the box was still up before each step after the first.
  std::vector<bool> upBeforeStep;
  std::wstring title;
  std::vector<std::wstring> buttonsLeftToRight;
  // Looks at the box before the first step.
  std::function<void(HWND)> inspect;

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    BoxScript* script = current_;
    if (script == nullptr || script->Done()) return;
    HWND box = FindWindowW(script->classes_[script->next_], nullptr);
    if (script->next_ > 0) script->upBeforeStep.push_back(box != nullptr);
    if (box == nullptr) return;
    if (script->next_ == 0) {
      script->Describe(box);
      if (script->inspect) script->inspect(box);
    }
    const Step step = script->steps_[script->next_++];
    HWND focus = GetFocus();
    switch (step) {
      case Step::Enter:
      case Step::Escape: {
        const WPARAM key = step == Step::Enter ? VK_RETURN : VK_ESCAPE;
        PostMessageW(focus != nullptr ? focus : box, WM_KEYDOWN, key, 0);
        PostMessageW(focus != nullptr ? focus : box, WM_KEYUP, key, 0);
        break;
      }
      case Step::Close:
        PostMessageW(box, WM_CLOSE, 0, 0);
        break;
      case Step::ClickAbort:
        PostMessageW(FindWindowExW(box, nullptr, L"BUTTON", L"Abort"), BM_CLICK, 0, 0);
        break;
      case Step::ClickYes:
        PostMessageW(FindWindowExW(box, nullptr, L"BUTTON", L"&Yes"), BM_CLICK, 0, 0);
        break;
    }
  }

  void Describe(HWND box) {
    title = TextOf(box);
    std::vector<std::pair<LONG, std::wstring>> buttons;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      if (ClassOf(child) != L"Button") continue;
      RECT rect;
      GetWindowRect(child, &rect);
      buttons.emplace_back(rect.left, TextOf(child));
    }
    std::sort(buttons.begin(), buttons.end());
    for (const auto& button : buttons) buttonsLeftToRight.push_back(button.second);
  }

  static inline BoxScript* current_ = nullptr;
  std::vector<Step> steps_;
  std::vector<const wchar_t*> classes_;
  std::size_t next_ = 0;
  UINT_PTR timer_ = 0;
};

// The boxes are the system dialog manager's: a dialog procedure stands behind each.
void ExpectADialog(HWND box) {
  EXPECT_NE(GetWindowLongPtrW(box, DWLP_DLGPROC), 0) << "not a dialog";
}

TEST(Win32Boxes, TheQuestionAnswersYesOnlyToEnterOrYes) {
  struct Case {
    const char* label;
    std::vector<Step> steps;
    bool yes;
  };
  const Case cases[] = {
      {"Enter answers Yes", {Step::Enter}, true},
      {"Escape does nothing", {Step::Escape, Step::Enter}, true},
      {"closing the box answers Abort", {Step::Close}, false},
      {"Abort", {Step::ClickAbort}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    BoxScript script(c.steps);
    script.inspect = ExpectADialog;
    EXPECT_EQ(AskYesOrAbortBox(WideFromUtf8(test::kLoadQuestion)), c.yes);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.title, L"Information");
    EXPECT_EQ(script.buttonsLeftToRight, (std::vector<std::wstring>{L"&Yes", L"Abort"}));
    for (const bool up : script.upBeforeStep) EXPECT_TRUE(up) << "the box closed too early";
    EXPECT_EQ(FindWindowW(kBoxClass, nullptr), nullptr);
  }
}

TEST(Win32Boxes, TheWarningAnswersYesOnlyToItsYes) {
  struct Case {
    const char* label;
    Step step;
    bool yes;
  };
  const Case cases[] = {
      {"Enter answers No", Step::Enter, false},
      {"Escape answers No", Step::Escape, false},
      {"closing the box answers No", Step::Close, false},
      {"Yes", Step::ClickYes, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.label);
    BoxScript script({c.step});
    script.inspect = ExpectADialog;
    EXPECT_EQ(AskYesOrNoBox(WideFromUtf8(kGameRunningQuestion)), c.yes);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.title, L"Quorvex");
    EXPECT_EQ(script.buttonsLeftToRight, (std::vector<std::wstring>{L"&Yes", L"&No"}));
  }
}

TEST(Win32Boxes, TheInformationBoxClosesOnEnterAndOnEscape) {
  for (const Step key : {Step::Enter, Step::Escape}) {
    BoxScript script({key});
    script.inspect = ExpectADialog;
    ShowInformationBox(WideFromUtf8(test::LoadErrorsText(1)));
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.title, L"Information");
    EXPECT_EQ(script.buttonsLeftToRight, std::vector<std::wstring>{L"&OK"});
  }
}

// The pixels of controls as they paint themselves, drawn into a bitmap of `width` x `height`
// (WM_PRINTCLIENT) rather than read off the screen, which may not have been painted yet: each
// control at its offset, the later ones over the earlier ones, as windows stack.
class Printed {
 public:
  Printed(int width, int height) : width_(width), height_(height) {
    HDC screen = GetDC(nullptr);
    dc_ = CreateCompatibleDC(screen);
    bitmap_ = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    old_ = SelectObject(dc_, bitmap_);
    RECT all{0, 0, width, height};
    FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  }
  // The whole client area of `window`.
  explicit Printed(HWND window) : Printed(ClientWidth(window), ClientHeight(window)) {
    Add(window, 0, 0);
  }
  ~Printed() {
    SelectObject(dc_, old_);
    DeleteObject(bitmap_);
    DeleteDC(dc_);
  }
  Printed(const Printed&) = delete;
  Printed& operator=(const Printed&) = delete;

  // `control` painted with its top left at `left`, `top`, over what is there: printed at the
  // origin of a copy of what lies beneath it, then copied back, since Wine's static control
  // clips a bitmap it prints to where it would lie at the origin.
  void Add(HWND control, int left, int top) {
    RECT client;
    GetClientRect(control, &client);
    Printed alone(client.right, client.bottom);
    BitBlt(alone.dc_, 0, 0, client.right, client.bottom, dc_, left, top, SRCCOPY);
    SendMessageW(control, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(alone.dc_),
                 PRF_CLIENT | PRF_ERASEBKGND);
    BitBlt(dc_, left, top, client.right, client.bottom, alone.dc_, 0, 0, SRCCOPY);
  }
  COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
  int Width() const { return width_; }
  int Height() const { return height_; }
  // The dark pixels.
  int Ink() const {
    int ink = 0;
    for (int y = 0; y < height_; ++y) {
      for (int x = 0; x < width_; ++x) {
        const COLORREF pixel = At(x, y);
        if (GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 3 * 96) ++ink;
      }
    }
    return ink;
  }

 private:
  static int ClientWidth(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    return client.right;
  }
  static int ClientHeight(HWND window) {
    RECT client;
    GetClientRect(window, &client);
    return client.bottom;
  }

  int width_;
  int height_;
  HDC dc_ = nullptr;
  HBITMAP bitmap_ = nullptr;
  HGDIOBJ old_ = nullptr;
};

// The dark pixels of `text` in `window`'s font, drawn black on white with room to spare.
int InkWithRoom(HWND window, const std::wstring& text) {
  RECT client;
  GetClientRect(window, &client);
  const int width = client.right * 2 + 64;
  const int height = client.bottom * 2 + 64;
  HDC screen = GetDC(nullptr);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ oldBitmap = SelectObject(dc, bitmap);
  HGDIOBJ oldFont =
      SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0)));
  RECT all{0, 0, width, height};
  FillRect(dc, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkMode(dc, TRANSPARENT);
  RECT room{0, 0, client.right + 32, height};
  DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &room,
            DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
  int ink = 0;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const COLORREF pixel = GetPixel(dc, x, y);
      if (GetRValue(pixel) + GetGValue(pixel) + GetBValue(pixel) < 3 * 96) ++ink;
    }
  }
  SelectObject(dc, oldFont);
  SelectObject(dc, oldBitmap);
  DeleteObject(bitmap);
  DeleteDC(dc);
  ReleaseDC(nullptr, screen);
  return ink;
}

// Every text the boxes show fits their label: its client area holds what DrawText measures for
// the text in the label's own font, at the label's width.
TEST(Win32Boxes, TheBoxesHoldTheirWholeText) {
  const std::string path = "C:\\Games\\XvT\\Pilots\\ace.plt";
  std::vector<std::string> texts;
  for (int count = 1; count <= 6; ++count) {
    texts.push_back(test::LoadErrorsText(count));
    if (count <= 5) texts.push_back(test::SaveErrorsText(count));
  }
  texts.push_back(path + "\nThis file cannot be opened for writing.\nChoose another file.");
  texts.push_back(path + "\nFile not found.\nPlease verify the correct file name was given.");
  texts.push_back(MissingFolderMessage("C:\\Games\\XvT\\Reports\\scores.txt"));
  texts.push_back(test::kLoadQuestion);
  for (const std::string& text : texts) {
    SCOPED_TRACE(text);
    const std::wstring wide = WideFromUtf8(text);
    const bool question = text.find("Load one now?") != std::string::npos;
    BoxScript script({question ? Step::ClickAbort : Step::Enter});
    bool inspected = false;
    script.inspect = [&](HWND box) {
      for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
           child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) != L"Static" || TextOf(child) != wide) continue;
        inspected = true;
        RECT client;
        GetClientRect(child, &client);
        HDC dc = GetDC(child);
        HGDIOBJ old =
            SelectObject(dc, reinterpret_cast<HFONT>(SendMessageW(child, WM_GETFONT, 0, 0)));
        RECT needed{0, 0, client.right, 0};
        DrawTextW(dc, wide.c_str(), static_cast<int>(wide.size()), &needed,
                  DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX | DT_EXPANDTABS);
        SelectObject(dc, old);
        ReleaseDC(child, dc);
        EXPECT_LE(needed.right, client.right);
        EXPECT_LE(needed.bottom, client.bottom);
        // And drawn, it shows every pixel of its text: as many as the text drawn with room
        // to spare (a glyph the label cuts off is missing from it).
        EXPECT_EQ(Printed(child).Ink(), InkWithRoom(child, wide));
      }
    };
    if (question) {
      AskYesOrAbortBox(wide);
    } else {
      ShowInformationBox(wide);
    }
    EXPECT_TRUE(inspected) << "no label holds the text";
  }
}

// The program's icon, as the build drew it for each size Windows asks (the test's resources hold
// the same icon): transparent round its corners, whatever the desktop's colour, and opaque in
// the middle, the largest of them a PNG that Windows decodes.
TEST(Win32Resources, TheIconIsShapedOnNothingAtEverySize) {
  for (const int size : {16, 24, 32, 48, 256}) {
    SCOPED_TRACE(size);
    const HICON icon = static_cast<HICON>(LoadImageW(
        GetModuleHandleW(nullptr), MAKEINTRESOURCEW(QUORVEX_ICON), IMAGE_ICON, size, size, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO info{};
    ASSERT_TRUE(GetIconInfo(icon, &info));
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof format.bmiHeader;
    format.bmiHeader.biWidth = size;
    format.bmiHeader.biHeight = -size;  // top row first
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    format.bmiHeader.biCompression = BI_RGB;
    std::vector<DWORD> pixels(size * size);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDIBits(screen, info.hbmColor, 0, size, pixels.data(), &format, DIB_RGB_COLORS),
              size);
    ReleaseDC(nullptr, screen);
    DeleteObject(info.hbmColor);
    DeleteObject(info.hbmMask);
    DestroyIcon(icon);
    const auto alpha = [&](int x, int y) { return pixels[y * size + x] >> 24; };
    const int last = size - 1;
    EXPECT_EQ(alpha(0, 0), 0u);
    EXPECT_EQ(alpha(last, 0), 0u);
    EXPECT_EQ(alpha(0, last), 0u);
    EXPECT_EQ(alpha(last, last), 0u);
    EXPECT_EQ(alpha(last / 2, last / 2), 255u);
  }
}

// The product name and the version lie over the picture, which shows through them: its dark
// blue sky fills the rows under them, not the button face. The picture is the designed one the
// Qt window shows too, stretched in whole pixels of it: no colour of its own is blended.
TEST(Win32Boxes, AboutBoxLabelsLetThePictureThrough) {
  BoxScript script({Step::Enter}, kAboutClass);
  int sky = 0;
  int face = 0;
  int blended = 0;
  int bareSky = 0;
  int bare = 0;
  script.inspect = [&](HWND box) {
    // The picture, then the labels over it, each where it lies in the box.
    RECT client;
    GetClientRect(box, &client);
    Printed printed(client.right, client.bottom);
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      if (ClassOf(child) != L"Static") continue;
      const RECT place = PlaceIn(box, child);
      printed.Add(child, place.left, place.top);
    }
    // The picture's rows above, between and below the labels, in the picture's six colours.
    const COLORREF designed[] = {RGB(0, 0, 64),  RGB(128, 128, 128), RGB(192, 192, 192),
                                 RGB(255, 0, 0), RGB(255, 255, 255), RGB(255, 255, 0)};
    for (const RECT& rows : {RECT{16, 16, 81, 24}, RECT{16, 37, 81, 48}, RECT{16, 61, 81, 73}}) {
      for (int y = D(rows.top); y < D(rows.bottom); ++y) {
        for (int x = D(rows.left); x < D(rows.right); ++x) {
          const COLORREF pixel = printed.At(x, y);
          if (std::find(std::begin(designed), std::end(designed), pixel) == std::end(designed)) {
            ++blended;
          }
          if (pixel == RGB(0, 0, 64)) ++bareSky;
          ++bare;
        }
      }
    }
    // Where the picture (16, 16 to 81, 73 in the box) and each label overlap.
    for (const RECT& label : {RECT{16, 24, 81, 37}, RECT{16, 48, 81, 61}}) {
      for (int y = D(label.top); y < D(label.bottom); ++y) {
        for (int x = D(label.left); x < D(label.right); ++x) {
          const COLORREF pixel = printed.At(x, y);
          if (pixel == RGB(0, 0, 64)) ++sky;
          if (pixel == GetSysColor(COLOR_BTNFACE)) ++face;
        }
      }
    }
  };
  ShowAboutBox();
  EXPECT_TRUE(script.Done());
  EXPECT_GT(sky, 0) << "no sky under the labels";
  EXPECT_EQ(face, 0) << "the labels paint the button face over the picture";
  EXPECT_EQ(blended, 0) << "the picture is not the designed one, or its colours are blended";
  // The sky fills most of the picture, stretched over the whole control.
  EXPECT_GT(bareSky, bare * 3 / 4)
      << "the picture does not fill its control " << bareSky << "/" << bare;
}

// OKButton carries the OK glyph, a green tick, 2 pixels from its left edge, and its caption.
TEST(Win32Boxes, AboutBoxOkButtonHasItsGlyph) {
  BoxScript script({Step::Enter}, kAboutClass);
  int greenAtGlyph = 0;
  int greenElsewhere = 0;
  int darkAtGlyph = 0;
  script.inspect = [&](HWND box) {
    const Printed ok(GetDlgItem(box, IDOK));
    for (int y = 0; y < ok.Height(); ++y) {
      for (int x = 0; x < ok.Width(); ++x) {
        const COLORREF pixel = ok.At(x, y);
        // The glyph: 12 designed pixels wide from 2 in.
        const bool atGlyph = x >= D(2) && x < D(14);
        if (pixel == RGB(0, 160, 0)) ++(atGlyph ? greenAtGlyph : greenElsewhere);
        if (pixel == RGB(0, 96, 0) && atGlyph) ++darkAtGlyph;
      }
    }
  };
  ShowAboutBox();
  EXPECT_TRUE(script.Done());
  // Each of the glyph's 22 green designed pixels covers one device pixel at least.
  EXPECT_GE(greenAtGlyph, 22) << "no OK glyph at the button's left";
  EXPECT_EQ(greenElsewhere, 0);
  // And its 28 dark edge pixels, in their own dark green.
  EXPECT_GE(darkAtGlyph, 28) << "the glyph has no dark edge";
}

TEST(Win32Boxes, AboutBoxAsDesignedClosesOnEnterButNotOnEscape) {
  BoxScript script({Step::Escape, Step::Enter}, kAboutClass);
  script.inspect = [&](HWND box) {
    ExpectADialog(box);
    RECT client;
    GetClientRect(box, &client);
    EXPECT_EQ(client.right, D(298));
    EXPECT_EQ(client.bottom, D(213));
    HWND ok = FindWindowExW(box, nullptr, L"BUTTON", L"OK");
    EXPECT_EQ(GetFocus(), ok);
    EXPECT_TRUE(GetWindowLongPtrW(ok, GWL_STYLE) & BS_DEFPUSHBUTTON);
    HDC dc = CreateCompatibleDC(nullptr);
    for (const test::AboutLabel& label : test::kAboutLabels) {
      SCOPED_TRACE(label.Text);
      HWND control = FindWindowExW(box, nullptr, L"STATIC", WideFromUtf8(label.Text).c_str());
      ASSERT_NE(control, nullptr);
      const RECT rect = PlaceIn(box, control);
      EXPECT_EQ(rect.left, D(label.Left));
      EXPECT_EQ(rect.top, D(label.Top));
      // The colour the box gives the label when it is drawn: dark blue for the mail links.
      SendMessageW(box, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc),
                   reinterpret_cast<LPARAM>(control));
      EXPECT_EQ(GetTextColor(dc), label.Link ? RGB(0, 0, 160) : RGB(0, 0, 0));
      EXPECT_EQ((GetWindowLongPtrW(control, GWL_STYLE) & SS_NOTIFY) != 0, label.Link);
    }
    DeleteDC(dc);
  };
  ShowAboutBox();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(script.title, L"About ");
  ASSERT_EQ(script.upBeforeStep.size(), 1u);
  EXPECT_TRUE(script.upBeforeStep[0]) << "Escape closed the box";
}

class Win32WindowTest : public testing::Test {
 protected:
  void SetUp() override { std::filesystem::current_path(dir_.Path()); }
  void TearDown() override { DropQuit(); }

  HWND MainWindow() { return FindWindowW(L"QuorvexMain", nullptr); }
  HWND Control(int id) {
    for (HWND page = FindWindowExW(MainWindow(), nullptr, L"QuorvexPage", nullptr); page != nullptr;
         page = FindWindowExW(MainWindow(), page, L"QuorvexPage", nullptr)) {
      if (HWND control = GetDlgItem(page, id)) return control;
    }
    ADD_FAILURE() << "no control " << id;
    return nullptr;
  }
  // Chooses page `index` as a click on its tab does.
  void ChoosePage(int index) {
    HWND tabs = FindWindowExW(MainWindow(), nullptr, WC_TABCONTROLW, nullptr);
    SendMessageW(tabs, TCM_SETCURSEL, static_cast<WPARAM>(index), 0);
    NMHDR notice{tabs, static_cast<UINT_PTR>(GetDlgCtrlID(tabs)), static_cast<UINT>(TCN_SELCHANGE)};
    SendMessageW(MainWindow(), WM_NOTIFY, notice.idFrom, reinterpret_cast<LPARAM>(&notice));
  }
  // The pages made on first use made, as a player's look at each makes them; the first shown.
  void MakeEveryPage() {
    ChoosePage(1);
    ChoosePage(0);
  }
  void Command(int id) { SendMessageW(MainWindow(), WM_COMMAND, static_cast<WPARAM>(id), 0); }
  void Click(int id) { SendMessageW(Control(id), BM_CLICK, 0, 0); }

  static PilotImage Sample() {
    PilotImage image;
    image.ClearMissions().Name("Wedge").Rating(9);
    image.Mission(MissionCategory::RebelTraining, 3, 1500, 125)
        .Mission(MissionCategory::RebelTraining, 9, 700, 61);
    return image;
  }

  test::CurrentDirGuard cwd_;
  test::TempDir dir_;
  std::string cfg_ = dir_.File("quorvex.cfg");
  // Save Pilot's backups, in the test's own folder.
  Surroundings around_{dir_.File("backups"), {}, {}, {}};
};

// The design tests, one per aspect, each on a window made afresh and not shown.
class Win32DesignTest : public Win32WindowTest {
 protected:
  void SetUp() override {
    Win32WindowTest::SetUp();
    form_ = std::make_unique<TForm1>(cfg_, std::string(), around_);
    window_ = MainWindow();
    ASSERT_NE(window_, nullptr);
    MakeEveryPage();
    pages_[0] = GetParent(Control(kButton2));
    pages_[1] = GetParent(Control(kMemo1));
    ASSERT_NE(pages_[0], nullptr);
    ASSERT_NE(pages_[1], nullptr);
    ASSERT_NE(pages_[0], pages_[1]);
  }
  void TearDown() override {
    form_.reset();
    Win32WindowTest::TearDown();
  }

  std::unique_ptr<TForm1> form_;
  HWND window_ = nullptr;
  HWND pages_[2] = {};
};

TEST_F(Win32DesignTest, WindowPlaceSizeAndStyle) {
  const WindowDesign& design = MainWindowDesign();
  RECT client;
  GetClientRect(window_, &client);
  EXPECT_TRUE(kDpiAware);
  EXPECT_EQ(client.right, D(design.ClientWidth));
  EXPECT_EQ(client.bottom, D(design.ClientHeight));
  RECT frame;
  GetWindowRect(window_, &frame);
  // At the designed place, unless that would put part of it off the screen.
  RECT area;
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0);
  ASSERT_TRUE(design.Position.has_value());
  EXPECT_EQ(frame.left,
            std::min<LONG>(D(design.Position->Left), area.right - (frame.right - frame.left)));
  EXPECT_EQ(frame.top,
            std::min<LONG>(D(design.Position->Top), area.bottom - (frame.bottom - frame.top)));
  EXPECT_GE(frame.left, area.left);
  const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
}

// The Win32 class of each kind of control, the pages where the notebook's page area begins, the
// first shown, and the rating box's field as high as designed (its window holds the list too).
TEST_F(Win32DesignTest, PlacesOfThePagesAndControls) {
  const WindowDesign& design = MainWindowDesign();
  const quorvex::Control& notebook = *FindControl(design, "tabs");
  for (const quorvex::Control* page : CreationOrder(design, notebook.Name)) {
    SCOPED_TRACE(std::string(page->Name));
    const RECT rect = PlaceIn(window_, pages_[*page->TabOrder]);
    EXPECT_EQ(rect.left, D(notebook.Place.Left + page->Place.Left));
    EXPECT_EQ(rect.top, D(notebook.Place.Top + page->Place.Top));
    EXPECT_EQ(rect.right - rect.left, D(page->Place.Width));
    EXPECT_EQ(rect.bottom - rect.top, D(page->Place.Height));
  }
  // The window is not shown here: the pages' own visibility.
  auto shown = [](HWND page) { return (GetWindowLongPtrW(page, GWL_STYLE) & WS_VISIBLE) != 0; };
  EXPECT_TRUE(shown(pages_[0]));
  EXPECT_FALSE(shown(pages_[1]));
  const std::pair<ControlKind, const wchar_t*> classes[] = {
      {ControlKind::GroupBox, L"Button"}, {ControlKind::CheckBox, L"Button"},
      {ControlKind::Button, L"Button"},   {ControlKind::Edit, L"Edit"},
      {ControlKind::Memo, L"Edit"},       {ControlKind::ComboBox, L"ComboBox"},
  };
  for (const auto& [kind, className] : classes) {
    for (const quorvex::Control& control : design.Controls) {
      if (control.Kind != kind) continue;
      SCOPED_TRACE(std::string(control.Name));
      HWND made = Control(CommandId(control.Name));
      ASSERT_NE(made, nullptr);
      EXPECT_EQ(ClassOf(made), className);
    }
  }
  const quorvex::Control& rating = *FindControl(design, "RatingBox");
  const RECT field = PlaceIn(pages_[0], Control(kRatingBox));
  EXPECT_EQ(field.bottom - field.top, D(rating.Place.Height));
}

// Moved to a monitor of 144 DPI, the window lays itself out again: every place and font at
// one and a half times the design, in the rectangle Windows suggests.
TEST_F(Win32DesignTest, ADpiChangeLaysTheWindowOutAgain) {
  auto at144 = [](int pixels) { return MulDiv(pixels, 144, 96); };
  RECT suggested;
  GetWindowRect(window_, &suggested);
  const LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
  const LONG_PTR exStyle = GetWindowLongPtrW(window_, GWL_EXSTYLE);
  RECT frame{0, 0, at144(MainWindowDesign().ClientWidth), at144(MainWindowDesign().ClientHeight)};
  AdjustWindowRectEx(&frame, static_cast<DWORD>(style), TRUE, static_cast<DWORD>(exStyle));
  suggested.right = suggested.left + (frame.right - frame.left);
  suggested.bottom = suggested.top + (frame.bottom - frame.top);
  SendMessageW(window_, WM_DPICHANGED, MAKEWPARAM(144, 144), reinterpret_cast<LPARAM>(&suggested));

  RECT placed;
  GetWindowRect(window_, &placed);
  EXPECT_EQ(placed.left, suggested.left);
  EXPECT_EQ(placed.right - placed.left, suggested.right - suggested.left);
  const WindowDesign& design = MainWindowDesign();
  for (const quorvex::Control& control : design.Controls) {
    if (control.Kind == ControlKind::Notebook || control.Kind == ControlKind::Page) continue;
    SCOPED_TRACE(std::string(control.Name));
    HWND made = Control(CommandId(control.Name));
    ASSERT_NE(made, nullptr);
    const Rect place = PlaceOnPage(design, control);
    const RECT rect = PlaceIn(GetParent(made), made);
    EXPECT_EQ(rect.left, at144(place.Left));
    EXPECT_EQ(rect.top, at144(place.Top));
    EXPECT_EQ(rect.right - rect.left, at144(place.Width));
    EXPECT_EQ(rect.bottom - rect.top, at144(place.Height));
  }
  const quorvex::Control& notebook = *FindControl(design, "tabs");
  for (const quorvex::Control* page : CreationOrder(design, notebook.Name)) {
    const RECT rect = PlaceIn(window_, pages_[*page->TabOrder]);
    EXPECT_EQ(rect.left, at144(notebook.Place.Left + page->Place.Left));
    EXPECT_EQ(rect.top, at144(notebook.Place.Top + page->Place.Top));
    EXPECT_EQ(rect.right - rect.left, at144(page->Place.Width));
  }
  auto height = [](HWND control) {
    LOGFONTW face{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof face,
               &face);
    return face.lfHeight;
  };
  EXPECT_EQ(height(GetDlgItem(pages_[0], kButton2)), -at144(13));
  EXPECT_EQ(height(GetDlgItem(pages_[1], kMemo1)), -at144(12));
  EXPECT_EQ(height(FindWindowExW(window_, nullptr, WC_TABCONTROLW, nullptr)), -at144(11));
  EXPECT_EQ(SendMessageW(GetDlgItem(pages_[0], kRatingBox), CB_GETITEMHEIGHT, 0, 0), at144(16));
}

// Page by page: the category buttons in their designed order.
// A notebook whose theme paints its body a look of its own, as Windows 10 and 11 paint it
// lighter than the button face: here squares of changing colours, so that a child showing
// the body from the wrong place shows the wrong colours.
constexpr int kThemedSquare = 8;
COLORREF ThemedBodyAt(int x, int y) {
  const int across = x / kThemedSquare;
  const int down = y / kThemedSquare;
  return RGB(0x30 + across * 7 % 64, 0xA0, 0x50 + down * 5 % 64);
}
// `painted`, when given, counts the notebook's paints of its body.
LRESULT CALLBACK ThemedNotebook(HWND window, UINT message, WPARAM wParam, LPARAM lParam, UINT_PTR,
                                DWORD_PTR painted) {
  if (message == WM_ERASEBKGND || message == WM_PRINTCLIENT) {
    if (message == WM_PRINTCLIENT && painted != 0) ++*reinterpret_cast<int*>(painted);
    RECT all;
    GetClientRect(window, &all);
    for (int y = 0; y < all.bottom; y += kThemedSquare) {
      for (int x = 0; x < all.right; x += kThemedSquare) {
        const RECT square{x, y, x + kThemedSquare, y + kThemedSquare};
        HBRUSH body = CreateSolidBrush(ThemedBodyAt(x, y));
        FillRect(reinterpret_cast<HDC>(wParam), &square, body);
        DeleteObject(body);
      }
    }
    return message == WM_ERASEBKGND ? TRUE : 0;
  }
  return DefSubclassProc(window, message, wParam, lParam);
}

// The pages, and the check boxes, group boxes and buttons on them, show the notebook's body
// behind them, each the part it covers, not the button face, and the help memo its colour;
// the notebook paints that body once for all of them, and again when the theme changes.
TEST_F(Win32DesignTest, PagesShowTheNotebooksOwnBody) {
  HWND tabs = FindWindowExW(window_, nullptr, WC_TABCONTROLW, nullptr);
  ASSERT_NE(tabs, nullptr);
  // Painted first in the notebook's own look.
  { const Printed before(pages_[0]); }
  int painted = 0;
  ASSERT_TRUE(SetWindowSubclass(tabs, ThemedNotebook, 1, reinterpret_cast<DWORD_PTR>(&painted)));
  SendMessageW(window_, WM_THEMECHANGED, 0, 0);
  // The percentage of `child`'s pixels that are the body where the child lies on it.
  const auto share = [tabs](HWND child) {
    const Printed printed(child);
    POINT origin{0, 0};
    MapWindowPoints(child, tabs, &origin, 1);
    int body = 0;
    for (int y = 0; y < printed.Height(); ++y) {
      for (int x = 0; x < printed.Width(); ++x) {
        body += printed.At(x, y) == ThemedBodyAt(origin.x + x, origin.y + y);
      }
    }
    return body * 100 / (printed.Width() * printed.Height());
  };
  for (HWND page : pages_) {
    EXPECT_EQ(share(page), 100) << "a page paints over the notebook's body";
  }
  // Around their texts and boxes: the greater part of each.
  for (int id : {kRMCheck, kRTCheck, kGroupBox1, kGroupBox2}) {
    EXPECT_GT(share(Control(id)), 50) << "control " << id << " paints the button face";
  }
  // The read-only help memo fills its page with the body's colour where it lies.
  HWND memo = Control(kMemo2);
  RECT area;
  GetClientRect(memo, &area);
  POINT middle{area.right / 2, area.bottom / 2};
  MapWindowPoints(memo, tabs, &middle, 1);
  HDC dc = CreateCompatibleDC(nullptr);
  const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(GetParent(memo), WM_CTLCOLORSTATIC,
                                                           reinterpret_cast<WPARAM>(dc),
                                                           reinterpret_cast<LPARAM>(memo)));
  LOGBRUSH fill{};
  ASSERT_EQ(GetObjectW(brush, sizeof fill, &fill), static_cast<int>(sizeof fill));
  EXPECT_EQ(fill.lbColor, ThemedBodyAt(middle.x, middle.y)) << "the help memo is not the body's";
  EXPECT_EQ(GetBkColor(dc), ThemedBodyAt(middle.x, middle.y));
  DeleteDC(dc);
  EXPECT_EQ(painted, 1) << "the notebook painted its body for each page and control";
  RemoveWindowSubclass(tabs, ThemedNotebook, 1);
}

// What a screen reader reads of a window through the system's accessibility calls: its
// object `id`'s element `child`, the object itself by default.
struct ReadAloud {
  HRESULT found = E_FAIL;
  HRESULT named = E_FAIL;
  std::wstring name;
  long role = 0;
};
ReadAloud ReadAloudOf(IAccessible* object, long child) {
  ReadAloud read;
  read.found = S_OK;
  VARIANT element{};
  element.vt = VT_I4;
  element.lVal = child;
  BSTR name = nullptr;
  read.named = object->get_accName(element, &name);
  if (read.named == S_OK && name != nullptr) read.name = name;
  SysFreeString(name);
  VARIANT role{};
  if (SUCCEEDED(object->get_accRole(element, &role)) && role.vt == VT_I4) read.role = role.lVal;
  object->Release();
  return read;
}
ReadAloud ReadAloudOf(HWND window, LONG id = OBJID_CLIENT, long child = CHILDID_SELF) {
  IAccessible* object = nullptr;
  const HRESULT found = AccessibleObjectFromWindow(
      window, static_cast<DWORD>(id), __uuidof(IAccessible), reinterpret_cast<void**>(&object));
  if (FAILED(found)) {
    ReadAloud none;
    none.found = found;
    return none;
  }
  return ReadAloudOf(object, child);
}
// The same, from the system's own object, as it would be without our names.
ReadAloud StandardReadAloudOf(HWND window, LONG id = OBJID_CLIENT, long child = CHILDID_SELF) {
  IAccessible* object = nullptr;
  const HRESULT found = CreateStdAccessibleObject(window, id, __uuidof(IAccessible),
                                                  reinterpret_cast<void**>(&object));
  if (FAILED(found)) {
    ReadAloud none;
    none.found = found;
    return none;
  }
  return ReadAloudOf(object, child);
}

// Each control's name, the table's, is what a screen reader reads; its role is the system's
// own for its class.
TEST_F(Win32DesignTest, ScreenReadersReadTheTablesNames) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  SetWindowTextW(Control(kPilotName), L"Wedge");
  SendMessageW(Control(kRatingBox), CB_SETCURSEL, 0, 0);
  struct Case {
    int id;
    const wchar_t* name;
  };
  const Case cases[] = {
      {kPilotName, L"Pilot name"},
      {kRatingBox, L"Pilot rating"},
      {kMemo2, L"Help"},
      {kMemo1, L"Mission report"},
      {kRTCheck, L"Get Custom only"},
      {kRMCheck, L"Skip empty missions"},
      {kButton2, L"Rebel Training"},
      {kButton1, L"Imperial Melee"},
      {CommandId("Button5"), L"Save TXT"},
      {CommandId("Button4"), L"Clear"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "control " << c.id);
    HWND control = Control(c.id);
    const ReadAloud read = ReadAloudOf(control);
    ASSERT_EQ(read.found, S_OK);
    EXPECT_EQ(read.name, c.name);
    const ReadAloud standard = StandardReadAloudOf(control);
    ASSERT_EQ(standard.found, S_OK);
    EXPECT_EQ(read.role, standard.role);
    // Only the control is named: its parts and its window object are the system's.
    const ReadAloud part = ReadAloudOf(control, OBJID_CLIENT, 1);
    const ReadAloud standardPart = StandardReadAloudOf(control, OBJID_CLIENT, 1);
    EXPECT_EQ(part.named, standardPart.named);
    EXPECT_EQ(part.name, standardPart.name);
    const ReadAloud frame = ReadAloudOf(control, OBJID_WINDOW);
    const ReadAloud standardFrame = StandardReadAloudOf(control, OBJID_WINDOW);
    ASSERT_EQ(frame.found, S_OK);
    EXPECT_EQ(frame.role, standardFrame.role);
    EXPECT_EQ(frame.name, standardFrame.name);
    EXPECT_NE(frame.role, read.role) << "the window object answered as the control";
  }
  // The rating box's field, where the typing goes, has its name too.
  COMBOBOXINFO parts{};
  parts.cbSize = sizeof parts;
  ASSERT_TRUE(GetComboBoxInfo(Control(kRatingBox), &parts));
  EXPECT_EQ(ReadAloudOf(parts.hwndItem).name, L"Pilot rating");
  CoUninitialize();
}

// So in the About box, whose picture has no text to be read by.
TEST(Win32Boxes, ScreenReadersReadTheAboutBoxsNames) {
  ASSERT_TRUE(SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)));
  BoxScript script({Step::Enter}, kAboutClass);
  std::vector<std::wstring> picture, links, ok;
  script.inspect = [&](HWND box) {
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      const std::wstring name = ReadAloudOf(child).name;
      if ((GetWindowLongW(child, GWL_STYLE) & SS_TYPEMASK) == SS_BITMAP &&
          ClassOf(child) == L"Static") {
        picture.push_back(name);
      } else if (GetDlgCtrlID(child) == IDOK) {
        ok.push_back(name);
      } else if (name == L"Brannoc" || name == L"Quellin") {
        links.push_back(name);
      }
    }
  };
  ShowAboutBox();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(picture, std::vector<std::wstring>{L"Quorvex"});
  EXPECT_EQ(ok, std::vector<std::wstring>{L"OK"});
  EXPECT_EQ(links, (std::vector<std::wstring>{L"Brannoc", L"Quellin"}));
  CoUninitialize();
}

TEST_F(Win32DesignTest, TabOrder) {
  const std::vector<int> order[2] = {
      {kRTCheck, kButton10, kButton17, kButton1, kButton2, kButton3, kButton6, kRMCheck, kPilotName,
       kRatingBox, kMemo2},
      {kMemo1, kButton5, kButton4},
  };
  for (int i = 0; i < 2; ++i) {
    std::vector<int> stops;
    for (HWND child = GetWindow(pages_[i], GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      if (GetWindowLongPtrW(child, GWL_STYLE) & WS_TABSTOP) stops.push_back(GetDlgCtrlID(child));
    }
    EXPECT_EQ(stops, order[i]) << "page " << i;
  }
}

// "System" 13, the memo "Times New Roman" 12, the tabs "MS Sans Serif" 11.
TEST_F(Win32DesignTest, Fonts) {
  auto font = [](HWND control) {
    LOGFONTW face{};
    GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof face,
               &face);
    return std::wstring(face.lfFaceName) + L" " + std::to_wstring(face.lfHeight);
  };
  EXPECT_EQ(font(GetDlgItem(pages_[0], kButton2)), L"System " + std::to_wstring(-D(13)));
  EXPECT_EQ(font(GetDlgItem(pages_[0], kPilotName)), L"System " + std::to_wstring(-D(13)));
  EXPECT_EQ(font(GetDlgItem(pages_[1], kMemo1)), L"Times New Roman " + std::to_wstring(-D(12)));
  EXPECT_EQ(font(FindWindowExW(window_, nullptr, WC_TABCONTROLW, nullptr)),
            L"MS Sans Serif " + std::to_wstring(-D(11)));
}

// The rating list, the help text and the check boxes as designed.
TEST_F(Win32DesignTest, ListsTextsAndStates) {
  HWND rating = GetDlgItem(pages_[0], kRatingBox);
  ASSERT_EQ(SendMessageW(rating, CB_GETCOUNT, 0, 0), 25);
  EXPECT_EQ(SendMessageW(rating, CB_GETCURSEL, 0, 0), CB_ERR);
  EXPECT_EQ(SendMessageW(rating, CB_GETITEMHEIGHT, 0, 0), D(16));
  for (int i = 0; i < 25; ++i) {
    wchar_t name[32] = {};
    SendMessageW(rating, CB_GETLBTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(name));
    EXPECT_EQ(Utf8FromWide(name), test::kRatingNamesShown[static_cast<std::size_t>(i)]) << i;
  }
  EXPECT_TRUE(GetWindowLongPtrW(GetDlgItem(pages_[0], kMemo2), GWL_STYLE) & ES_READONLY);
  EXPECT_FALSE(GetWindowLongPtrW(GetDlgItem(pages_[1], kMemo1), GWL_STYLE) & ES_READONLY);
  EXPECT_EQ(Utf8FromWide(TextOf(GetDlgItem(pages_[0], kMemo2))), test::HelpTextJoinedBy("\r\n"));
  EXPECT_EQ(SendMessageW(GetDlgItem(pages_[0], kRMCheck), BM_GETCHECK, 0, 0), BST_CHECKED);
  EXPECT_EQ(SendMessageW(GetDlgItem(pages_[0], kRTCheck), BM_GETCHECK, 0, 0), BST_UNCHECKED);
}

// MainMenu1: no separators, no access keys.
TEST_F(Win32DesignTest, Menu) {
  HMENU menu = GetMenu(window_);
  auto item = [](HMENU of, int index) {
    wchar_t text[32] = {};
    GetMenuStringW(of, static_cast<UINT>(index), text, 32, MF_BYPOSITION);
    return std::wstring(text);
  };
  ASSERT_EQ(GetMenuItemCount(menu), 2);
  EXPECT_EQ(item(menu, 0), L"File");
  EXPECT_EQ(item(menu, 1), L"Info");
  HMENU file = GetSubMenu(menu, 0);
  ASSERT_EQ(GetMenuItemCount(file), 4);
  EXPECT_EQ(item(file, 0) + L"|" + item(file, 1) + L"|" + item(file, 2) + L"|" + item(file, 3),
            L"Load Pilot|Save Pilot|Backups...|Exit");
  EXPECT_EQ(GetMenuItemID(file, 1), static_cast<UINT>(kSavePilot1));
  ASSERT_EQ(GetMenuItemCount(GetSubMenu(menu, 1)), 1);
  EXPECT_EQ(item(GetSubMenu(menu, 1), 0), L"About");
}

TEST_F(Win32DesignTest, ToolTips) {
  HWND tips = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND candidate, LPARAM found) {
        if (ClassOf(candidate) == TOOLTIPS_CLASSW) *reinterpret_cast<HWND*>(found) = candidate;
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&tips));
  ASSERT_NE(tips, nullptr);
  auto tip = [&](int id) {
    wchar_t text[128] = {};
    TTTOOLINFOW tool{};
    tool.cbSize = sizeof tool;
    tool.hwnd = window_;
    tool.uId = reinterpret_cast<UINT_PTR>(GetDlgItem(pages_[0], id));
    tool.lpszText = text;
    SendMessageW(tips, TTM_GETTEXTW, 128, reinterpret_cast<LPARAM>(&tool));
    return std::wstring(text);
  };
  EXPECT_EQ(tip(kPilotName), L"Pilot name");
  EXPECT_EQ(tip(kRatingBox), L"Pilot rating");
  EXPECT_EQ(tip(kRTCheck), L"Skip original missions used by XvT (T=1-7, M=1-11, C=1-16))");
  EXPECT_EQ(tip(kRMCheck), L"Skip missions with 0 score and 0 time");
  EXPECT_EQ(tip(kButton2), L"") << "a control without a tooltip has none";
}

// While the game runs Save Pilot asks first, in the warning whose Enter (No) writes nothing
// and whose Yes saves.
TEST_F(Win32WindowTest, SavePilotWarnsWhileTheGameRuns) {
  const std::string pilot = dir_.File("ace.plt");
  Sample().WriteTo(pilot);
  TForm1 form(cfg_, pilot, Surroundings{dir_.File("backups"), [] { return true; }, {}, {}});
  ASSERT_TRUE(
      PumpUntil([&] { return TextOf(MainWindow()) == WideFromUtf8("Quorvex - " + pilot); }));
  SetWindowTextW(Control(kPilotName), L"Hobbie");
  for (const Step step : {Step::Enter, Step::ClickYes}) {
    BoxScript script({step});
    Command(kSavePilot1);
    EXPECT_TRUE(script.Done());
    EXPECT_EQ(script.title, L"Quorvex");
    EXPECT_EQ(script.buttonsLeftToRight, (std::vector<std::wstring>{L"&Yes", L"&No"}));
    EXPECT_EQ(test::ReadBytes(pilot),
              step == Step::ClickYes ? Sample().Name("Hobbie").Bytes() : Sample().Bytes());
  }
}

// Backups..., through the window: the box as the table has it, listing the copy Save Pilot
// made; Enter (Restore) and Yes put it back byte for byte, after a copy of what the pilot
// held, and the restored pilot shows.
TEST_F(Win32WindowTest, BackupsRestoresACopyThroughTheBox) {
  const std::string pilot = dir_.File("ace.plt");
  const std::string backups = dir_.File("backups");
  Sample().WriteTo(pilot);
  TForm1 form(cfg_, pilot, Surroundings{backups, [] { return false; }, {}, {}});
  ASSERT_TRUE(
      PumpUntil([&] { return TextOf(MainWindow()) == WideFromUtf8("Quorvex - " + pilot); }));
  SetWindowTextW(Control(kPilotName), L"Hobbie");
  Command(kSavePilot1);
  ASSERT_EQ(test::ReadBytes(pilot), Sample().Name("Hobbie").Bytes());
  SetWindowTextW(Control(kPilotName), L"Typed");
  BoxScript script({{Step::Enter, kBackupsClass}, {Step::ClickYes, kBoxClass}});
  script.inspect = [](HWND box) {
    const WindowDesign& design = BackupsBoxDesign();
    ExpectADialog(box);
    RECT client;
    GetClientRect(box, &client);
    EXPECT_EQ(client.right, D(design.ClientWidth));
    EXPECT_EQ(client.bottom, D(design.ClientHeight));
    HWND list = nullptr;
    std::string order;
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      const RECT rect = PlaceIn(box, child);
      const quorvex::Control* control = nullptr;
      for (const quorvex::Control& candidate : design.Controls) {
        if (rect.left == D(candidate.Place.Left) && rect.top == D(candidate.Place.Top)) {
          control = &candidate;
        }
      }
      ASSERT_NE(control, nullptr) << "a control at no designed place";
      SCOPED_TRACE(std::string(control->Name));
      order += std::string(control->Name) + " ";
      EXPECT_EQ(Utf8FromWide(TextOf(child)),
                control->Kind == ControlKind::List ? std::string() : std::string(control->Caption));
      const LONG_PTR style = GetWindowLongPtrW(child, GWL_STYLE);
      EXPECT_EQ((style & WS_TABSTOP) != 0, control->Kind != ControlKind::Label);
      if (control->Kind == ControlKind::Label) {
        EXPECT_EQ(style & SS_NOPREFIX, 0) << "its access key would show as an ampersand";
      }
      if (control->Kind == ControlKind::List) {
        list = child;
        EXPECT_EQ(ClassOf(child), L"ListBox");
        EXPECT_EQ((style & WS_VSCROLL) != 0, (control->Flags & kVerticalScroll) != 0);
      }
      if (control->Kind == ControlKind::Button) {
        EXPECT_EQ((style & BS_TYPEMASK) == BS_DEFPUSHBUTTON,
                  (control->Flags & kDefaultButton) != 0);
        EXPECT_EQ(rect.right - rect.left, D(control->Place.Width));
      }
    }
    // Tab and the label's access key take them in the table's order.
    EXPECT_EQ(order, "BackupsLabel BackupList RestoreButton ShowFolderButton CloseButton ");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(GetFocus(), list) << "the list takes the keyboard first";
    ASSERT_EQ(SendMessageW(list, LB_GETCOUNT, 0, 0), 1);
    EXPECT_EQ(SendMessageW(list, LB_GETCURSEL, 0, 0), 0);
    wchar_t row[256] = {};
    SendMessageW(list, LB_GETTEXT, 0, reinterpret_cast<LPARAM>(row));
    EXPECT_TRUE(std::wstring(row).ends_with(L" - Wedge, Veteran 3rd Grade - 253,754 bytes"))
        << Utf8FromWide(row);
  };
  Command(CommandId("Backups1"));
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(test::ReadBytes(pilot), Sample().Bytes());
  EXPECT_EQ(TextOf(Control(kPilotName)), L"Wedge") << "the restored pilot is not shown";
  EXPECT_EQ(FindWindowW(kBackupsClass, nullptr), nullptr) << "the box stayed";
  std::vector<std::string> copies;
  ASSERT_FALSE(os::ListFolder(BackupFolderOf(backups, pilot), copies).Failed());
  std::sort(copies.begin(), copies.end());
  ASSERT_EQ(copies.size(), 3u) << "two copies and their note";
  EXPECT_EQ(test::ReadBytes(os::JoinPath(BackupFolderOf(backups, pilot), copies[1])),
            Sample().Name("Hobbie").Bytes())
      << "what the pilot held before the restore";
}

// A file given at start-up loads at the first tick; the controls then show and give the
// behaviour its values, and the end writes the settings.
TEST_F(Win32WindowTest, TheControlsCarryTheBehavioursValues) {
  const std::string pilot = dir_.File("ace.plt");
  Sample().WriteTo(pilot);
  {
    TForm1 form(cfg_, pilot, around_);
    ASSERT_TRUE(
        PumpUntil([&] { return TextOf(MainWindow()) == WideFromUtf8("Quorvex - " + pilot); }));
    EXPECT_EQ(TextOf(Control(kPilotName)), L"Wedge");
    EXPECT_EQ(TextOf(Control(kRatingBox)), L"Veteran 3rd Grade");

    struct Edit {
      const char* label;
      std::wstring name;
      std::function<void(HWND)> rating;
      const char* storedName;
      std::uint8_t storedRating;
    };
    const Edit edits[] = {
        {"an entry chosen", L"Janson", [](HWND box) { SendMessageW(box, CB_SETCURSEL, 24, 0); },
         "Janson", 24},
        {"a typed entry", L"Tycho", [](HWND box) { SetWindowTextW(box, L"Trainee"); }, "Tycho", 2},
        {"typed, no entry", L"Tycho", [](HWND box) { SetWindowTextW(box, L"Grand Admiral"); },
         "Tycho", 2},
        {"typed in another letter case", L"Tycho",
         [](HWND box) { SetWindowTextW(box, L"tRAINEE"); }, "Tycho", 2},
    };
    for (const Edit& e : edits) {
      SCOPED_TRACE(e.label);
      SetWindowTextW(Control(kPilotName), e.name.c_str());
      e.rating(Control(kRatingBox));
      Command(kSavePilot1);
      EXPECT_EQ(test::ReadBytes(pilot), Sample().Name(e.storedName).Rating(e.storedRating).Bytes());
    }
    // A character beyond the set is refused in a box that names it; nothing is written.
    SetWindowTextW(Control(kPilotName), L"\u03A9mega\u00E9");
    std::wstring told;
    BoxScript refused({Step::Enter});
    refused.inspect = [&](HWND box) {
      for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
           child = GetWindow(child, GW_HWNDNEXT)) {
        if (ClassOf(child) == L"Static") told += TextOf(child);
      }
    };
    Command(kSavePilot1);
    EXPECT_TRUE(refused.Done());
    EXPECT_NE(told.find(L"\"\u03A9\" (U+03A9)"), std::wstring::npos) << told;
    EXPECT_EQ(test::ReadBytes(pilot), Sample().Name("Tycho").Rating(2).Bytes());
    SetWindowTextW(Control(kPilotName), L"Tycho");

    HWND tabs = FindWindowExW(MainWindow(), nullptr, WC_TABCONTROLW, nullptr);
    Click(kButton2);
    EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 1);
    EXPECT_TRUE(GetWindowLongPtrW(GetParent(Control(kMemo1)), GWL_STYLE) & WS_VISIBLE);
    EXPECT_FALSE(GetWindowLongPtrW(GetParent(Control(kButton2)), GWL_STYLE) & WS_VISIBLE);
    EXPECT_EQ(TextOf(Control(kMemo1)),
              L"Tycho\r\nTotal Score: 2200\r\nMission 3 - Score: 1500 - Best Time: 2:05\r\n"
              L"Mission 9 - Score: 700 - Best Time: 1:01");
    SendMessageW(Control(kRMCheck), BM_SETCHECK, BST_UNCHECKED, 0);
    SendMessageW(Control(kRTCheck), BM_SETCHECK, BST_CHECKED, 0);
    Click(kButton4);
    EXPECT_EQ(TextOf(Control(kMemo1)), L"");
    SendMessageW(MainWindow(), WM_CLOSE, 0, 0);
    EXPECT_FALSE(IsWindow(MainWindow()));
  }
  // The end keeps the folder of the pilot chosen last.
  EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes(dir_.Path() + "\\", 1, 0));
}

// However the program ends, the settings are written once more with the boxes' states.
TEST_F(Win32WindowTest, TheEndWritesTheSettings) {
  {
    TForm1 form(cfg_, {}, around_);
    EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes(dir_.Path(), 0, 1));
    SendMessageW(Control(kRTCheck), BM_SETCHECK, BST_CHECKED, 0);
  }
  EXPECT_EQ(test::ReadBytes(cfg_), test::SettingsRecordBytes(dir_.Path(), 1, 1));
}

// The Mission View page's controls are made when the page is first shown or given a report,
// as designed; until then the page is empty.
TEST_F(Win32WindowTest, TheMissionViewPageIsMadeOnFirstUse) {
  const std::string pilot = dir_.File("ace.plt");
  test::WindowSample().WriteTo(pilot);
  const auto made = [&](int id) {
    for (HWND page = FindWindowExW(MainWindow(), nullptr, L"QuorvexPage", nullptr); page != nullptr;
         page = FindWindowExW(MainWindow(), page, L"QuorvexPage", nullptr)) {
      if (GetDlgItem(page, id) != nullptr) return true;
    }
    return false;
  };
  for (const bool byTab : {true, false}) {
    SCOPED_TRACE(byTab ? "its tab chosen" : "a report given");
    TForm1 form(cfg_, byTab ? std::string() : pilot, around_);
    for (const int id : {kMemo1, kButton5, kButton4}) EXPECT_FALSE(made(id)) << id;
    if (byTab) {
      ChoosePage(1);
    } else {
      ASSERT_TRUE(
          PumpUntil([&] { return TextOf(MainWindow()) == WideFromUtf8("Quorvex - " + pilot); }));
      Click(kButton2);
      EXPECT_EQ(Windows1252FromWide(TextOf(Control(kMemo1))),
                test::WindowSampleReport(MissionCategory::RebelTraining, false));
    }
    for (const int id : {kMemo1, kButton5, kButton4}) {
      EXPECT_TRUE(made(id)) << id;
      EXPECT_TRUE(GetWindowLongPtrW(Control(id), GWL_STYLE) & WS_VISIBLE) << id;
    }
    Click(kButton4);
    EXPECT_EQ(TextOf(Control(kMemo1)), L"");
  }
}

TEST_F(Win32WindowTest, ADroppedFileIsLoaded) {
  const std::string pilot = dir_.File("dropped.plt");
  Sample().Name("Dropped").WriteTo(pilot);
  TForm1 form(cfg_, {}, around_);
  const std::wstring path = WideFromUtf8(pilot);
  // A DROPFILES block as the shell makes it: the header, then NUL-terminated wide names.
  const std::size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
  HGLOBAL drop = GlobalAlloc(GHND, bytes);
  auto* files = static_cast<DROPFILES*>(GlobalLock(drop));
  files->pFiles = sizeof(DROPFILES);
  files->fWide = TRUE;
  std::copy(path.begin(), path.end(), reinterpret_cast<wchar_t*>(files + 1));
  GlobalUnlock(drop);
  PostMessageW(MainWindow(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
  ASSERT_TRUE(PumpUntil([&] { return TextOf(MainWindow()) == L"Quorvex - " + path; }));
  EXPECT_EQ(TextOf(Control(kPilotName)), L"Dropped");
}

// --- Both windows as the design tables have them, field by field ---

std::wstring FontOf(HWND control) {
  LOGFONTW face{};
  GetObjectW(reinterpret_cast<HFONT>(SendMessageW(control, WM_GETFONT, 0, 0)), sizeof face, &face);
  return std::wstring(face.lfFaceName) + L" " + std::to_wstring(face.lfHeight) +
         (face.lfWeight >= FW_BOLD ? L" bold" : L"") + (face.lfUnderline ? L" underlined" : L"");
}
std::wstring DesignedFont(DesignFont font) {
  return WideFromUtf8(FontFace(font)) + L" " + std::to_wstring(-D(FontPixels(font))) +
         (FontIsBold(font) ? L" bold" : L"") + (FontIsUnderlined(font) ? L" underlined" : L"");
}
bool HasStyle(HWND control, LONG_PTR style) {
  return (GetWindowLongPtrW(control, GWL_STYLE) & style) == style;
}

TEST_F(Win32DesignTest, TheMainWindowIsTheTable) {
  const WindowDesign& design = MainWindowDesign();
  EXPECT_EQ(Utf8FromWide(TextOf(window_)), design.Title);
  HWND tabs = FindWindowExW(window_, nullptr, WC_TABCONTROLW, nullptr);
  for (const quorvex::Control& control : design.Controls) {
    SCOPED_TRACE(std::string(control.Name));
    const unsigned flags = control.Flags;
    if (control.Kind == ControlKind::Notebook) {
      EXPECT_EQ(FontOf(tabs), DesignedFont(control.Font));
      continue;
    }
    if (control.Kind == ControlKind::Page) {
      wchar_t caption[64] = {};
      TCITEMW item{};
      item.mask = TCIF_TEXT;
      item.pszText = caption;
      item.cchTextMax = 64;
      SendMessageW(tabs, TCM_GETITEMW, static_cast<WPARAM>(*control.TabOrder),
                   reinterpret_cast<LPARAM>(&item));
      EXPECT_EQ(Utf8FromWide(caption), control.Caption);
      continue;
    }
    HWND made = Control(CommandId(control.Name));
    ASSERT_NE(made, nullptr);
    const Rect place = PlaceOnPage(design, control);
    const RECT rect = PlaceIn(GetParent(made), made);
    EXPECT_EQ(rect.left, D(place.Left));
    EXPECT_EQ(rect.top, D(place.Top));
    EXPECT_EQ(rect.right - rect.left, D(place.Width));
    if (control.Kind != ControlKind::ComboBox) {
      EXPECT_EQ(rect.bottom - rect.top, D(place.Height));
    }
    EXPECT_EQ(FontOf(made), DesignedFont(control.Font));
    if (control.Kind != ControlKind::Memo && control.Kind != ControlKind::ComboBox) {
      EXPECT_EQ(Utf8FromWide(TextOf(made)), control.Caption);
    }
    const bool focusable = control.TabOrder && control.Kind != ControlKind::GroupBox;
    EXPECT_EQ(HasStyle(made, WS_TABSTOP), focusable);
    switch (control.Kind) {
      case ControlKind::Memo:
        EXPECT_EQ(HasStyle(made, ES_READONLY), (flags & kReadOnly) != 0);
        EXPECT_EQ(HasStyle(made, WS_VSCROLL), (flags & kVerticalScroll) != 0);
        EXPECT_EQ(!HasStyle(made, ES_AUTOHSCROLL), (flags & kWrapsLines) != 0);
        if (flags & kShowsHelpText) {
          EXPECT_EQ(Utf8FromWide(TextOf(made)), test::HelpTextJoinedBy("\r\n"));
        }
        break;
      case ControlKind::ComboBox: {
        EXPECT_EQ((GetWindowLongPtrW(made, GWL_STYLE) & 3) == CBS_DROPDOWN,
                  (flags & kTypable) != 0);
        ASSERT_EQ(SendMessageW(made, CB_GETCOUNT, 0, 0),
                  static_cast<LRESULT>(control.Items.size()));
        for (std::size_t i = 0; i < control.Items.size(); ++i) {
          wchar_t item[64] = {};
          SendMessageW(made, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(item));
          EXPECT_EQ(Windows1252FromWide(item), control.Items[i]);
        }
        EXPECT_EQ(SendMessageW(made, CB_GETITEMHEIGHT, 0, 0), D(control.ItemHeight));
        // The designed rows in the list, no fewer and no more. Wine's dropped rectangle is as
        // high as the list alone (Windows' begins at the field); a list dropped down would show
        // no more than the screen holds.
        RECT dropped{};
        SendMessageW(made, CB_GETDROPPEDCONTROLRECT, 0, reinterpret_cast<LPARAM>(&dropped));
        const long rows = dropped.bottom - dropped.top;
        EXPECT_GE(rows, D(control.ItemHeight) * control.VisibleRows);
        EXPECT_LT(rows, D(control.ItemHeight) * (control.VisibleRows + 1));
        break;
      }
      case ControlKind::CheckBox:
        EXPECT_EQ(SendMessageW(made, BM_GETCHECK, 0, 0) == BST_CHECKED, (flags & kChecked) != 0);
        break;
      case ControlKind::Button:
        EXPECT_EQ((GetWindowLongPtrW(made, GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON,
                  (flags & kDefaultButton) != 0);
        break;
      default:
        break;
    }
  }
  for (const MenuItem& item : MainMenuDesign()) {
    if (item.Menu.empty()) continue;
    SCOPED_TRACE(std::string(item.Name));
    wchar_t text[64] = {};
    GetMenuStringW(GetMenu(window_), static_cast<UINT>(CommandId(item.Name)), text, 64,
                   MF_BYCOMMAND);
    EXPECT_EQ(Utf8FromWide(text), item.Caption);
  }
}

// Enter types nothing where the table says so, and a line break elsewhere; Tab moves on from
// every memo.
TEST_F(Win32WindowTest, TheMemosTakeEnterAsTheTableSays) {
  TForm1 form(cfg_, {}, around_);
  MakeEveryPage();
  for (const quorvex::Control& control : MainWindowDesign().Controls) {
    if (control.Kind != ControlKind::Memo) continue;
    SCOPED_TRACE(std::string(control.Name));
    HWND memo = Control(CommandId(control.Name));
    const bool noLine = (control.Flags & kEnterStartsNoLine) != 0;
    for (const WPARAM key : {WPARAM{VK_TAB}, WPARAM{VK_RETURN}}) {
      MSG press{memo, WM_KEYDOWN, key, 0, 0, {}};
      const LRESULT code = SendMessageW(memo, WM_GETDLGCODE, key, reinterpret_cast<LPARAM>(&press));
      EXPECT_EQ((code & (DLGC_WANTALLKEYS | DLGC_WANTTAB | DLGC_WANTMESSAGE)) != 0,
                key == VK_RETURN && !noLine)
          << key;
    }
    if (control.Flags & kReadOnly) continue;
    SetWindowTextW(memo, L"ab");
    SendMessageW(memo, EM_SETSEL, 2, 2);
    SendMessageW(memo, WM_KEYDOWN, VK_RETURN, 0);
    SendMessageW(memo, WM_CHAR, L'\r', 0);
    EXPECT_EQ(TextOf(memo), noLine ? L"ab" : L"ab\r\n");
  }
}

// Each control gives the command the table names, a category button its category: clicked,
// the report is that category's.
TEST_F(Win32WindowTest, EveryCommandOfTheTable) {
  const std::string pilot = dir_.File("ace.plt");
  test::WindowSample().WriteTo(pilot);
  TForm1 form(cfg_, pilot, around_);
  ASSERT_TRUE(
      PumpUntil([&] { return TextOf(MainWindow()) == WideFromUtf8("Quorvex - " + pilot); }));
  HWND tabs = FindWindowExW(MainWindow(), nullptr, WC_TABCONTROLW, nullptr);
  MakeEveryPage();
  for (const quorvex::Control& control : MainWindowDesign().Controls) {
    if (control.Click == Command::None) continue;
    SCOPED_TRACE(std::string(control.Name));
    const int id = CommandId(control.Name);
    SetWindowTextW(Control(kMemo1), L"earlier");
    switch (control.Click) {
      case Command::ShowReport:
        SendMessageW(tabs, TCM_SETCURSEL, 0, 0);
        Click(id);
        EXPECT_EQ(SendMessageW(tabs, TCM_GETCURSEL, 0, 0), 1);
        EXPECT_EQ(Windows1252FromWide(TextOf(Control(kMemo1))),
                  test::WindowSampleReport(*control.Category, false));
        break;
      case Command::SaveText: {
        // The system's save dialog, cancelled as soon as it is up.
        const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
          if (HWND dialog = FindWindowW(L"#32770", nullptr))
            PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        });
        Click(id);
        KillTimer(nullptr, timer);
        EXPECT_EQ(TextOf(Control(kMemo1)), L"earlier");
        break;
      }
      case Command::ClearReport:
        Click(id);
        EXPECT_EQ(TextOf(Control(kMemo1)), L"");
        break;
      default:
        ADD_FAILURE() << "a command the test does not know";
    }
  }
  SetWindowTextW(Control(kPilotName), L"Biggs");
  Command(CommandId("SavePilot1"));
  EXPECT_EQ(test::ReadBytes(pilot)[0], 'B') << "Save Pilot wrote the name";
  {
    BoxScript about({Step::Enter}, kAboutClass);
    Command(CommandId("About1"));
    EXPECT_TRUE(about.Done());
  }
  Command(CommandId("Exit1"));
  EXPECT_FALSE(IsWindow(MainWindow()));
}

TEST(Win32Boxes, TheAboutBoxIsTheTable) {
  BoxScript script({Step::Enter}, kAboutClass);
  script.inspect = [](HWND box) {
    const WindowDesign& design = AboutBoxDesign();
    RECT client;
    GetClientRect(box, &client);
    EXPECT_EQ(client.right, D(design.ClientWidth));
    EXPECT_EQ(client.bottom, D(design.ClientHeight));
    HDC dc = CreateCompatibleDC(nullptr);
    for (const quorvex::Control& control : design.Controls) {
      SCOPED_TRACE(std::string(control.Name));
      HWND made = nullptr;
      for (HWND child = GetWindow(box, GW_CHILD); child != nullptr && made == nullptr;
           child = GetWindow(child, GW_HWNDNEXT)) {
        const RECT rect = PlaceIn(box, child);
        const Rect place = PlaceOnPage(design, control);
        if (rect.left == D(place.Left) && rect.top == D(place.Top)) made = child;
      }
      ASSERT_NE(made, nullptr) << "nothing at the designed place";
      const unsigned flags = control.Flags;
      const LONG_PTR style = GetWindowLongPtrW(made, GWL_STYLE);
      // A frame and a picture hold no text, nor a font.
      if (control.Kind != ControlKind::Panel && control.Kind != ControlKind::Picture) {
        EXPECT_EQ(FontOf(made), DesignedFont(control.Font));
      }
      if (control.Kind == ControlKind::Panel) {
        EXPECT_EQ((style & SS_TYPEMASK) == SS_ETCHEDFRAME, (flags & kRaisedInLowered) != 0);
        continue;
      }
      if (control.Kind == ControlKind::Picture) continue;
      EXPECT_EQ(Utf8FromWide(TextOf(made)), control.Caption);
      const RECT rect = PlaceIn(box, made);
      if (flags & kFitsText) {
        // As wide as its text in its own font.
        HDC measure = GetDC(made);
        HGDIOBJ font =
            SelectObject(measure, reinterpret_cast<HFONT>(SendMessageW(made, WM_GETFONT, 0, 0)));
        const std::wstring text = TextOf(made);
        SIZE extent{};
        GetTextExtentPoint32W(measure, text.c_str(), static_cast<int>(text.size()), &extent);
        SelectObject(measure, font);
        ReleaseDC(made, measure);
        EXPECT_EQ(rect.right - rect.left, extent.cx);
      } else {
        EXPECT_EQ(rect.right - rect.left, D(control.Place.Width));
      }
      if (control.Kind == ControlKind::Button) {
        EXPECT_EQ(GetDlgCtrlID(made) == IDOK, control.Click == Command::CloseAbout);
        EXPECT_EQ(made == GetFocus(), (flags & kDefaultButton) != 0);
        continue;
      }
      const LONG_PTR kind = style & SS_TYPEMASK;
      EXPECT_EQ(kind, flags & kCentred      ? SS_CENTER
                      : flags & kWrapsLines ? SS_LEFT
                                            : SS_LEFTNOWORDWRAP);
      EXPECT_EQ((style & SS_NOTIFY) != 0, control.Click != Command::None);
      EXPECT_EQ((GetWindowLongPtrW(made, GWL_EXSTYLE) & WS_EX_TRANSPARENT) != 0,
                (flags & kTransparent) != 0);
      // What the label is drawn on: nothing below a transparent one, the button face for one
      // on it, the box's own background for the others.
      const auto brush = reinterpret_cast<HBRUSH>(SendMessageW(
          box, WM_CTLCOLORSTATIC, reinterpret_cast<WPARAM>(dc), reinterpret_cast<LPARAM>(made)));
      const HBRUSH expected =
          flags & kTransparent ? static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))
          : flags & kOnButtonFace
              ? GetSysColorBrush(COLOR_BTNFACE)
              : reinterpret_cast<HBRUSH>(GetClassLongPtrW(box, GCLP_HBRBACKGROUND));
      EXPECT_EQ(brush, expected);
      if (control.TextColour) {
        EXPECT_EQ(GetTextColor(dc), ColourRef(*control.TextColour));
      }
    }
    DeleteDC(dc);
  };
  ShowAboutBox();
  EXPECT_TRUE(script.Done());
  EXPECT_EQ(Utf8FromWide(script.title), AboutBoxDesign().Title);
}

// Each box as the table has it: title, buttons left to right with their captions, the default,
// and what Enter, Escape and the close box answer.
TEST(Win32Boxes, EveryBoxIsTheTable) {
  for (const Box box : {Box::Information, Box::YesOrAbort, Box::YesOrNo}) {
    const BoxDesign& design = BoxDesignOf(box);
    SCOPED_TRACE(std::string(design.Title) + " " + std::to_string(design.Buttons.size()));
    struct Case {
      Step step;
      Answer answer;
    };
    // An Escape that does nothing is followed by an Enter, which then answers.
    const Case cases[] = {{Step::Enter, design.Default},
                          {Step::Escape, design.Escape.value_or(design.Default)},
                          {Step::Close, design.Closed}};
    for (const Case& c : cases) {
      std::vector<Step> steps = {c.step};
      if (c.step == Step::Escape && !design.Escape) steps.push_back(Step::Enter);
      BoxScript script(steps);
      script.inspect = [&](HWND shown) {
        LONG left = LONG_MAX;
        LONG right = 0;
        for (std::size_t i = 0; i < design.Buttons.size(); ++i) {
          HWND button = FindWindowExW(shown, nullptr, L"BUTTON",
                                      WideFromUtf8(design.Buttons[i].Caption).c_str());
          ASSERT_NE(button, nullptr);
          EXPECT_EQ(HasStyle(button, BS_DEFPUSHBUTTON), design.Buttons[i].Gives == design.Default);
          const RECT place = PlaceIn(shown, button);
          left = std::min(left, place.left);
          right = std::max(right, place.right);
        }
        // The row of buttons centred in the box, a pixel either way for an odd width; and
        // again in a box a window manager made wider.
        RECT client;
        GetClientRect(shown, &client);
        EXPECT_LE(std::abs(left - (client.right - right)), 1) << left << " " << right;
        RECT frame;
        GetWindowRect(shown, &frame);
        SetWindowPos(shown, nullptr, 0, 0, frame.right - frame.left + 150, frame.bottom - frame.top,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
        GetClientRect(shown, &client);
        LONG wideLeft = LONG_MAX;
        LONG wideRight = 0;
        for (const BoxButton& b : design.Buttons) {
          const RECT place = PlaceIn(
              shown, FindWindowExW(shown, nullptr, L"BUTTON", WideFromUtf8(b.Caption).c_str()));
          wideLeft = std::min(wideLeft, place.left);
          wideRight = std::max(wideRight, place.right);
        }
        EXPECT_EQ(wideRight - wideLeft, right - left);
        EXPECT_LE(std::abs(wideLeft - (client.right - wideRight)), 1)
            << "in a wider box: " << wideLeft << " " << wideRight;
      };
      EXPECT_EQ(ShowBox(box, L"text"), c.answer);
      EXPECT_TRUE(script.Done());
      EXPECT_EQ(Utf8FromWide(script.title), design.Title);
      std::vector<std::wstring> captions;
      for (const BoxButton& button : design.Buttons)
        captions.push_back(WideFromUtf8(button.Caption));
      EXPECT_EQ(script.buttonsLeftToRight, captions);
      if (steps.size() > 1) {
        ASSERT_EQ(script.upBeforeStep.size(), 1u);
        EXPECT_TRUE(script.upBeforeStep[0]) << "Escape closed a box it should not";
      }
    }
  }
}

// Two files dropped at once are no choice: nothing is loaded, and no dialog comes.
TEST_F(Win32WindowTest, ADropOfTwoFilesLoadsNothing) {
  const std::string first = dir_.File("first.plt");
  const std::string second = dir_.File("second.plt");
  Sample().Name("First").WriteTo(first);
  Sample().Name("Second").WriteTo(second);
  TForm1 form(cfg_, {}, around_);
  const std::wstring names = WideFromUtf8(first) + L'\0' + WideFromUtf8(second) + L'\0';
  const std::size_t bytes = sizeof(DROPFILES) + (names.size() + 1) * sizeof(wchar_t);
  HGLOBAL drop = GlobalAlloc(GHND, bytes);
  auto* files = static_cast<DROPFILES*>(GlobalLock(drop));
  files->pFiles = sizeof(DROPFILES);
  files->fWide = TRUE;
  std::copy(names.begin(), names.end(), reinterpret_cast<wchar_t*>(files + 1));
  GlobalUnlock(drop);
  PostMessageW(MainWindow(), WM_DROPFILES, reinterpret_cast<WPARAM>(drop), 0);
  // Long enough for the drop and the load it would start, and short of the timer's first
  // tick, whose dialog nobody here would answer.
  const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(200);
  PumpUntil([&] { return std::chrono::steady_clock::now() > until; });
  EXPECT_EQ(TextOf(MainWindow()), L"Quorvex");
  EXPECT_EQ(TextOf(Control(kPilotName)), L"");
}

// A click toggles each check box, and the next report follows it.
TEST_F(Win32WindowTest, AClickTogglesACheckBoxAndTheReportFollows) {
  const std::string pilot = dir_.File("ace.plt");
  test::WindowSample().WriteTo(pilot);
  TForm1 form(cfg_, pilot, around_);
  ASSERT_TRUE(
      PumpUntil([&] { return TextOf(MainWindow()) == WideFromUtf8("Quorvex - " + pilot); }));
  auto checked = [&](int id) {
    return SendMessageW(Control(id), BM_GETCHECK, 0, 0) == BST_CHECKED;
  };
  ASSERT_FALSE(checked(kRTCheck));
  ASSERT_TRUE(checked(kRMCheck));
  Click(kRTCheck);
  EXPECT_TRUE(checked(kRTCheck));
  Click(kButton2);
  EXPECT_EQ(Windows1252FromWide(TextOf(Control(kMemo1))),
            test::WindowSampleReport(MissionCategory::RebelTraining, true));
  Click(kRTCheck);
  EXPECT_FALSE(checked(kRTCheck));
  Click(kButton2);
  EXPECT_EQ(Windows1252FromWide(TextOf(Control(kMemo1))),
            test::WindowSampleReport(MissionCategory::RebelTraining, false));
  // Without "Skip empty missions" every mission is listed: Rebel Training's 100 lines below
  // two, Imperial Combat's 250.
  Click(kRMCheck);
  EXPECT_FALSE(checked(kRMCheck));
  Click(kButton2);
  std::wstring all = TextOf(Control(kMemo1));
  EXPECT_EQ(std::count(all.begin(), all.end(), L'\n'), 101);
  Click(kButton17);
  all = TextOf(Control(kMemo1));
  EXPECT_EQ(std::count(all.begin(), all.end(), L'\n'), 251);
}

// Answers the system's file dialog from inside its loop, as a player types: each entry into
// its name field in turn, then OK (a folder's path goes into that folder).
class FileDialogAnswer {
 public:
  explicit FileDialogAnswer(std::vector<std::wstring> entries) {
    entries_ = std::move(entries);
    next_ = 0;
    timer_ = SetTimer(nullptr, 0, 100, &FileDialogAnswer::Tick);
  }
  ~FileDialogAnswer() { KillTimer(nullptr, timer_); }
  FileDialogAnswer(const FileDialogAnswer&) = delete;
  FileDialogAnswer& operator=(const FileDialogAnswer&) = delete;

 private:
  static BOOL CALLBACK FindEdit(HWND child, LPARAM found) {
    if (ClassOf(child) != L"Edit" || !IsWindowVisible(child)) return TRUE;
    *reinterpret_cast<HWND*>(found) = child;
    return FALSE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    HWND dialog = FindWindowW(L"#32770", nullptr);
    if (dialog == nullptr || next_ >= entries_.size()) return;
    HWND edit = nullptr;
    EnumChildWindows(dialog, FindEdit, reinterpret_cast<LPARAM>(&edit));
    if (edit == nullptr) return;
    SetWindowTextW(edit, entries_[next_++].c_str());
    PostMessageW(dialog, WM_COMMAND, IDOK, 0);
  }
  static inline std::vector<std::wstring> entries_;
  static inline std::size_t next_ = 0;
  UINT_PTR timer_ = 0;
};

// A report saved into another folder, gone into in the dialog, leaves the current folder
// where the pilot is: the next one, saved by a bare name, lands beside the pilot.
TEST_F(Win32WindowTest, SaveTxtByABareNameLandsBesideThePilot) {
  const std::string pilot = dir_.File("ace.plt");
  test::WindowSample().WriteTo(pilot);
  test::TempDir elsewhere;
  TForm1 form(cfg_, pilot, around_);
  ASSERT_TRUE(
      PumpUntil([&] { return TextOf(MainWindow()) == WideFromUtf8("Quorvex - " + pilot); }));
  Click(kButton2);
  {
    FileDialogAnswer answer({WideFromUtf8(elsewhere.Path()), L"first.txt"});
    Click(kButton5);
  }
  EXPECT_TRUE(test::Exists(elsewhere.File("first.txt")));
  {
    FileDialogAnswer answer({L"second.txt"});
    Click(kButton5);
  }
  EXPECT_TRUE(test::Exists(dir_.File("second.txt"))) << "not beside the pilot";
  EXPECT_FALSE(test::Exists(elsewhere.File("second.txt")));
}

// The error box is the system's, with its error icon.
TEST(Win32Boxes, TheErrorBoxShowsTheErrorIcon) {
  static bool iconSeen = false;
  iconSeen = false;
  const UINT_PTR timer = SetTimer(nullptr, 0, 50, [](HWND, UINT, UINT_PTR, DWORD) {
    HWND box = FindWindowW(L"#32770", L"Quorvex");
    if (box == nullptr) return;
    const HICON error = LoadIconW(nullptr, IDI_ERROR);
    for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
         child = GetWindow(child, GW_HWNDNEXT)) {
      if ((GetWindowLongPtrW(child, GWL_STYLE) & SS_TYPEMASK) != SS_ICON) continue;
      if (reinterpret_cast<HICON>(SendMessageW(child, STM_GETICON, 0, 0)) == error) iconSeen = true;
    }
    PostMessageW(box, WM_COMMAND, IDOK, 0);
  });
  ShowErrorBox(L"Cannot create file C:\\report.txt.");
  KillTimer(nullptr, timer);
  EXPECT_TRUE(iconSeen);
}

}  // namespace
}  // namespace quorvex::win32
