// The program's message boxes as the design tables have them, each modal and centred on its
// owner's screen.
#pragma once

#include <QString>

#include "behaviour/Design.h"

namespace quorvex {

// Shows `text` in the box `box` is designed as, and returns the answer.
Answer ShowBox(Box box, const QString& text);

// The standard error box: the application title as caption, a stop icon, one OK button, and
// `text` as given.
void ShowErrorBox(const QString& text);
// An "Information" box with one "&OK" button, answered by Enter and by Escape.
void ShowInformation(const QString& text);
// An "Information" box with "&Yes" and "Abort". True only for Yes (Enter); Escape does
// nothing, and closing the box answers Abort.
bool AskYesOrAbort(const QString& text);
// The warning before a save, with "&Yes" and "&No": true only for Yes.
bool AskYesOrNo(const QString& text);

}  // namespace quorvex
