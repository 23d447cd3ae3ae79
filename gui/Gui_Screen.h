#pragma once

#include <cstdint>

#include "foundation/math/Math_Point2D.h"
#include "gui/Gui_NRectangle.h"

namespace GUI
{
// The mouse in window pixels with y up, as floats; (0, 0) without a mouse.
Math::Point2D GetMousePosition();
// Moves the mouse there, each coordinate truncated toward zero.
void SetMousePosition(const Math::Point2D& position);
// The display size from the renderer's settings; 0 without a renderer.
int32_t GetScreenWidth();
int32_t GetScreenHeight();
// The whole display, from (0, 0).
NRectangle GetScreenRectangle();
} // namespace GUI
