/*
 * A small software painter on floating-point RGBA pixels. Shapes are given as signed distance
 * functions, negative inside; FillShape turns the distance at each pixel centre into coverage, and
 * Blend composites the colour there. Lines, circles and rings are distance functions with a
 * bounding box, while the blits and Shade go to Blend directly. Colours are not premultiplied by
 * alpha, and ToRgba8 converts the result to bytes at the end.
 */
#include "tools/content/Content_Canvas.h"

#include <algorithm>
#include <cmath>

namespace Content
{
Colour Rgb(int r, int g, int b, float a)
{
    return {r / 255.0f, g / 255.0f, b / 255.0f, a};
}

// Alpha is mixed like the colour. t is not clamped, so values outside 0 to 1 extrapolate beyond x
// or y.
Colour Mix(const Colour& x, const Colour& y, float t)
{
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t, x.a + (y.a - x.a) * t};
}

Colour WithAlpha(Colour c, float a)
{
    c.a = a;
    return c;
}

float Clamp01(float v)
{
    return v < 0 ? 0 : (v > 1 ? 1 : v);
}

// The edges must differ, or the division has a zero divisor; e0 above e1 gives a falling ramp. A
// quarter of the way along, t is 0.25 and the result 0.15625.
float SmoothStep(float e0, float e1, float x)
{
    float t = Clamp01((x - e0) / (e1 - e0));
    return t * t * (3 - 2 * t);
}

// Outside, the distance to the nearest edge or corner; inside, minus the distance to the nearest
// edge. For a box at the origin with half sizes 10 and 5, the point (13, 9) gives dx 3, dy 4 and
// so 5, and the centre gives -5.
float BoxDistance(float px, float py, float cx, float cy, float halfW, float halfH)
{
    float dx = std::fabs(px - cx) - halfW;
    float dy = std::fabs(py - cy) - halfH;
    float ox = std::max(dx, 0.0f);
    float oy = std::max(dy, 0.0f);
    return std::sqrt(ox * ox + oy * oy) + std::min(std::max(dx, dy), 0.0f);
}

float SegmentDistance(float px, float py, float ax, float ay, float bx, float by)
{
    float vx = bx - ax, vy = by - ay;
    float wx = px - ax, wy = py - ay;
    float len2 = vx * vx + vy * vy;
    // Clamping keeps the nearest point between the ends. A segment of zero length has no
    // direction, so t stays 0 and the distance is to its start point.
    float t = len2 > 0 ? Clamp01((wx * vx + wy * vy) / len2) : 0.0f;
    float dx = wx - vx * t, dy = wy - vy * t;
    return std::sqrt(dx * dx + dy * dy);
}

// The cast comes before the multiplication, so the product is computed in size_t and not in int.
Canvas::Canvas(int w, int h) : width(w), height(h), pixels(static_cast<size_t>(w) * h) {}

void Canvas::Fill(const Colour& c)
{
    std::fill(pixels.begin(), pixels.end(), c);
}

// Source-over compositing. Pixels off the canvas are ignored, which lets the blits pass positions
// unclipped. Alpha 0.5 over alpha 0.5 gives outA 0.75, and the new colour weighs 0.5 / 0.75, two
// thirds, against one third for the old.
void Canvas::Blend(int x, int y, const Colour& c, float coverage)
{
    if (x < 0 || y < 0 || x >= width || y >= height)
        return;
    float sa = Clamp01(c.a * coverage);
    if (sa <= 0)
        return;
    Colour& d = At(x, y);
    float outA = sa + d.a * (1 - sa);
    if (outA <= 0)
    {
        d = {};
        return;
    }
    d.r = (c.r * sa + d.r * d.a * (1 - sa)) / outA;
    d.g = (c.g * sa + d.g * d.a * (1 - sa)) / outA;
    d.b = (c.b * sa + d.b * d.a * (1 - sa)) / outA;
    d.a = outA;
}

// The box is half-open, x1 and y1 excluded, and must enclose the shape with its soft edge, or the
// edge is cut off.
void Canvas::FillShape(const Distance& d, const Colour& c, int x0, int y0, int x1, int y1)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width);
    y1 = std::min(y1, height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
        {
            // A ramp one pixel wide: distance -0.5 gives full coverage, 0 gives half and 0.5 gives
            // none.
            float cov = Clamp01(0.5f - d(x + 0.5f, y + 0.5f));
            if (cov > 0)
                Blend(x, y, c, cov);
        }
}

// The function receives pixel centres, and the alpha it returns decides how much of the old pixel
// remains.
void Canvas::Shade(const std::function<Colour(float, float)>& shade, int x0, int y0, int x1, int y1)
{
    x0 = std::max(x0, 0);
    y0 = std::max(y0, 0);
    x1 = std::min(x1, width);
    y1 = std::min(y1, height);
    for (int y = y0; y < y1; ++y)
        for (int x = x0; x < x1; ++x)
            Blend(x, y, shade(x + 0.5f, y + 0.5f), 1.0f);
}

