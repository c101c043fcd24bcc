/*
 * Loads the program's icon from the executable's own resources on the first call and returns that
 * same handle afterwards.
 */
#include "win32/Resources.h"

namespace quorvex::win32 {

HICON ProgramIconHandle() {
  static HICON icon = static_cast<HICON>(
      LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(QUORVEX_ICON), IMAGE_ICON,
                 GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON), 0));
  return icon;
}

}  // namespace quorvex::win32
