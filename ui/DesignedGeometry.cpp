#include "ui/DesignedGeometry.h"

#include <QApplication>
#include <QComboBox>
#include <QItemDelegate>
#include <QProxyStyle>
#include <QStyleFactory>
#include <QTabWidget>
#include <algorithm>

namespace quorvex {
namespace {

// The application's style, but for where the tab widget puts its pages.
class PageAreaStyle : public QProxyStyle {
 public:
  PageAreaStyle(QStyle* base, const QRect& pageArea) : QProxyStyle(base), pageArea_(pageArea) {}

  QRect subElementRect(SubElement element, const QStyleOption* option,
                       const QWidget* widget) const override {
    if (element == SE_TabWidgetTabContents) return pageArea_;
    return QProxyStyle::subElementRect(element, option, widget);
  }

 private:
  QRect pageArea_;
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

// One axis: the least move that brings [start, start + length) inside [first, first + room).
int Fit(int start, int length, int first, int room) {
  if (length >= room) return first;
  return std::clamp(start, first, first + room - length);
}

}  // namespace

QPoint PositionOnScreen(QPoint designed, QSize size, const QRect& area) {
  return {Fit(designed.x(), size.width(), area.left(), area.width()),
          Fit(designed.y(), size.height(), area.top(), area.height())};
}

void PlacePages(QTabWidget* tabs, const QRect& pageArea) {
  // A widget does not own the style it is given; the tab widget does here.
  auto* style = new PageAreaStyle(QStyleFactory::create(QApplication::style()->name()), pageArea);
  style->setParent(tabs);
  tabs->setStyle(style);
}

void SetListRowHeight(QComboBox* box, int height) {
  box->setItemDelegate(new RowHeightDelegate(height, box));
}

}  // namespace quorvex
