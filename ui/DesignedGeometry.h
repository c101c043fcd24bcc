// Geometry that Qt does not give as designed by itself: the pages of a tab widget at their
// designed place, list rows of the designed height.
#pragma once

#include <QRect>

class QComboBox;
class QTabWidget;

namespace quorvex {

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
