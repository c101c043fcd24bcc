#include "ui/DesignedGeometry.h"

#include <algorithm>
#include <cmath>

#include <QApplication>
#include <QComboBox>
#include <QImage>
#include <QItemDelegate>
#include <QPainter>
#include <QProxyStyle>
#include <QTabWidget>
#include <QVariant>

namespace quorvex {
namespace {

constexpr char kPageAreaProperty[] = "quorvexPageArea";

// Qt's raster engine hands a fill of more than about 96 lines to a pool of threads; the tall
// frames and scroll bars of the window would start that pool at its first paint, for a few
// pixels each. Drawn in bands of this height, the pixels are the same and no pool starts.
constexpr int kBandHeight = 64;

// The application's own style, but for two things: the pages of a tab widget go where its
// page area property says, and tall things are drawn in bands.
class DesignedStyle : public QProxyStyle {
 public:
  QRect subElementRect(SubElement element, const QStyleOption* option,
                       const QWidget* widget) const override {
    if (element == SE_TabWidgetTabContents && widget != nullptr) {
      const QVariant area = widget->property(kPageAreaProperty);
      if (area.isValid()) return area.toRect();
    }
    return QProxyStyle::subElementRect(element, option, widget);
  }

  void drawPrimitive(PrimitiveElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget) const override {
    InBands(option, painter, [&] {
      if (element == PE_Frame && !OnWholePixels(option, painter) &&
          !(widget != nullptr && widget->inherits("QComboBoxPrivateContainer"))) {
        return DrawFrameOnWholePixels(option, painter, widget);
      }
      QProxyStyle::drawPrimitive(element, option, painter, widget);
    });
  }

  void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                   const QWidget* widget) const override {
    // A shaped frame is lines, or primitives banded there: in bands itself, each would be
    // drawn once a band.
    if (element == CE_ShapedFrame) {
      return QProxyStyle::drawControl(element, option, painter, widget);
    }
    InBands(option, painter, [&] { QProxyStyle::drawControl(element, option, painter, widget); });
  }

  void drawComplexControl(ComplexControl control, const QStyleOptionComplex* option,
                          QPainter* painter, const QWidget* widget) const override {
    // A group box's frame is a primitive, banded there; in bands itself, its title would be
    // laid out and drawn once a band.
    if (control == CC_GroupBox) {
      return QProxyStyle::drawComplexControl(control, option, painter, widget);
    }
    // A scroll bar's lines come out one pixel off where a clip cuts them: its bands are drawn
    // whole, each into an image of its own, which clips it as a painter cannot.
    if (control == CC_ScrollBar) {
      return InImageBands(option, painter, [&](QPainter* band) {
        QProxyStyle::drawComplexControl(control, option, band, widget);
      });
    }
    InBands(option, painter,
            [&] { QProxyStyle::drawComplexControl(control, option, painter, widget); });
  }

 private:
  // Whether a rectangle's edges fall on the device's pixel edges, as they do at a whole scale.
  static bool OnWholePixels(const QStyleOption* option, const QPainter* painter) {
    if (option == nullptr || painter == nullptr) return true;
    const QRectF device = painter->deviceTransform().mapRect(QRectF(option->rect));
    for (const qreal edge : {device.left(), device.top(), device.right(), device.bottom()}) {
      if (std::abs(edge - std::round(edge)) > 1e-6) return false;
    }
    return true;
  }

