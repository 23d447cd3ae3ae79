/*
 * Draws the icon and the cursor from distance functions, where values below zero lie inside the
 * shape. Subtracting a number grows a shape, and taking the absolute value first leaves only a
 * band along its edge.
 */
#include "tools/content/Content_IconArt.h"

#include <cmath>

namespace Content
{
Canvas MakeIcon(int size)
{
    Canvas c(size, size);
    // Measures are given for a 48-pixel icon, so k is 2 at size 96.
    float k = size / 48.0f;
    auto ground = [=](float px, float py)
    { return BoxDistance(px, py, 24 * k, 24 * k, 20 * k, 20 * k) - 3 * k; };
    c.FillShape(ground, Rgb(22, 22, 26));
    for (int i = 1; i < 3; ++i)
    {
        float o = (8 + i * 32 / 3.0f) * k;
        c.Line(o, 6 * k, o, 42 * k, 1.0f, Rgb(90, 96, 90, 0.8f));
        c.Line(6 * k, o, 42 * k, o, 1.0f, Rgb(90, 96, 90, 0.8f));
    }
    auto lens = [=](float px, float py)
    {
        // Two unit discs, shifted 0.6 up and down, overlap in an almond 0.4 high to each side. The
        // factor of 15 * k turns that back into pixels.
        float dx = (px - 24 * k) / (15 * k), dy = (py - 24 * k) / (15 * k);
        float a = std::hypot(dx, dy - 0.6f) - 1.0f;
        float b = std::hypot(dx, dy + 0.6f) - 1.0f;
        return std::max(a, b) * 15 * k;
    };
    c.FillShape(lens, Rgb(226, 216, 196));
    c.Circle(24 * k, 24 * k, 6.5f * k, Rgb(176, 20, 16));
    c.Circle(24 * k, 24 * k, 2.8f * k, Rgb(0, 0, 0));
    c.FillShape([=](float px, float py) { return std::fabs(lens(px, py)) - 0.8f * k; }, Rgb(0, 0, 0));
    c.FillShape([=](float px, float py) { return std::fabs(ground(px, py)) - 0.7f * k; }, Rgb(140, 30, 24));
    return c;
}

Canvas MakeArrowCursor()
{
    Canvas c(32, 32);
    // Arrow head with its point at (0, 0), and a tail toward the lower right.
    auto head = [](float px, float py)
    {
        // Triangle (0,0), (0,20), (20,0) plus a slanted shaft.
        float tri = std::max(std::max(-px, -py), (px + py - 20) * 0.7071f);
        float shaft = SegmentDistance(px, py, 8, 8, 26, 26) - 3.0f;
        return std::min(tri, shaft);
    };
    // The grown black copy goes first and stays visible as a border.
    c.FillShape([&](float px, float py) { return head(px, py) - 1.2f; }, Rgb(0, 0, 0));
    c.FillShape(head, Rgb(240, 236, 228));
    return c;
}
} // namespace Content
