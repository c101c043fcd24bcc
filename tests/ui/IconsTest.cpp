// Every picture of the program is drawn by the build from one SVG: the theme's PNGs, the
// Windows icon's images, and the installer's picture; the About box's bitmap from its XPM.
#include <gtest/gtest.h>

#include <QColor>
#include <QImage>
#include <QImageReader>
#include <algorithm>
#include <cstdlib>
#include <map>
#include <string>

#include "tests/ui/DrawnIcons.h"

namespace quorvex {
namespace {

const QString kIcons = QStringLiteral(QUORVEX_ICONS_DIR);

std::map<int, QImage> WindowsIconImages() {
  std::map<int, QImage> images;
  QImageReader reader(kIcons + "/quorvex.ico", "ico");
  for (int i = 0; i < reader.imageCount(); ++i) {
    reader.jumpToImage(i);
    const QImage image = reader.read().convertToFormat(QImage::Format_ARGB32);
    EXPECT_FALSE(image.isNull()) << reader.errorString().toStdString();
    images[image.width()] = image;
  }
  return images;
}

// Transparent corners let any desktop's colour show round the picture; an opaque middle shows
// the picture is there at all.
void ExpectShapedOnNothing(const QImage& image, const std::string& what) {
  SCOPED_TRACE(what);
  ASSERT_FALSE(image.isNull());
  const int last = image.width() - 1;
  for (const QPoint corner : {QPoint(0, 0), QPoint(last, 0), QPoint(0, last), QPoint(last, last)}) {
    EXPECT_EQ(qAlpha(image.pixel(corner)), 0) << "at " << corner.x() << "," << corner.y();
  }
  EXPECT_EQ(qAlpha(image.pixel(last / 2, last / 2)), 255);
}

// The share of a picture's pixels that differ clearly from a plain upscale of a smaller one.
double ShareUnlikeUpscale(const QImage& large, const QImage& small) {
  const QImage upscale = small.scaled(large.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
  int unlike = 0;
  for (int y = 0; y < large.height(); ++y) {
    for (int x = 0; x < large.width(); ++x) {
      const QRgb a = large.pixel(x, y), b = upscale.pixel(x, y);
      const int difference =
          std::max({std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)),
                    std::abs(qBlue(a) - qBlue(b)), std::abs(qAlpha(a) - qAlpha(b))});
      if (difference > 32) ++unlike;
    }
  }
  return double(unlike) / (large.width() * large.height());
}

TEST(Icons, EverySizeOfBothSystemsIsShapedOnNothing) {
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    const QImage png = DrawnIcon(size);
    EXPECT_EQ(png.size(), QSize(size, size));
    ExpectShapedOnNothing(png, "the theme's " + std::to_string(size));
  }
  // Windows' own sizes, each the same picture as the theme's of its size: the 32-bit images'
  // colours, rows and alpha read back as drawn.
  const std::map<int, QImage> windows = WindowsIconImages();
  std::string sizes;
  for (const auto& [size, image] : windows) sizes += std::to_string(size) + " ";
  EXPECT_EQ(sizes, "16 24 32 48 256 ");
  for (const auto& [size, image] : windows) {
    ExpectShapedOnNothing(image, "Windows' " + std::to_string(size));
    EXPECT_EQ(FirstDifference(image, DrawnIcon(size)), "") << "Windows' " << size;
  }
}

// Each size is drawn for itself: the largest has the detail a scaled-up small one lacks, and
// the smallest keeps the picture's colours apart.
TEST(Icons, EachSizeIsDrawnForItsOwnPixels) {
  EXPECT_GT(ShareUnlikeUpscale(DrawnIcon(256), DrawnIcon(32)), 0.04);
  EXPECT_GT(ShareUnlikeUpscale(DrawnIcon(48), DrawnIcon(16)), 0.04);
  const QImage small = DrawnIcon(16);
  bool red = false, yellow = false;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 16; ++x) {
      const QColor colour = small.pixelColor(x, y);
      red |= colour.red() > 180 && colour.green() < 90 && colour.blue() < 90;
      yellow |= colour.red() > 180 && colour.green() > 150 && colour.blue() < 90;
    }
  }
  EXPECT_TRUE(red) << "the wings' red tips";
  EXPECT_TRUE(yellow) << "the cockpit's window";
}

// The installer's welcome and finish picture: the size NSIS's pages take, the icon in it, its
// opaque pixels as drawn, on a night of the picture's own where the icon is transparent.
TEST(Icons, TheInstallersPictureHoldsTheIcon) {
  const QImage wizard = QImage(kIcons + "/wizard.bmp").convertToFormat(QImage::Format_ARGB32);
  ASSERT_FALSE(wizard.isNull());
  EXPECT_EQ(wizard.size(), QSize(164, 314));
  const QImage icon = DrawnIcon(128);
  int opaque = 0, kept = 0;
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      if (qAlpha(icon.pixel(x, y)) < 255) continue;
      ++opaque;
      if (wizard.pixel(18 + x, 40 + y) == icon.pixel(x, y)) ++kept;
    }
  }
  EXPECT_GT(opaque, 128 * 128 / 2);
  EXPECT_EQ(kept, opaque);
  EXPECT_EQ(qAlpha(wizard.pixel(0, 0)), 255);
}

// The About box's picture as the Win32 window takes it: a bitmap of the very pixels of the
// XPM the Qt window reads.
TEST(Icons, TheAboutBoxsBitmapIsItsPicture) {
  const QImage bitmap = QImage(kIcons + "/picture.bmp").convertToFormat(QImage::Format_RGB32);
  const QImage picture =
      QImage(QStringLiteral(":/quorvex/picture.xpm")).convertToFormat(QImage::Format_RGB32);
  ASSERT_FALSE(picture.isNull());
  EXPECT_EQ(picture.size(), QSize(30, 30));
  EXPECT_EQ(bitmap, picture);
}

}  // namespace
}  // namespace quorvex
