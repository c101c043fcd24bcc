#include "ui/Resources.h"

#include "ui/DesignedGeometry.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QFont>
#include <QIcon>
#include <QImage>

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterPictures() {
  Q_INIT_RESOURCE(quorvex);
  Q_INIT_RESOURCE(window_icons);
}

namespace quorvex {
namespace {

// "System" is 13 pixels high at 96 pixels per inch; "MS Sans Serif" 11; "Times New Roman" 12.
constexpr int kSystemPoints = 10;
constexpr int kSansSerifPoints = 8;
constexpr int kReportPoints = 9;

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
  // Every size the build drew, each named by its size: a desktop takes the nearest, and none
  // is read before one is asked for.
  QIcon icon;
  const QDir folder(QStringLiteral(":/quorvex/icons"));
  for (const QString& name : folder.entryList(QDir::Files)) {
    const int size = QFileInfo(name).baseName().toInt();
    icon.addFile(folder.filePath(name), QSize(size, size));
  }
  return icon;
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
