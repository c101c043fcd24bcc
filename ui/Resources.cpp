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

// "System", 13 pixels high at 96 pixels per inch.
constexpr int kSystemFontPoints = 10;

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
    QApplication::setFont(QFont(QStringLiteral("Liberation Sans"), kSystemFontPoints));
    return true;
  }();
  (void)prepared;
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
