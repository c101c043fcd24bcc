// The game's own facts, as the program finds and watches it.
#pragma once

namespace quorvex {

// The game's program, whose process writes its pilots again when it ends; a folder holds the
// game when it holds this file.
inline constexpr char kGameImage[] = "z_xvt__.exe";
// The game's Steam app id.
inline constexpr char kSteamAppId[] = "361690";
// The expansion's folder inside the game's: its pilots have a layout of their own (.pl2).
inline constexpr char kExpansionFolder[] = "BalanceOfPower";

}  // namespace quorvex
