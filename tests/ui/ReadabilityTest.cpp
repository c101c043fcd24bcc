// Every text of both windows readable whatever the palette (4.5:1 as WCAG 2 counts it), the
// designed colours kept where they read, and a screen reader's name for every control.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QAbstractItemView>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <vector>

#include "behaviour/Design.h"
#include "tests/support/ExpectedTexts.h"
#include "tests/support/TestFiles.h"
#include "tests/ui/Pages.h"
#include "ui/AboutBox.h"
#include "ui/MainWindow.h"
#include "ui/Readability.h"

namespace quorvex {
namespace {

struct NamedPalette {
  const char* name;
  QPalette palette;
};

QPalette MakePalette(QColor window, QColor windowText, QColor base, QColor text, QColor button,
                     QColor buttonText, QColor link) {
  QPalette palette = QApplication::palette();
  for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
    palette.setColor(group, QPalette::Window, window);
    palette.setColor(group, QPalette::WindowText, windowText);
    palette.setColor(group, QPalette::Base, base);
    palette.setColor(group, QPalette::AlternateBase, base);
    palette.setColor(group, QPalette::Text, text);
    palette.setColor(group, QPalette::Button, button);
    palette.setColor(group, QPalette::ButtonText, buttonText);
    palette.setColor(group, QPalette::Link, link);
  }
  return palette;
}

// The text's contrast in a grab: the most frequent colour is the background; the text is the
// pixel a tenth of the way down the others ranked by their contrast with it (glyph cores,
// not their smoothed edges).
double TextContrast(const QImage& image) {
  std::map<QRgb, int> counts;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) ++counts[image.pixel(x, y) & 0xFFFFFF];
  }
  const QRgb background =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  const Colour behind = ToColour(QColor(background));
  std::vector<double> ratios;
  for (const auto& [colour, count] : counts) {
    if (colour == background) continue;
    const double ratio = ContrastRatio(ToColour(QColor(colour)), behind);
    ratios.insert(ratios.end(), static_cast<std::size_t>(count), ratio);
  }
  if (ratios.empty()) return 1.0;
  std::sort(ratios.begin(), ratios.end(), std::greater<>());
  return ratios[ratios.size() / 10];
}

// Both windows in a folder of their own, the timer kept from loading.
struct BothWindows {
  BothWindows() {
    std::filesystem::current_path(dir.Path());
    form = std::make_unique<TForm1>(dir.File("quorvex.cfg"));
    form->AutoLoadBlocked = true;
    test::MakeEveryPage(*form);
    about = std::make_unique<TAboutBox>(form.get());
  }
  ~BothWindows() {
    about.reset();
    form.reset();
  }

  test::CurrentDirGuard cwd;
  test::TempDir dir;
  std::unique_ptr<TForm1> form;
  std::unique_ptr<TAboutBox> about;
};

class ReadabilityTest : public testing::TestWithParam<NamedPalette> {
 protected:
  void SetUp() override {
    saved_ = QApplication::palette();
    QApplication::setPalette(GetParam().palette);
    windows_ = std::make_unique<BothWindows>();
    form_ = windows_->form.get();
    about_ = windows_->about.get();
  }
  void TearDown() override {
    windows_.reset();
    QApplication::setPalette(saved_);
  }

  QPalette saved_;
  std::unique_ptr<BothWindows> windows_;
  TForm1* form_ = nullptr;
  TAboutBox* about_ = nullptr;
};

TEST_P(ReadabilityTest, EveryTextReadsAtFourAndAHalfToOne) {
  form_->findChild<QLineEdit*>("PilotName")->setText("WWWWWWWWWWWW");
  form_->findChild<QPlainTextEdit*>("Memo1")->setPlainText(
      QString::fromLatin1(test::WindowSampleReport(MissionCategory::RebelTraining, false))
          .replace("\r\n", "\n"));
  form_->show();
  about_->show();
  std::vector<QWidget*> widgets;
  for (QWidget* top : {static_cast<QWidget*>(form_), static_cast<QWidget*>(about_)}) {
    for (QWidget* widget : top->findChildren<QWidget*>()) {
      const bool text = qobject_cast<QLabel*>(widget) || qobject_cast<QPlainTextEdit*>(widget) ||
                        qobject_cast<QLineEdit*>(widget) || qobject_cast<QCheckBox*>(widget);
      // Labels without text (the picture) and the combo box's own field, which is empty.
      const bool empty =
          (qobject_cast<QLabel*>(widget) && static_cast<QLabel*>(widget)->text().isEmpty()) ||
          (qobject_cast<QLineEdit*>(widget) && static_cast<QLineEdit*>(widget)->text().isEmpty());
      if (text && !empty && widget->isVisible()) widgets.push_back(widget);
    }
  }
  ASSERT_GE(widgets.size(), 14u);
  for (QWidget* widget : widgets) {
    SCOPED_TRACE(widget->objectName().toStdString());
    EXPECT_GE(TextContrast(widget->grab().toImage()), kReadableContrast);
  }
}

