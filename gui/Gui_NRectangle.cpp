/*
 * Computes the overlap of two rectangles and moves a rectangle to scripts and files. Write and
 * Read must keep the same field order, as the stream holds four bare floats without names.
 */
#include "gui/Gui_NRectangle.h"

#include <algorithm>

#include "foundation/core/Core_File.h"
#include "foundation/core/Core_ScriptObject.h"

namespace GUI
{
void NRectangle::PushToLua(lua_State* state)
{
    Core::PushRecordToScript(state, this, "NRectangle");
}

bool NRectangle::Intersect(NRectangle& out, const NRectangle& a, const NRectangle& b)
{
    // Read everything first: out may be a or b.
    const float outLeft = std::max(a.left, b.left);
    const float outBottom = std::max(a.bottom, b.bottom);
    const float outRight = std::min(a.GetRight(), b.GetRight());
    const float outTop = std::min(a.GetTop(), b.GetTop());
    out.left = outLeft;
    out.bottom = outBottom;
    // Disjoint inputs give a negative size: spans 0 to 10 and 15 to 25 yield left 15, right 10 and
    // width -5, which IsValid rejects.
    out.width = outRight - outLeft;
    out.height = outTop - outBottom;
    return out.IsValid();
}

void NRectangle::Write(Core::File& file) const
{
    file.WriteFloat(left);
    file.WriteFloat(bottom);
    file.WriteFloat(width);
    file.WriteFloat(height);
}

void NRectangle::Read(Core::File& file)
{
    left = file.ReadFloat();
    bottom = file.ReadFloat();
    width = file.ReadFloat();
    height = file.ReadFloat();
}
} // namespace GUI
