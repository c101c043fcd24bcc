// The design tables made into the Qt windows: every control's place, text, font and flags, the
// menu's captions, and the commands the controls and menu items give. The .ui files hold the
// same, for Designer; a test holds them to the tables.
#pragma once

#include <functional>
#include <optional>

#include "behaviour/Design.h"

class QWidget;

namespace quorvex {

// Gives each control of `design` under `top` what the table says of it; fonts where they
// differ from the window's. Call once the .ui has made the widgets, before they are shown.
void ApplyDesign(QWidget* top, const WindowDesign& design);
// The same for the controls of `part` alone, a part of `top` made after it.
void ApplyDesignWithin(QWidget* top, QWidget* part, const WindowDesign& design);
// The main menu's captions, from MainMenuDesign().
void ApplyMenuDesign(QWidget* window);

// Moves `box` to the centre of its owner's screen's work area (CentreOnScreen); its owner is
// its parent, else the active window, else the box stands alone.
void CentreOnOwnersScreen(QWidget* box);

// Runs `run` with each command the controls of `design` under `top` give when clicked, and
// (for the main window) with those of its menu items.
using CommandRunner = std::function<void(Command, std::optional<MissionCategory>)>;
void ConnectCommands(QWidget* top, const WindowDesign& design, const CommandRunner& run);
void ConnectMenuCommands(QWidget* window, const CommandRunner& run);

}  // namespace quorvex
