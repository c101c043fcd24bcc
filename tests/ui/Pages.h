// The window's pages for tests that look at their controls: those made on first use are made
// as the first report makes them, with nothing in them and the focus where it was.
#pragma once

#include "ui/MainWindow.h"

namespace quorvex::test {

inline void MakeEveryPage(TForm1& form) {
  static_cast<WindowFace&>(form).SetReportText({});
}

}  // namespace quorvex::test