// The colours each text is given, against what it is drawn on.
TEST_P(ReadabilityTest, TheResolvedColoursRead) {
  const QPalette& palette = GetParam().palette;
  auto* memo = form_->findChild<QPlainTextEdit*>("Memo1");
  EXPECT_GE(ContrastRatio(ToColour(memo->palette().color(QPalette::Text)),
                          ToColour(palette.color(QPalette::Base))),
            kReadableContrast);
  auto* author = about_->findChild<QLabel*>("Label1");
  EXPECT_GE(ContrastRatio(ToColour(author->palette().color(QPalette::WindowText)),
                          ToColour(palette.color(QPalette::Window))),
            kReadableContrast);
  auto* contributor = about_->findChild<QLabel*>("Label2");
  EXPECT_GE(ContrastRatio(ToColour(contributor->palette().color(QPalette::WindowText)),
                          ToColour(palette.color(QPalette::Button))),
            kReadableContrast);
}

INSTANTIATE_TEST_SUITE_P(
    Palettes, ReadabilityTest,
    testing::Values(NamedPalette{"Default", QApplication::palette()},
                    // KDE's Breeze Dark.
                    NamedPalette{"Dark", MakePalette({42, 46, 50}, {252, 252, 252}, {27, 30, 32},
                                                     {252, 252, 252}, {49, 54, 59}, {252, 252, 252},
                                                     {29, 153, 243})},
                    NamedPalette{"HighContrast",
                                 MakePalette(Qt::black, Qt::white, Qt::black, Qt::white, Qt::black,
                                             Qt::white, Qt::yellow)},
                    // A light window with dark buttons: the label on the button face must be
                    // light where the others stay dark.
                    NamedPalette{"ButtonUnlikeWindow",
                                 MakePalette({240, 240, 240}, Qt::black, Qt::white, Qt::black,
                                             {20, 20, 20}, Qt::white, {0, 0, 160})},
                    // A light window with a dark base: the memo's text must be light.
                    NamedPalette{"BaseUnlikeWindow",
                                 MakePalette({240, 240, 240}, Qt::black, {10, 10, 10}, Qt::white,
                                             {240, 240, 240}, Qt::black, {0, 0, 160})}),
    [](const testing::TestParamInfo<NamedPalette>& info) { return info.param.name; });

// Where the designed blue cannot be read, a link takes the palette's own link colour as it is.
TEST(Readability, HighContrastLinksTakeThePalettesLinkColour) {
  const QPalette saved = QApplication::palette();
  QApplication::setPalette(
      MakePalette(Qt::black, Qt::white, Qt::black, Qt::white, Qt::black, Qt::white, {255, 255, 0}));
  {
    BothWindows windows;
    for (const char* link : {"Label1", "Label2"}) {
      EXPECT_EQ(windows.about->findChild<QLabel*>(link)->palette().color(QPalette::WindowText),
                QColor(255, 255, 0))
          << link;
    }
  }
  QApplication::setPalette(saved);
}

// Under the palette the design was made for, its own colours.
TEST(Readability, TheDefaultPaletteKeepsTheDesignedColours) {
  BothWindows windows;
  TForm1& form = *windows.form;
  TAboutBox& about = *windows.about;
  EXPECT_EQ(form.findChild<QPlainTextEdit*>("Memo1")->palette().color(QPalette::Text),
            QColor(0, 0, 0));
  for (const char* link : {"Label1", "Label2"}) {
    EXPECT_EQ(about.findChild<QLabel*>(link)->palette().color(QPalette::WindowText),
              QColor(0, 0, 160))
        << link;
  }
}

// A theme switched while the program runs: the colours are chosen again.
TEST(Readability, APaletteChangedWhileShownIsReadAgain) {
  const QPalette saved = QApplication::palette();
  BothWindows windows;
  TForm1& form = *windows.form;
  TAboutBox& about = *windows.about;
  const QPalette dark = MakePalette({42, 46, 50}, {252, 252, 252}, {27, 30, 32}, {252, 252, 252},
                                    {49, 54, 59}, {252, 252, 252}, {29, 153, 243});
  QApplication::setPalette(dark);
  QApplication::processEvents();
  EXPECT_EQ(form.findChild<QPlainTextEdit*>("Memo1")->palette().color(QPalette::Text),
            QColor(252, 252, 252));
  // Breeze Dark's link colour falls short on its window: the window's text colour stands in.
  EXPECT_EQ(about.findChild<QLabel*>("Label1")->palette().color(QPalette::WindowText),
            QColor(252, 252, 252));
  QApplication::setPalette(saved);
  QApplication::processEvents();
  EXPECT_EQ(form.findChild<QPlainTextEdit*>("Memo1")->palette().color(QPalette::Text),
            QColor(0, 0, 0));
}

