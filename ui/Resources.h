// What both windows need before they are built: their pictures and the stand-ins for the
// fonts they were designed with.
#pragma once

#include <QFont>
#include <QIcon>
#include <QPixmap>
#include <QSize>

#include "behaviour/Design.h"

namespace quorvex {

// Registers the windows' pictures, names the program's desktop entry and sets the
// application's font, the designed "System". Safe to call more than once.
void PrepareWindowResources();

// The font Qt draws a designed font with: its metric twin ("Liberation Sans" for "System" and
// "MS Sans Serif", "Liberation Serif" for "Times New Roman"), named directly so that no
// substitution search runs, at the point size that gives the designed pixels at 96 per inch.
QFont QtFont(DesignFont font);

// The window icon, at every size a desktop asks for, as the build drew it (icons/).
QIcon ProgramIcon();
// The About box's picture at `size` (logical pixels) for a device of `devicePixelRatio`,
// stretched in whole pixels as designed.
QPixmap ProgramPicture(QSize size, qreal devicePixelRatio);

}  // namespace quorvex
