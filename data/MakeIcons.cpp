// Draws the installed icons from the program's own 32 x 32 window icon: PNGs at the hicolor
// sizes, each pixel a square of whole pixels (the icon is pixel art, so no smoothing), and a
// scalable SVG of the same squares.
//   make_icons ICON.xpm APP_ID OUTPUT_FOLDER
#include <QColor>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTextStream>
#include <cstdio>

namespace {

constexpr int kSizes[] = {16, 24, 32, 48, 64, 128, 256};

bool WriteSvg(const QImage& icon, const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  QTextStream svg(&file);
  svg << "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
      << "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" << icon.width() << "\" height=\""
      << icon.height() << "\" viewBox=\"0 0 " << icon.width() << ' ' << icon.height()
      << "\" shape-rendering=\"crispEdges\">\n";
  // One rectangle per run of equal pixels in a row.
  for (int y = 0; y < icon.height(); ++y) {
    for (int x = 0; x < icon.width();) {
      const QColor color = icon.pixelColor(x, y);
      int end = x + 1;
      while (end < icon.width() && icon.pixelColor(end, y) == color) ++end;
      if (color.alpha() > 0) {
        svg << "  <rect x=\"" << x << "\" y=\"" << y << "\" width=\"" << end - x
            << "\" height=\"1\" fill=\"" << color.name() << "\"/>\n";
      }
      x = end;
    }
  }
  svg << "</svg>\n";
  return svg.status() == QTextStream::Ok;
}

}  // namespace

int main(int argc, char* argv[]) {
  if (argc != 4) {
    std::fprintf(stderr, "usage: %s ICON.xpm APP_ID OUTPUT_FOLDER\n", argv[0]);
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  const QImage icon =
      QImage(QString::fromLocal8Bit(argv[1])).convertToFormat(QImage::Format_ARGB32);
  if (icon.isNull()) return 1;
  const QString appId = QString::fromLocal8Bit(argv[2]);
  const QDir out(QString::fromLocal8Bit(argv[3]));
  for (const int size : kSizes) {
    const QString folder = QStringLiteral("hicolor/%1x%1/apps").arg(size);
    out.mkpath(folder);
    const QImage scaled = icon.scaled(size, size, Qt::IgnoreAspectRatio, Qt::FastTransformation);
    if (!scaled.save(out.filePath(folder + '/' + appId + ".png"))) return 1;
  }
  out.mkpath(QStringLiteral("hicolor/scalable/apps"));
  return WriteSvg(icon, out.filePath("hicolor/scalable/apps/" + appId + ".svg")) ? 0 : 1;
}
