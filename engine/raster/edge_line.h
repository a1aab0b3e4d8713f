// Antialiased grey edge lines of the Wireframe mode, added to the current target.
#pragma once

#include "engine/raster/render_modes.h"

// Adds the line from p to q (only screenX, screenY are read), stepping 24.8 fixed point by
// rows when steep and by columns otherwise; each step's coverage is split between two
// neighbouring pixels. Pixels off the current target are skipped.
void DrawEdgeLine(ScreenVertex p, ScreenVertex q);
