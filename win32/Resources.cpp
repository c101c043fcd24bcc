#include "win32/Resources.h"

namespace quorvex::win32 {

HICON ProgramIconHandle() {
  static HICON icon = static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(QUORVEX_ICON), IMAGE_ICON,
                 GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
  return icon;
}

HBITMAP ProgramPicture(int width, int height) {
  // Stretched here, nearest pixel: a static control stretches a bitmap only on Windows (Wine
  // draws it at its own size), and LoadImage's own stretching blends colours under Wine.
  const auto designed = static_cast<HBITMAP>(LoadImageW(
      GetModuleHandleW(nullptr), MAKEINTRESOURCEW(QUORVEX_PICTURE), IMAGE_BITMAP, 0, 0, 0));
  if (designed == nullptr) return nullptr;
  BITMAP size{};
  HBITMAP stretched = nullptr;
  HDC screen = GetDC(nullptr);
  HDC from = CreateCompatibleDC(screen);
  HDC to = CreateCompatibleDC(screen);
  if (GetObjectW(designed, sizeof size, &size) != 0 && from != nullptr && to != nullptr) {
    stretched = CreateCompatibleBitmap(screen, width, height);
  }
  if (stretched != nullptr) {
    const HGDIOBJ fromBefore = SelectObject(from, designed);
    const HGDIOBJ toBefore = SelectObject(to, stretched);
    SetStretchBltMode(to, COLORONCOLOR);
    const bool drawn =
        StretchBlt(to, 0, 0, width, height, from, 0, 0, size.bmWidth, size.bmHeight, SRCCOPY);
    SelectObject(from, fromBefore);
    SelectObject(to, toBefore);
    if (!drawn) {
      DeleteObject(stretched);
      stretched = nullptr;
    }
  }
  if (to != nullptr) DeleteDC(to);
  if (from != nullptr) DeleteDC(from);
  ReleaseDC(nullptr, screen);
  DeleteObject(designed);
  return stretched;
}

}  // namespace quorvex::win32
