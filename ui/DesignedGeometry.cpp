#include "ui/DesignedGeometry.h"

#include <algorithm>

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
    InBands(option, painter, [&] { QProxyStyle::drawPrimitive(element, option, painter, widget); });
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
