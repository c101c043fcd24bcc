// The main window on Win32: its controls, dialogs and boxes. What it does is the shared
// WindowBehaviour's; each handler here hands its event on.
#pragma once

#include <windows.h>

#include <array>
#include <optional>
#include <string>
#include <string_view>

#include "behaviour/Design.h"
#include "behaviour/WindowBehaviour.h"
#include "win32/WindowHelpers.h"

namespace quorvex::win32 {

// The identifier of a control or menu item of the main window by its designed name: its
// place in the design tables (menu items from 1000, controls from 1100); 0 for no such name.
int CommandId(std::string_view name);

class TForm1 : private WindowFace {
 public:
  // Creates the window and its controls and runs FormCreate; Show() shows it.
  TForm1(std::string cfgFileName, std::string startFile, Surroundings around = {});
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
  // Makes the controls of page `index` once, when it is first needed.
  void MakePageControls(std::size_t index);
  // The report's memo, its page's controls made first when they are not yet.
  HWND MissionReport();
  HWND AddControl(HWND page, const Control& control);
  void AddToolTip(HWND control, const std::wstring& text);
  // The made control of that name.
  HWND Find(std::string_view name) const;
  void ShowPage(std::size_t index);
  // Paints into `dc`, over `child`'s client area, the notebook as it lies behind that child,
  // from a picture of the notebook made once for its size and theme.
  void PaintNotebookBehind(HWND child, HDC dc);
  // The picture goes: the next paint makes it again (a new size, DPI, theme or colours).
  void ForgetNotebookPicture();
  // The picture, made when there is none or its size changed; false without the memory for it.
  bool NotebookPicture();
  // A brush of the notebook's body where the middle of `child` lies on it, for a control that
  // fills its background with one colour.
  HBRUSH NotebookBrushBehind(HWND child, COLORREF& colour);
  void OnCommand(int id);
  // Lays the window out again at `dpi`, in the place Windows suggests.
  void ApplyDpi(int dpi, const RECT& suggested);
  void Run(Command command, std::optional<MissionCategory> category);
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
  bool AskYesOrNo(const std::string& text) override;
  void SetTitle(const std::string& title) override;
  void CloseWindow() override;
  bool CustomOnly() override;
  void SetCustomOnly(bool checked) override;
  bool SkipEmpty() override;
  void SetSkipEmpty(bool checked) override;
  std::string PilotName() override;
  std::optional<char32_t> PilotNameUnheld() override;
  void SetPilotName(const std::string& name) override;
  std::string RatingText() override;
  void SetRatingEntry(int entry) override;
  std::string ReportText() override;
  void SetReportText(const std::string& text) override;
  void ShowMissionView() override;
  void ShowBackups(const std::vector<std::string>& rows, const BackupsActions& actions) override;

  WindowBehaviour behaviour_;
  HWND window_ = nullptr;
  HWND tabs_ = nullptr;
  // The notebook's pages in the design's order, and whether each has its controls yet.
  std::vector<HWND> pages_;
  std::vector<bool> pageMade_;
  // The notebook as it paints itself, in a memory DC, and the size it was made at.
  HDC notebookPicture_ = nullptr;
  HBITMAP notebookBitmap_ = nullptr;
  HGDIOBJ notebookOldBitmap_ = nullptr;
  SIZE notebookPictureSize_{};
  HBRUSH bodyBrush_ = nullptr;
  COLORREF bodyBrushColour_ = 0;
  // The page of the report, whose controls are made when it is first shown or written to.
  std::size_t missionViewPage_ = 0;
  HWND toolTips_ = nullptr;
  HWND PilotName_ = nullptr;
  HWND RatingBox_ = nullptr;
  HWND RTCheck_ = nullptr;
  HWND RMCheck_ = nullptr;
  HWND Memo1_ = nullptr;
  // The DPI the window is laid out at, and its fonts at that DPI.
  int dpi_ = DpiOf(nullptr);
  DesignFonts fonts_{dpi_};
  std::wstring droppedFile_;
  bool destroyed_ = false;
  bool ended_ = false;
};

}  // namespace quorvex::win32
