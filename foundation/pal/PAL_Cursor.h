#pragma once

#include <cstdint>

namespace PAL
{
// The cursor's display counter: shown while the count is 0 or more. Each call
// moves the count by one and returns the new count.
int32_t ShowCursor(bool show);
// Back to the starting count of 0 (tests).
void ResetCursorCount();
} // namespace PAL
