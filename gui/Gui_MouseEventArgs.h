#pragma once

#include <cstdint>

namespace GUI
{
// The argument of a control's mouse events.
struct MouseEventArgs
{
    int32_t button = 3; // 0 left, 1 middle, 2 right, 3 no button
    int32_t reserved0 = 0;
    int32_t reserved1 = 0;
    float x = 0.0f; // window pixels, y up, at the control's update
    float y = 0.0f;
};
} // namespace GUI
