#include "behaviour/Contacts.h"
#include "ui/AboutBox.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QFocusEvent>

#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <set>
#include <string>

#include "tests/support/ExpectedTexts.h"
#include "tests/ui/DrawnIcons.h"

namespace quorvex {
namespace {

TEST(AboutBox, Design) {
  TAboutBox about;
  EXPECT_EQ(about.windowTitle(), "About ");
  EXPECT_EQ(about.size(), QSize(298, 213));
  EXPECT_EQ(about.minimumSize(), about.maximumSize());
  EXPECT_FALSE(about.windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(about.windowFlags() & Qt::WindowMaximizeButtonHint);

  // Labels that fit their text keep only their designed position. A label's text and place
  // are the shared table's, in the panel's coordinates here.
  struct Control {
    const char* name;
    const char* kind;
    const char* parent;
    QRect geometry;
    bool fixedSize;
    int label;  // its row of kAboutLabels, or -1
  };
  const Control controls[] = {
      {"Panel1", "QFrame", "TAboutBox", {8, 8, 281, 161}, true, -1},
      {"ProgramIcon", "QLabel", "Panel1", {8, 8, 65, 57}, true, -1},
      {"ProductName", "QLabel", "Panel1", {2, 16, 276, 13}, true, 0},
      {"Version", "QLabel", "Panel1", {2, 40, 275, 13}, true, 1},
      {"CreditLabel", "QLabel", "Panel1", {8, 80, 91, 13}, false, 2},
      {"Label1", "QLabel", "Panel1", {103, 77, 43, 13}, false, 3},
      {"Label3", "QLabel", "Panel1", {7, 104, 93, 13}, false, 4},
      {"Label2", "QLabel", "Panel1", {106, 104, 43, 13}, false, 5},
      {"Label4", "QLabel", "Panel1", {153, 104, 86, 13}, false, 6},
      {"Comments", "QLabel", "Panel1", {8, 118, 268, 31}, true, 7},
      {"OKButton", "QPushButton", "TAboutBox", {111, 178, 77, 27}, true, -1},
  };
  for (const Control& c : controls) {
    SCOPED_TRACE(c.name);
    auto* widget = about.findChild<QWidget*>(c.name);
    ASSERT_NE(widget, nullptr);
    EXPECT_TRUE(widget->inherits(c.kind));
    EXPECT_EQ(widget->parentWidget()->objectName().toStdString(), c.parent);
    EXPECT_EQ(c.fixedSize ? widget->geometry() : QRect(widget->pos(), c.geometry.size()),
              c.geometry);
    if (c.label >= 0) {
      const test::AboutLabel& label = test::kAboutLabels[static_cast<std::size_t>(c.label)];
      EXPECT_EQ(static_cast<QLabel*>(widget)->text().toStdString(), label.Text);
      EXPECT_EQ(widget->mapTo(&about, QPoint(0, 0)), QPoint(label.Left, label.Top));
    }
    if (auto* button = qobject_cast<QPushButton*>(widget)) {
      EXPECT_EQ(button->text().toStdString(), "OK");
      EXPECT_TRUE(button->isDefault());
      EXPECT_FALSE(button->icon().isNull());
    }
  }
  EXPECT_TRUE(about.findChild<QLabel*>("Comments")->wordWrap());
  EXPECT_FALSE(about.findChild<QLabel*>("ProgramIcon")->pixmap().isNull());
  EXPECT_FALSE(about.windowIcon().isNull());
  for (const char* link : {"Label1", "Label2"}) {
    auto* label = about.findChild<QLabel*>(link);
    EXPECT_TRUE(label->font().underline()) << link;
    EXPECT_TRUE(label->font().bold()) << link;
    EXPECT_EQ(label->palette().color(QPalette::WindowText), QColor(0, 0, 160)) << link;
  }
}

// Pixels, not palettes: what the player sees.
TEST(AboutBox, LinksAreDarkBlueAndThePanelIsEtched) {
  TAboutBox about;
  for (const char* link : {"Label1", "Label2"}) {
    const QImage image = about.findChild<QLabel*>(link)->grab().toImage();
    int blue = 0;
    int black = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        if (c == QColor(0, 0, 160)) ++blue;
        if (c.red() < 40 && c.green() < 40 && c.blue() < 40) ++black;
      }
    }
    EXPECT_GT(blue, 0) << link << " has no dark blue text";
    EXPECT_EQ(black, 0) << link << " has black text";
  }

