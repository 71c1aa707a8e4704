#pragma once
// DSLG's start-up picture: the form's designation in block letters and the truck that drives
// through below it; on a monochrome display a pause of about a second instead of the truck.

#include "tui/tui.h"

namespace app {

// Drawn by tui::init_screen on the cleared screen, the pointer hidden; returns when the
// truck has left (a key typed meanwhile ends every frame wait at once and stays to be read).
void show_start_picture(tui::Tui& ui);

}  // namespace app
