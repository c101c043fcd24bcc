// What both windows need before they are built: their pictures and the stand-ins for the
// fonts they were designed with.
#pragma once

namespace quorvex {

// Registers the windows' pictures and, where the designed fonts ("System", "MS Sans Serif",
// "Times New Roman") are missing, fonts of like width. Safe to call more than once.
void PrepareWindowResources();

}  // namespace quorvex