  // A lowered outer bevel and a raised inner one: the outer line is dark at the top and left
  // and light at the bottom and right, the inner line the other way round.
  auto* panel = about.findChild<QFrame*>("Panel1");
  const QImage image = panel->grab().toImage();
  const int w = image.width();
  const int h = image.height();
  auto lightness = [&](int x, int y) { return image.pixelColor(x, y).lightness(); };
  const int face = lightness(w / 2, h / 2 + 30);
  EXPECT_LT(lightness(0, h / 2), face) << "outer left";
  EXPECT_GT(lightness(1, h / 2), face) << "inner left";
  EXPECT_LT(lightness(w / 2, 0), face) << "outer top";
  EXPECT_GT(lightness(w / 2, 1), face) << "inner top";
  EXPECT_GT(lightness(w - 1, h / 2), face) << "outer right";
  EXPECT_LT(lightness(w - 2, h / 2), face) << "inner right";
  EXPECT_GT(lightness(w / 2, h - 1), face) << "outer bottom";
  EXPECT_LT(lightness(w / 2, h - 2), face) << "inner bottom";
}

std::set<QRgb> ColoursOf(const QImage& image) {
  std::set<QRgb> colours;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) colours.insert(image.pixel(x, y));
  }
  return colours;
}

// Also run at scale 2 (MainWindowAtScaleTwo): the picture and the icon are drawn for the
// device's pixels: the picture in whole pixels of its design, so no colour is blended, and
// the icon as the build drew it for that size.
TEST(AboutBox, PictureAndIconStaySharpAtEveryScale) {
  TAboutBox about;
  const qreal ratio = about.devicePixelRatioF();
  const QPixmap picture = about.findChild<QLabel*>("ProgramIcon")->pixmap();
  EXPECT_EQ(picture.size(), QSize(65, 57) * ratio);
  EXPECT_EQ(picture.devicePixelRatio(), ratio);
  const std::set<QRgb> designed =
      ColoursOf(QImage(":/quorvex/picture.xpm").convertToFormat(QImage::Format_ARGB32));
  for (const QRgb colour : ColoursOf(picture.toImage().convertToFormat(QImage::Format_ARGB32))) {
    EXPECT_TRUE(designed.count(colour)) << "a blended colour " << std::hex << colour;
  }
  const QPixmap large = about.windowIcon().pixmap(QSize(32, 32), ratio);
  EXPECT_EQ(large.size(), QSize(32, 32) * ratio);
  EXPECT_EQ(FirstDifference(large.toImage().convertToFormat(QImage::Format_ARGB32),
                            DrawnIcon(32 * ratio)),
            "")
      << "the icon drawn for the device's pixels";
}

// The OK button is no cancel button: Escape leaves the box open; Enter closes it.
TEST(AboutBox, EscapeDoesNotCloseIt) {
  TAboutBox about;
  about.show();
  QTest::keyClick(&about, Qt::Key_Escape);
  EXPECT_TRUE(about.isVisible());
  QTest::keyClick(&about, Qt::Key_Return);
  EXPECT_FALSE(about.isVisible());
}

// The links are in the tab order (see DesignFilesTest), taken by Tab and not by a click: Enter
// or Space follows the one that has the keyboard, which shows in the selection's colours.
TEST(AboutBox, TheLinksTakeTheKeyboard) {
  TAboutBox about;
  std::vector<QString> opened;
  about.SetUrlOpener([&](const QUrl& url) { opened.push_back(url.toString()); });
  about.show();
  auto* author = about.findChild<QLabel*>("Label1");
  auto* contributor = about.findChild<QLabel*>("Label2");
  EXPECT_FALSE(author->focusPolicy() & Qt::ClickFocus);
  QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
  QApplication::sendEvent(contributor, &in);
  EXPECT_EQ(contributor->foregroundRole(), QPalette::HighlightedText);
  EXPECT_EQ(contributor->backgroundRole(), QPalette::Highlight);
  QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
  QApplication::sendEvent(contributor, &out);
  EXPECT_EQ(contributor->foregroundRole(), QPalette::WindowText);
  EXPECT_EQ(contributor->backgroundRole(), QPalette::Button) << "its designed button face";
  QTest::keyClick(author, Qt::Key_Return);
  QTest::keyClick(contributor, Qt::Key_Space);
  EXPECT_EQ(opened, (std::vector<QString>{QStringLiteral("mailto:") + AuthorMailAddress,
                                          QStringLiteral("mailto:") + ContributorMailAddress}));
  EXPECT_TRUE(about.isVisible()) << "Enter on a link is not OK";
}

}  // namespace
}  // namespace quorvex