// Docks and Wayland shells find the windows' desktop entry by this name.
TEST(Readability, TheWindowsNameTheirDesktopEntry) {
  TAboutBox about;
  EXPECT_EQ(QGuiApplication::desktopFileName(), "org.quorvex.Quorvex");
}

// Each control a player works with has a name of its own, not a group box's title nor its
// current value, and the role that fits.
TEST(Readability, ScreenReadersNameEveryControl) {
  BothWindows windows;
  TForm1& form = *windows.form;
  TAboutBox& about = *windows.about;
  form.findChild<QLineEdit*>("PilotName")->setText("Wedge");
  // A loaded pilot's rating: a box showing a value is named for what it is, not by its value.
  auto* ratings = form.findChild<QComboBox*>("RatingBox");
  ratings->setCurrentIndex(ratings->findText("Flight Cadet"));
  ASSERT_EQ(ratings->currentText(), "Flight Cadet");
  struct Case {
    QWidget* top;
    const char* name;
    const char* accessibleName;
    QAccessible::Role role;
  };
  const Case cases[] = {
      {&form, "PilotName", "Pilot name", QAccessible::EditableText},
      {&form, "RatingBox", "Pilot rating", QAccessible::ComboBox},
      {&form, "Memo2", "Help", QAccessible::EditableText},
      {&form, "Memo1", "Mission report", QAccessible::EditableText},
      {&form, "RTCheck", "Get Custom only", QAccessible::CheckBox},
      {&form, "RMCheck", "Skip empty missions", QAccessible::CheckBox},
      {&form, "Button2", "Rebel Training", QAccessible::Button},
      {&form, "Button3", "Rebel Melee", QAccessible::Button},
      {&form, "Button6", "Rebel Combat", QAccessible::Button},
      {&form, "Button10", "Imperial Training", QAccessible::Button},
      {&form, "Button1", "Imperial Melee", QAccessible::Button},
      {&form, "Button17", "Imperial Combat", QAccessible::Button},
      {&form, "Button5", "Save TXT", QAccessible::Button},
      {&form, "Button4", "Clear", QAccessible::Button},
      {&about, "Label1", "Brannoc", QAccessible::Link},
      {&about, "Label2", "Quellin", QAccessible::Link},
      {&about, "OKButton", "OK", QAccessible::Button},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* widget = c.top->findChild<QWidget*>(c.name);
    ASSERT_NE(widget, nullptr);
    QAccessibleInterface* interface = QAccessible::queryAccessibleInterface(widget);
    ASSERT_NE(interface, nullptr);
    const QString name = interface->text(QAccessible::Name);
    EXPECT_EQ(name.toStdString(), c.accessibleName);
    EXPECT_NE(name, " Edit ");
    EXPECT_NE(name, " Get Mission Scores ");
    EXPECT_EQ(interface->role(), c.role);
  }
  // Its value is the rating; the list of ratings stays reachable under it, and opens.
  QAccessibleInterface* box = QAccessible::queryAccessibleInterface(ratings);
  EXPECT_EQ(box->text(QAccessible::Value).toStdString(), "Flight Cadet");
  ASSERT_GE(box->childCount(), 1);
  QAccessibleInterface* list = box->child(0);
  ASSERT_NE(list, nullptr);
  EXPECT_EQ(list->role(), QAccessible::List);
  EXPECT_EQ(box->indexOfChild(list), 0);
  EXPECT_EQ(list->childCount(), ratings->count());
  EXPECT_TRUE(box->state().expandable);
  ASSERT_NE(box->actionInterface(), nullptr);
  EXPECT_TRUE(
      box->actionInterface()->actionNames().contains(QAccessibleActionInterface::showMenuAction()));
  // A rating may be typed: the typing field is its second child, the one with the text.
  ASSERT_TRUE(ratings->isEditable());
  ASSERT_EQ(box->childCount(), 2);
  QAccessibleInterface* field = box->child(1);
  ASSERT_NE(field, nullptr);
  EXPECT_EQ(field, QAccessible::queryAccessibleInterface(ratings->lineEdit()));
  EXPECT_EQ(box->indexOfChild(field), 1);
  EXPECT_EQ(field->text(QAccessible::Value).toStdString(), "Flight Cadet");
  // The action opens the list.
  form.show();
  ASSERT_FALSE(ratings->view()->isVisible());
  box->actionInterface()->doAction(QAccessibleActionInterface::showMenuAction());
  EXPECT_TRUE(ratings->view()->isVisible());
  EXPECT_TRUE(box->state().expanded);
  ratings->hidePopup();
  // The tooltips are the descriptions.
  EXPECT_EQ(QAccessible::queryAccessibleInterface(form.findChild<QWidget*>("RTCheck"))
                ->text(QAccessible::Description)
                .toStdString(),
            "Skip original missions used by XvT (T=1-7, M=1-11, C=1-16))");
}

}  // namespace
}  // namespace quorvex
