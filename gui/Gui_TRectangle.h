#pragma once

#include "foundation/math/Math_Point2D.h"
#include "gui/Gui_NRectangle.h"

namespace GUI
{
// A rectangle with the texture coordinates (u, v) of its four corners:
// c0 bottom-left, c1 bottom-right, c2 top-right, c3 top-left. A new one
// shows the whole texture.
class TRectangle : public NRectangle
{
public:
    TRectangle() { SetWholeTexture(); }
    TRectangle(float left, float bottom, float width, float height) : NRectangle(left, bottom, width, height)
    {
        SetWholeTexture();
    }
    explicit TRectangle(const NRectangle& rectangle) : NRectangle(rectangle) { SetWholeTexture(); }
    TRectangle(const TRectangle&) = default;
    TRectangle& operator=(const TRectangle&) = default;

    // Indices outside 0..3 are ignored (the getter gives (0, 0)).
    void SetCorner(int index, const Math::Point2D& uv);
    Math::Point2D GetCorner(int index) const;

    // Cuts r to clip and moves the texture coordinates of the cut edges in
    // proportion: u runs along c0-c1 and v along c0-c3, whatever the corners
    // hold. False (out untouched) when the intersection is not valid.
    static bool Clip(TRectangle& out, const TRectangle& r, const NRectangle& clip);

    // File form: the rectangle, then c0.u, c0.v ... c3.u, c3.v (48 bytes).
    void Write(Core::File& file) const;
    void Read(Core::File& file);

private:
    void SetWholeTexture();

    Math::Point2D corners[4];
};
} // namespace GUI
