/*
 * Adds texture corners to a rectangle and keeps them matched to its area when it is cut. Clip
 * intersects the plain rectangles first and then moves the corners by the share removed from each
 * side, while Write and Read store the base rectangle followed by the corners in the same order.
 */
#include "gui/Gui_TRectangle.h"

#include "foundation/core/Core_File.h"

namespace GUI
{
void TRectangle::SetWholeTexture()
{
    corners[0] = Math::Point2D(0.0f, 0.0f);
    corners[1] = Math::Point2D(1.0f, 0.0f);
    corners[2] = Math::Point2D(1.0f, 1.0f);
    corners[3] = Math::Point2D(0.0f, 1.0f);
}

void TRectangle::SetCorner(int index, const Math::Point2D& uv)
{
    if (index >= 0 && index < 4)
        corners[index] = uv;
}

Math::Point2D TRectangle::GetCorner(int index) const
{
    return index >= 0 && index < 4 ? corners[index] : Math::Point2D();
}

bool TRectangle::Clip(TRectangle& out, const TRectangle& r, const NRectangle& clip)
{
    NRectangle i;
    if (!NRectangle::Intersect(i, r, clip))
        return false;
    // The spans are signed, so a mirrored texture, with u falling from left to right, is cut
    // correctly too.
    const float du = r.corners[1].x - r.corners[0].x;
    const float dv = r.corners[3].y - r.corners[0].y;
    // A valid intersection is at least one pixel wide and high, so r is too.
    const float cutLeft = (i.GetLeft() - r.GetLeft()) / r.GetWidth();
    // Each cut is the share of r removed on that side. If r is 100 wide and the clip starts 25
    // inside its left edge, cutLeft is 0.25, and u from 0 to 1 then starts at 0.25.
    const float cutBottom = (i.GetBottom() - r.GetBottom()) / r.GetHeight();
    const float cutRight = (r.GetRight() - i.GetRight()) / r.GetWidth();
    const float cutTop = (r.GetTop() - i.GetTop()) / r.GetHeight();

    // The result is built apart from out, so out may be the same object as r without spoiling the
    // corners still to be read.
    TRectangle result(i);
    result.corners[0] = Math::Point2D(r.corners[0].x + cutLeft * du, r.corners[0].y + cutBottom * dv);
    result.corners[1] = Math::Point2D(r.corners[1].x - cutRight * du, r.corners[1].y + cutBottom * dv);
    result.corners[2] = Math::Point2D(r.corners[2].x - cutRight * du, r.corners[2].y - cutTop * dv);
    result.corners[3] = Math::Point2D(r.corners[3].x + cutLeft * du, r.corners[3].y - cutTop * dv);
    out = result;
    return true;
}

void TRectangle::Write(Core::File& file) const
{
    NRectangle::Write(file);
    for (const Math::Point2D& corner : corners)
    {
        file.WriteFloat(corner.x);
        file.WriteFloat(corner.y);
    }
}

void TRectangle::Read(Core::File& file)
{
    // The base rectangle comes first, as in Write; the two orders must change together.
    NRectangle::Read(file);
    for (Math::Point2D& corner : corners)
    {
        corner.x = file.ReadFloat();
        corner.y = file.ReadFloat();
    }
}
} // namespace GUI
