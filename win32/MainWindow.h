// The main window on Win32: its controls, dialogs and boxes. What it does is the shared
// WindowBehaviour's; each handler here hands its event on.
#pragma once

#include <windows.h>

#include <array>
#include <string>

#include "behaviour/WindowBehaviour.h"

namespace quorvex::win32 {

// The controls' and menu items' identifiers, by their designed names.
enum ControlId {
  kLoadPilot1 = 1001,
  kSavePilot1,
  kExit1,
  kAbout1,
  kButton2 = 1101,
  kButton3,
  kButton6,
  kButton10,
  kButton1,
  kButton17,
  kButton5,
  kButton4,
  kPilotName = 1201,
  kRatingBox,
  kRTCheck,
  kRMCheck,
  kMemo1,
  kMemo2,
  kGroupBox1,
  kGroupBox2,
};

class TForm1 : private WindowFace {
 public:
  // Creates the window and its controls and runs FormCreate; Show() shows it.
  TForm1(std::string cfgFileName, std::string startFile);
  ~TForm1() override;
  TForm1(const TForm1&) = delete;
  TForm1& operator=(const TForm1&) = delete;

  void Show(int showCommand);
  // The window, for the message loop's dialog keys.
  HWND Handle() const { return window_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static LRESULT CALLBACK PageProc(HWND page, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT OnMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void CreateControls();
  HWND AddControl(HWND parent, const wchar_t* type, const wchar_t* text, DWORD style, int left,
                  int top, int width, int height, int id, DWORD exStyle = 0);
  void AddToolTip(HWND control, const wchar_t* text);
  void ShowPage(int index);
  void OnCommand(int id);
  // Hides the window and writes the settings, once.
  void FormDestroy();

  // WindowFace
  std::optional<std::string> ChooseOpenFile(const std::string& folder,
                                            const std::string& name) override;
  std::optional<std::string> ChooseSaveFile(const std::string& folder,
                                            const std::string& name) override;
  void ShowInformation(const std::string& text) override;
  void ShowError(const std::string& text) override;
  bool AskYesOrAbort(const std::string& text) override;
  void SetTitle(const std::string& title) override;
  void CloseWindow() override;
  bool CustomOnly() override;
  void SetCustomOnly(bool checked) override;
  bool SkipEmpty() override;
  void SetSkipEmpty(bool checked) override;
  std::string PilotName() override;
  void SetPilotName(const std::string& name) override;
  std::string RatingText() override;
  void SetRatingEntry(int entry) override;
  std::string ReportText() override;
  void SetReportText(const std::string& text) override;
  void ShowMissionView() override;

  WindowBehaviour behaviour_;
  HWND window_ = nullptr;
  HWND tabs_ = nullptr;
  std::array<HWND, 2> pages_{};
  HWND toolTips_ = nullptr;
  HWND PilotName_ = nullptr;
  HWND RatingBox_ = nullptr;
  HWND RTCheck_ = nullptr;
  HWND RMCheck_ = nullptr;
  HWND Memo1_ = nullptr;
  HWND Memo2_ = nullptr;
  HFONT windowFont_ = nullptr;
  HFONT tabFont_ = nullptr;
  HFONT memoFont_ = nullptr;
  std::wstring droppedFile_;
  bool destroyed_ = false;
  bool ended_ = false;
};

}  // namespace quorvex::win32
