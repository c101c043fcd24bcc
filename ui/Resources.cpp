#include "ui/Resources.h"

#include <QFont>
#include <QImage>
#include <QStringList>

// Q_INIT_RESOURCE must be used outside any namespace.
static void RegisterPictures() {
  Q_INIT_RESOURCE(quorvex);
}

namespace quorvex {

void PrepareWindowResources() {
  static const bool prepared = [] {
    RegisterPictures();
    // Metric-compatible fonts first, so the designed positions still fit the text.
    const QStringList sans = {QStringLiteral("Microsoft Sans Serif"),
                              QStringLiteral("Liberation Sans"), QStringLiteral("Arimo"),
                              QStringLiteral("DejaVu Sans Condensed")};
    QFont::insertSubstitutions(QStringLiteral("MS Sans Serif"), sans);
    QFont::insertSubstitutions(QStringLiteral("System"), sans);
    QFont::insertSubstitutions(QStringLiteral("Times New Roman"),
                               {QStringLiteral("Liberation Serif"), QStringLiteral("Tinos"),
                                QStringLiteral("DejaVu Serif")});
    return true;
  }();
  (void)prepared;
}

QIcon ProgramIcon() {
  PrepareWindowResources();
  const QImage picture(QStringLiteral(":/quorvex/icon.xpm"));
  QIcon icon;
  for (const int size : {16, 24, 32, 48, 64, 128, 256}) {
    icon.addPixmap(QPixmap::fromImage(
        picture.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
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
