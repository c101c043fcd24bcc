#include "ui/Resources.h"

#include "ui/DesignedGeometry.h"

#include <QApplication>
#include <QFont>
#include <QIconEngine>
#include <QImage>
#include <QPainter>

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterPictures() {
  Q_INIT_RESOURCE(quorvex);
}

namespace quorvex {
namespace {

// "System" is 13 pixels high at 96 pixels per inch; "MS Sans Serif" 11; "Times New Roman" 12.
constexpr int kSystemPoints = 10;
constexpr int kSansSerifPoints = 8;
constexpr int kReportPoints = 9;

// An icon drawn at whatever size is asked, in whole pixels of its picture: nothing is made,
// not even the picture read, before a desktop asks (offscreen and on Wayland none does), and
// nothing is smoothed.
class PixelArtIconEngine : public QIconEngine {
 public:
  explicit PixelArtIconEngine(QString path) : path_(std::move(path)) {}

  QPixmap pixmap(const QSize& size, QIcon::Mode, QIcon::State) override {
    if (picture_.isNull()) picture_ = QImage(path_);
    return QPixmap::fromImage(picture_.scaled(size, Qt::IgnoreAspectRatio, Qt::FastTransformation));
  }
  void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override {
    painter->drawPixmap(rect,
                        pixmap(rect.size() * painter->device()->devicePixelRatio(), mode, state));
  }
  QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override { return size; }
  QIconEngine* clone() const override { return new PixelArtIconEngine(path_); }

 private:
  QString path_;
  QImage picture_;
};

}  // namespace

void PrepareWindowResources() {
  static const bool prepared = [] {
    RegisterPictures();
    // The desktop entry's name: docks and Wayland shells match the windows to it by this.
    QGuiApplication::setDesktopFileName(QStringLiteral("org.quorvex.Quorvex"));
    UseDesignedStyle();
    QApplication::setFont(QtFont(DesignFont::System));
    return true;
  }();
  (void)prepared;
}

QFont QtFont(DesignFont font) {
  switch (font) {
    case DesignFont::System:
      break;
    case DesignFont::TabCaption:
      return QFont(QStringLiteral("Liberation Sans"), kSansSerifPoints);
    case DesignFont::Report:
      return QFont(QStringLiteral("Liberation Serif"), kReportPoints);
    case DesignFont::Bold:
    case DesignFont::Link: {
      QFont bold(QStringLiteral("Liberation Sans"), kSansSerifPoints, QFont::Bold);
      bold.setUnderline(font == DesignFont::Link);
      return bold;
    }
  }
  return QFont(QStringLiteral("Liberation Sans"), kSystemPoints);
}

QIcon ProgramIcon() {
  PrepareWindowResources();
  return QIcon(new PixelArtIconEngine(QStringLiteral(":/quorvex/icon.xpm")));
}

QPixmap ProgramPicture(QSize size, qreal devicePixelRatio) {
  PrepareWindowResources();
  const QImage picture(QStringLiteral(":/quorvex/picture.xpm"));
  QPixmap pixmap = QPixmap::fromImage(
      picture.scaled(size * devicePixelRatio, Qt::IgnoreAspectRatio, Qt::FastTransformation));
  pixmap.setDevicePixelRatio(devicePixelRatio);
  return pixmap;
}

}  // namespace quorvex
