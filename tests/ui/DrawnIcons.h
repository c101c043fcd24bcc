#pragma once
// The icons the build draws from the one SVG (icons/), read from where it put them.
#include <QImage>
#include <QString>
#include <cstdlib>
#include <string>

namespace quorvex {

inline QImage DrawnIcon(int size) {
  return QImage(QStringLiteral(QUORVEX_ICONS_DIR "/hicolor/%1x%1/apps/org.quorvex.Quorvex.png")
                    .arg(size))
      .convertToFormat(QImage::Format_ARGB32);
}

// "" when two pictures show alike, else where and how they first differ, for a test's message.
// Alike is as a screen shows them: the same alpha, and colours within one step once weighed by
// it, which is all a trip through premultiplied pixels (a QPixmap's, a Windows icon's) keeps.
inline std::string FirstDifference(const QImage& shown, const QImage& drawn) {
  if (shown.size() != drawn.size()) {
    return "size " + std::to_string(shown.width()) + " against " + std::to_string(drawn.width());
  }
  const auto alike = [](QRgb a, QRgb b) {
    if (qAlpha(a) != qAlpha(b)) return false;
    const int weighed[][2] = {{qRed(a), qRed(b)}, {qGreen(a), qGreen(b)}, {qBlue(a), qBlue(b)}};
    for (const auto& [one, other] : weighed) {
      if (std::abs(one * qAlpha(a) / 255 - other * qAlpha(b) / 255) > 1) return false;
    }
    return true;
  };
  for (int y = 0; y < drawn.height(); ++y) {
    for (int x = 0; x < drawn.width(); ++x) {
      if (!alike(shown.pixel(x, y), drawn.pixel(x, y))) {
        return "at " + std::to_string(x) + "," + std::to_string(y) + ": " +
               QString::number(shown.pixel(x, y), 16).toStdString() + " against " +
               QString::number(drawn.pixel(x, y), 16).toStdString();
      }
    }
  }
  return "";
}

}  // namespace quorvex