void Canvas::FillRect(int x, int y, int w, int h, const Colour& c)
{
    for (int j = std::max(y, 0); j < std::min(y + h, height); ++j)
        for (int i = std::max(x, 0); i < std::min(x + w, width); ++i)
            Blend(i, j, c, 1.0f);
}

void Canvas::Line(float x0, float y0, float x1, float y1, float thickness, const Colour& c)
{
    // Distance to the segment less r rounds the ends of the line. The box is widened by r and 2
    // more pixels to leave room for the soft edge.
    float r = thickness * 0.5f;
    int bx0 = static_cast<int>(std::floor(std::min(x0, x1) - r - 2));
    int by0 = static_cast<int>(std::floor(std::min(y0, y1) - r - 2));
    int bx1 = static_cast<int>(std::ceil(std::max(x0, x1) + r + 2));
    int by1 = static_cast<int>(std::ceil(std::max(y0, y1) + r + 2));
    FillShape([=](float px, float py) { return SegmentDistance(px, py, x0, y0, x1, y1) - r; }, c, bx0, by0,
              bx1, by1);
}

void Canvas::Circle(float cx, float cy, float radius, const Colour& c)
{
    int m = static_cast<int>(std::ceil(radius + 2));
    // The casts drop the centre's fraction and the upper bound is exclusive, hence the extra 1.
    FillShape([=](float px, float py) { return std::hypot(px - cx, py - cy) - radius; }, c,
              static_cast<int>(cx) - m, static_cast<int>(cy) - m, static_cast<int>(cx) + m + 1,
              static_cast<int>(cy) + m + 1);
}

// The band straddles the radius: radius 10 with thickness 4 covers distances from 8 to 12.
void Canvas::Ring(float cx, float cy, float radius, float thickness, const Colour& c)
{
    int m = static_cast<int>(std::ceil(radius + thickness + 2));
    FillShape([=](float px, float py)
              { return std::fabs(std::hypot(px - cx, py - cy) - radius) - thickness * 0.5f; },
              c, static_cast<int>(cx) - m, static_cast<int>(cy) - m, static_cast<int>(cx) + m + 1,
              static_cast<int>(cy) + m + 1);
}

void Canvas::Blit(const Canvas& src, int dx, int dy, float opacity)
{
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
            Blend(dx + x, dy + y, src.At(x, y), opacity);
}

// The tint scales colour only; its alpha is not used, and opacity does the fading.
void Canvas::BlitTinted(const Canvas& src, int dx, int dy, const Colour& tint, float opacity)
{
    for (int y = 0; y < src.height; ++y)
        for (int x = 0; x < src.width; ++x)
        {
            Colour c = src.At(x, y);
            c.r *= tint.r;
            c.g *= tint.g;
            c.b *= tint.b;
            Blend(dx + x, dy + y, c, opacity);
        }
}

// Each source pixel becomes a square of factor by factor: with factor 3, columns 0 to 2 all read
// sx. A factor of 0 draws nothing, as the loops never reach the division.
void Canvas::BlitScaled(const Canvas& src, int sx, int sy, int sw, int sh, int dx, int dy, int factor)
{
    for (int y = 0; y < sh * factor; ++y)
        for (int x = 0; x < sw * factor; ++x)
        {
            int px = sx + x / factor, py = sy + y / factor;
            if (px < 0 || py < 0 || px >= src.width || py >= src.height)
                continue;
            Blend(dx + x, dy + y, src.At(px, py), 1.0f);
        }
}

// Copies pixels without blending. Parts of the rectangle beyond this canvas keep the new canvas's
// initial pixels.
Canvas Canvas::Crop(int x, int y, int w, int h) const
{
    Canvas out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (x + i >= 0 && y + j >= 0 && x + i < width && y + j < height)
                out.At(i, j) = At(x + i, y + j);
    return out;
}

std::vector<uint8_t> Canvas::ToRgba8() const
{
    std::vector<uint8_t> out(pixels.size() * 4);
    // Clamps first, then rounds to nearest: 0.5 becomes 127.5 and so 128.
    auto q = [](float v) { return static_cast<uint8_t>(std::lround(Clamp01(v) * 255.0f)); };
    for (size_t i = 0; i < pixels.size(); ++i)
    {
        const Colour& c = pixels[i];
        uint8_t a = q(c.a);
        // Fully transparent pixels carry no colour: keep them canonical.
        out[i * 4 + 0] = a ? q(c.r) : 0;
        out[i * 4 + 1] = a ? q(c.g) : 0;
        out[i * 4 + 2] = a ? q(c.b) : 0;
        out[i * 4 + 3] = a;
    }
    return out;
}
} // namespace Content
