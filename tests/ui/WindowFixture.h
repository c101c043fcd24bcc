// The main window for a test, in a folder of the test's own (the current folder meanwhile) with
// its own settings file and backups.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "tests/support/TestFiles.h"
#include "tests/ui/Pages.h"
#include "ui/MainWindow.h"

namespace quorvex::test {

class MainWindowFixture : public testing::Test {
 protected:
  void SetUp() override { std::filesystem::current_path(dir_.Path()); }

  // The window, shown, with every page made; unless `autoLoad`, its timer will not start
  // Load Pilot.
  TForm1& Create(bool autoLoad = false) {
    form_ = std::make_unique<TForm1>(cfg_, std::string(), Surroundings{backups_, {}, {}, {}});
    if (!autoLoad) form_->AutoLoadBlocked = true;
    form_->show();
    MakeEveryPage(*form_);
    return *form_;
  }

  // The window's child of that name; a failure of the test when it has none.
  template <class T>
  T* Find(std::string_view name) {
    T* widget = form_->findChild<T*>(QString::fromUtf8(name.data(), static_cast<int>(name.size())));
    if (widget == nullptr) ADD_FAILURE() << "no " << name;
    return widget;
  }

  CurrentDirGuard cwd_;
  TempDir dir_;
  std::string cfg_ = dir_.File("quorvex.cfg");
  // Save Pilot's backups, in the test's own folder.
  std::string backups_ = dir_.File("backups");
  std::unique_ptr<TForm1> form_;
};

}  // namespace quorvex::test
