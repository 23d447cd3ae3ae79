#pragma once
// The window icon and the GUI's arrow cursor.
#include "tools/content/Content_Canvas.h"

namespace Content
{
// The emblem at size x size: an open eye over a grid of rooms, on dark ground.
Canvas MakeIcon(int size);
// 32 x 32 arrow pointing up and left, its tip in the top-left corner.
Canvas MakeArrowCursor();
} // namespace Content