  // A list's or a memo's frame where its edges fall within a device pixel (scales such as 1.25
  // and 1.5): the base style's lines, a logical pixel wide, may then cover no pixel's centre, or
  // the one its viewport paints over. They are drawn here on the device's own pixels instead,
  // each on the row or column the frame rounds to, which lies between the frame's edge and its
  // viewport's, in the colour the base style gives the frame.
  void DrawFrameOnWholePixels(const QStyleOption* option, QPainter* painter,
                              const QWidget* widget) const {
    const QTransform toDevice = painter->deviceTransform();
    const QRectF device = toDevice.mapRect(QRectF(option->rect));
    const int left = qRound(device.left()), top = qRound(device.top());
    const int right = qRound(device.right()), bottom = qRound(device.bottom());
    const int width = std::max(1, int(std::floor(toDevice.m11()))),
              height = std::max(1, int(std::floor(toDevice.m22())));
    const QTransform toLogical = toDevice.inverted();
    const QColor colour = FrameColour(option, widget);
    painter->save();
    painter->setRenderHint(QPainter::Antialiasing, false);
    for (const QRect line :
         {QRect(left, top, right - left, height),
          QRect(left, bottom - height, right - left, height), QRect(left, top, width, bottom - top),
          QRect(right - width, top, width, bottom - top)}) {
      painter->fillRect(toLogical.mapRect(QRectF(line)), colour);
    }
    painter->restore();
  }

  // The colour of the base style's frame: the middle of its left line, drawn on whole pixels.
  QColor FrameColour(const QStyleOption* option, const QWidget* widget) const {
    constexpr int kSample = 8;
    QImage sample(kSample, kSample, QImage::Format_ARGB32_Premultiplied);
    sample.fill(Qt::transparent);
    QStyleOption copy = *option;
    copy.rect = QRect(0, 0, kSample, kSample);
    {
      QPainter onSample(&sample);
      QProxyStyle::drawPrimitive(PE_Frame, &copy, &onSample, widget);
    }
    return sample.pixelColor(0, kSample / 2);
  }

  template <class Draw>
  static void InImageBands(const QStyleOption* option, QPainter* painter, const Draw& draw) {
    if (option == nullptr || painter == nullptr || option->rect.height() <= kBandHeight) {
      return draw(painter);
    }
    const QRect all = option->rect;
    const qreal ratio = painter->device()->devicePixelRatioF();
    for (int top = all.top(); top <= all.bottom(); top += kBandHeight) {
      const QRect band(all.left(), top, all.width(), std::min(kBandHeight, all.bottom() + 1 - top));
      QImage image(band.size() * ratio, QImage::Format_ARGB32_Premultiplied);
      image.setDevicePixelRatio(ratio);
      image.fill(Qt::transparent);
      {
        QPainter inBand(&image);
        inBand.translate(-band.topLeft());
        draw(&inBand);
      }
      painter->drawImage(band.topLeft(), image);
    }
  }

  template <class Draw>
  static void InBands(const QStyleOption* option, QPainter* painter, const Draw& draw) {
    if (option == nullptr || painter == nullptr || option->rect.height() <= kBandHeight) {
      return draw();
    }
    const QRect all = option->rect;
    for (int top = all.top(); top <= all.bottom(); top += kBandHeight) {
      painter->save();
      painter->setClipRect(QRect(all.left(), top, all.width(), kBandHeight), Qt::IntersectClip);
      draw();
      painter->restore();
    }
  }
};

class RowHeightDelegate : public QItemDelegate {
 public:
  RowHeightDelegate(int height, QObject* parent) : QItemDelegate(parent), height_(height) {}

  QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override {
    return {QItemDelegate::sizeHint(option, index).width(), height_};
  }

 private:
  int height_;
};

}  // namespace

void UseDesignedStyle() {
  // A proxy with no base takes the application's default style as its base.
  if (dynamic_cast<DesignedStyle*>(QApplication::style()) == nullptr) {
    QApplication::setStyle(new DesignedStyle);
  }
}

void PlacePages(QTabWidget* tabs, const QRect& pageArea) {
  UseDesignedStyle();
  tabs->setProperty(kPageAreaProperty, pageArea);
  // The layout asks the style where the pages go; ask again now that the answer changed.
  tabs->setStyle(nullptr);
}

void SetListRowHeight(QComboBox* box, int height) {
  box->setItemDelegate(new RowHeightDelegate(height, box));
}

}  // namespace quorvex
