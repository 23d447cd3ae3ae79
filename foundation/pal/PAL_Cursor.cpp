/*
 * Keeps a show/hide count for the cursor: two hides from 0 give -2, so two shows bring it back.
 */
#include "foundation/pal/PAL_Cursor.h"

#include "foundation/pal/PAL_Backend.h"

namespace PAL
{
namespace
{
int32_t displayCount = 0;
} // namespace

int32_t ShowCursor(bool show)
{
    displayCount += show ? 1 : -1;
    GetBackend().SetCursorVisible(displayCount >= 0);
    return displayCount;
}

void ResetCursorCount()
{
    displayCount = 0;
}
} // namespace PAL
