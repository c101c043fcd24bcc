#include "win32/BackupsBox.h"

#include <windows.h>

#include "behaviour/Design.h"
#include "text/Wide.h"
#include "win32/Resources.h"
#include "win32/WindowHelpers.h"

namespace quorvex::win32 {
namespace {

constexpr wchar_t kBackupsClass[] = L"QuorvexBackups";
// The controls' identifiers: this one plus their place in the design.
constexpr int kFirstControlId = 300;

struct BoxState {
  DesignFonts Fonts;
  const std::vector<std::string>& Rows;
  const BackupsActions& Actions;
  HWND List = nullptr;
};

int IdOf(const Control& control) {
  // Close is the box's cancel, so that Escape and the close box give it.
  if (control.Click == Command::CloseBackups) return IDCANCEL;
  if (control.Click == Command::RestoreBackup) return IDOK;
  return kFirstControlId + static_cast<int>(&control - BackupsBoxDesign().Controls.data());
}

void MakeControls(HWND box, BoxState& state) {
  const WindowDesign& design = BackupsBoxDesign();
  const int dpi = state.Fonts.Dpi();
  PlaceDialog(box, Scaled(design.ClientWidth, dpi), Scaled(design.ClientHeight, dpi));
  for (const Control* control : CreationOrder(design, "")) {
    const Rect place = Scaled(PlaceOnPage(design, *control), dpi);
    HWND made = MakeControl(box, *control, WindowFor(*control), place, IdOf(*control),
                            state.Fonts.Get(control->Font));
    if (control->Kind == ControlKind::List) state.List = made;
  }
  for (const std::string& row : state.Rows) {
    SendMessageW(state.List, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(WideFromUtf8(row).c_str()));
  }
  if (!state.Rows.empty()) SendMessageW(state.List, LB_SETCURSEL, 0, 0);
  // Nothing to restore, nothing to press.
  EnableWindow(GetDlgItem(box, IDOK), !state.Rows.empty());
  // As the box activates, the dialog manager gives the first control in the tab order, the
  // list, the keyboard.
  SendMessageW(box, DM_SETDEFID, IDOK, 0);
}

std::optional<std::size_t> Chosen(const BoxState& state) {
  const LRESULT row = SendMessageW(state.List, LB_GETCURSEL, 0, 0);
  if (row == LB_ERR) return std::nullopt;
  return static_cast<std::size_t>(row);
}

INT_PTR CALLBACK BackupsProc(HWND box, UINT message, WPARAM wParam, LPARAM lParam) {
  auto* state = reinterpret_cast<BoxState*>(GetWindowLongPtrW(box, DWLP_USER));
  switch (message) {
    case WM_INITDIALOG:
      SetWindowLongPtrW(box, DWLP_USER, lParam);
      try {
        MakeControls(box, *reinterpret_cast<BoxState*>(lParam));
      } catch (const WindowCreationError&) {
        EndDialog(box, -1);
      }
      return FALSE;
    case WM_COMMAND: {
      if (state == nullptr) return FALSE;
      const int id = LOWORD(wParam);
      const bool doubleClicked =
          reinterpret_cast<HWND>(lParam) == state->List && HIWORD(wParam) == LBN_DBLCLK;
      if (id == IDOK || doubleClicked) {  // Restore, Enter and a row's double click
        if (state->Actions.Restore(Chosen(*state))) EndDialog(box, IDOK);
      } else if (id == IDCANCEL) {  // Close, Escape
        EndDialog(box, IDCANCEL);
      } else if (const Control* shown = FindControl(BackupsBoxDesign(), "ShowFolderButton");
                 shown != nullptr && id == IdOf(*shown) && HIWORD(wParam) == BN_CLICKED) {
        state->Actions.ShowFolder(Chosen(*state));
      }
      return TRUE;
    }
    case WM_CLOSE:  // the close box and Alt+F4
      EndDialog(box, IDCANCEL);
      return TRUE;
    default:
      return FALSE;
  }
}

}  // namespace

void ShowBackupsBox(const std::vector<std::string>& rows, const BackupsActions& actions) {
  RegisterDialogClass(kBackupsClass, ProgramIconHandle());
  // At the DPI of the window it is shown over.
  BoxState state{DesignFonts(DpiOf(GetActiveWindow())), rows, actions};
  RunDialog(kBackupsClass, WideFromUtf8(BackupsBoxDesign().Title), BackupsProc,
            reinterpret_cast<LPARAM>(&state));
}

}  // namespace quorvex::win32
