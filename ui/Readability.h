// What the Qt windows add to their designs for every player: text colours that stay readable
// on any palette, and the names a screen reader gives the controls.
#pragma once

#include <QColor>

#include "behaviour/Design.h"

class QWidget;

namespace quorvex {

Colour ToColour(const QColor& colour);
QColor ToQColor(const Colour& colour);

// Gives each control of `design` under `top` that has a designed text colour the colour
// ReadableColour picks against the background it is drawn on, from the application's
// palette: the design where it reads, else the palette's colour for that text (Link, then
// WindowText, for a link). Call again when the palette changes.
void KeepTextReadable(QWidget* top, const WindowDesign& design);

// Gives each control of `design` under `top` its designed accessible name, and its tooltip
// as its description; a link label is announced as a link.
void NameForScreenReaders(QWidget* top, const WindowDesign& design);

}  // namespace quorvex
