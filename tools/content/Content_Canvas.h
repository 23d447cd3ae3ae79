#pragma once
// An RGBA image in floats (0..1, straight alpha) with the drawing operations the
// art generators share. Pixel (0, 0) is the top-left corner, as in the PNG file.
#include <cstdint>
#include <functional>
#include <vector>

namespace Content
{
struct Colour
{
    float r = 0, g = 0, b = 0, a = 0;
};

Colour Rgb(int r, int g, int b, float a = 1.0f);
Colour Mix(const Colour& x, const Colour& y, float t);
Colour WithAlpha(Colour c, float a);

// Signed distance to a shape at a point: negative inside, in pixels.
using Distance = std::function<float(float, float)>;

class Canvas
{
public:
    Canvas(int width, int height);

    int Width() const { return width; }
    int Height() const { return height; }
    Colour& At(int x, int y) { return pixels[static_cast<size_t>(y) * width + x]; }
    const Colour& At(int x, int y) const { return pixels[static_cast<size_t>(y) * width + x]; }

    void Fill(const Colour& c);
    // Source-over compositing of c, weighted by coverage (0..1).
    void Blend(int x, int y, const Colour& c, float coverage);
    // Fills a shape given by its signed distance, anti-aliased over one pixel,
    // visiting only the rectangle [x0, x1) x [y0, y1).
    void FillShape(const Distance& d, const Colour& c, int x0, int y0, int x1, int y1);
    void FillShape(const Distance& d, const Colour& c) { FillShape(d, c, 0, 0, width, height); }
    // Calls shade(x, y) for every pixel centre and composites the colour it returns.
    void Shade(const std::function<Colour(float, float)>& shade, int x0, int y0, int x1, int y1);
    void Shade(const std::function<Colour(float, float)>& shade) { Shade(shade, 0, 0, width, height); }

    void FillRect(int x, int y, int w, int h, const Colour& c);
    void Line(float x0, float y0, float x1, float y1, float thickness, const Colour& c);
    void Circle(float cx, float cy, float radius, const Colour& c);
    void Ring(float cx, float cy, float radius, float thickness, const Colour& c);

    // Composites src over this canvas with its top-left corner at (dx, dy).
    void Blit(const Canvas& src, int dx, int dy, float opacity = 1.0f);
    // As Blit, with src's colour multiplied by tint (the engine's modulation colour).
    void BlitTinted(const Canvas& src, int dx, int dy, const Colour& tint, float opacity);
    // Nearest-neighbour enlargement of a rectangle of src by an integer factor.
    void BlitScaled(const Canvas& src, int sx, int sy, int sw, int sh, int dx, int dy, int factor);
    Canvas Crop(int x, int y, int w, int h) const;

    // 8-bit RGBA, rows top to bottom.
    std::vector<uint8_t> ToRgba8() const;

private:
    int width;
    int height;
    std::vector<Colour> pixels;
};

// Signed distance helpers.
float BoxDistance(float px, float py, float cx, float cy, float halfW, float halfH);
float SegmentDistance(float px, float py, float ax, float ay, float bx, float by);
float Clamp01(float v);
float SmoothStep(float e0, float e1, float x);
} // namespace Content
