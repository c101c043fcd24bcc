// Geometry that Qt does not give as designed by itself: a window kept whole on screen, the
// pages of a tab widget at their designed place, list rows of the designed height.
#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

class QComboBox;
class QTabWidget;

namespace quorvex {

// Where a window of `size` opens: at `designed` when it fits in `area` there, otherwise moved
// by the least amount that makes it fit; a window larger than the area gets its top-left.
QPoint PositionOnScreen(QPoint designed, QSize size, const QRect& area);

// Makes the application's style a proxy of itself that draws exactly as it does, but places
// tab pages as PlacePages asks and draws tall things in bands (which keeps Qt's painting from
// starting a pool of threads for them). Call before the first widget is made.
void UseDesignedStyle();

// Puts the pages of `tabs` at `pageArea`, in the tab widget's own coordinates, whatever the
// style would do; the style's looks are kept.
void PlacePages(QTabWidget* tabs, const QRect& pageArea);

// Gives every row of the combo box's list `height` pixels.
void SetListRowHeight(QComboBox* box, int height);

}  // namespace quorvex
