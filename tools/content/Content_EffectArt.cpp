// Screen effects and small play-field sprites: red glow, film grid and grain,
// spotlight, fade, reticule, cursor, compass, bullet, shadow and trigger marks;
// also the two particle textures.
#include <cmath>

#include "tools/content/Content_EffectArt.h"
#include "tools/content/Content_Random.h"
#include "tools/content/Content_Sheet.h"

namespace Content
{
namespace
{
const float Pi = 3.14159265358979f;

Sheet RedGlow()
{
    Sheet s("REDGLOW", 1, 1, 1, 1024, 768);
    s.image.Shade(
        [](float x, float y)
        {
            // Both axes run from -1 to 1, so the glow follows the shape of the screen rather than
            // a circle.
            float nx = (x - 512) / 512, ny = (y - 384) / 384;
            float r = std::sqrt(nx * nx * 0.9f + ny * ny);
            float veins = FractalNoise(x / 90, y / 90, 4, 11);
            // Clear in the middle and denser outward: r is 0 at the centre, about 0.95 halfway up
            // the left and right sides and 1.38 in the corners. Noise of 0.5 leaves the edge in
            // place; other values push it in or out.
            float a = SmoothStep(0.45f, 1.25f, r + (veins - 0.5f) * 0.35f);
            Colour c = Mix(Rgb(120, 0, 0), Rgb(200, 10, 10), veins);
            return WithAlpha(c, Clamp01(a * 0.95f));
        });
    return s;
}

Sheet FilmGrid()
{
    Sheet s("FILMGRID", 1, 1, 1, 1024, 768);
    Canvas& c = s.image;
    // A faint projection grid.
    for (int x = 0; x < 1024; x += 128)
        c.FillRect(x, 0, 1, 768, Rgb(255, 255, 255, 0.35f));
    for (int y = 0; y < 768; y += 128)
        c.FillRect(0, y, 1024, 1, Rgb(255, 255, 255, 0.35f));
    // One generator with a fixed seed feeds the scratches, specks and hairs in turn, so an extra
    // draw in an early loop changes everything drawn after it.
    Random rnd(0xF11A);
    // Long vertical scratches, slightly wandering.
    for (int i = 0; i < 9; ++i)
    {
        float x = rnd.Range(40, 984);
        // Scratches may start above the image or end below it: y0 = 300 with a length of 800 ends
        // at 1100, past the bottom at 768.
        float y0 = rnd.Range(-100, 300), y1 = y0 + rnd.Range(250, 800);
        float drift = rnd.Range(-6, 6);
        bool dark = rnd.Unit() < 0.4f;
        Colour col = dark ? Rgb(0, 0, 0, 0.9f) : Rgb(255, 255, 255, 0.9f);
        float t = rnd.Range(0.8f, 1.6f);
        c.Line(x, y0, x + drift, y1, t, col);
    }
    // Dust and specks.
    for (int i = 0; i < 140; ++i)
    {
        float x = rnd.Range(0, 1024), y = rnd.Range(0, 768);
        float r = rnd.Range(0.6f, 2.4f);
        c.Circle(x, y, r, rnd.Unit() < 0.5f ? Rgb(0, 0, 0, 0.9f) : Rgb(255, 255, 255, 0.8f));
    }
    // A few hairs: short wavy curves.
    for (int i = 0; i < 5; ++i)
    {
        // A hair is 40 steps of 2 pixels, so it strays at most 80 from its start. These margins
        // keep it inside the image: y from 80 to 688 can reach 0 to 768.
        float x = rnd.Range(100, 924), y = rnd.Range(80, 688);
        float a = rnd.Range(0, 2 * Pi);
        for (int k = 0; k < 40; ++k)
        {
            float nx = x + std::cos(a) * 2.0f, ny = y + std::sin(a) * 2.0f;
            c.Line(x, y, nx, ny, 1.0f, Rgb(0, 0, 0, 0.9f));
            x = nx;
            y = ny;
            // The heading turns by at most 0.35 radians (about 20 degrees) a step, which bends the
            // hair without sharp corners.
            a += rnd.Range(-0.35f, 0.35f);
        }
    }
    // Darker edges of the frame.
    c.Shade(
        [](float x, float y)
        {
            // Distance to the nearest side: opaque black at the border, fading to nothing 24
            // pixels in. It is shaded last, so it also covers the marks near the border.
            float e = std::min(std::min(x, 1024 - x), std::min(y, 768 - y));
            return Rgb(0, 0, 0, 1.0f - SmoothStep(0, 24, e));
        });
    return s;
}

Sheet FilmGrain()
{
    Sheet s("FILMGRAIN", 2, 2, 4, 664, 500);
    for (int k = 0; k < 4; ++k)
    {
        Canvas f(332, 250);
        // A separate seed per frame gives each its own grain; a shared one would repeat the same
        // picture four times.
        Random rnd(0x6A41 + k);
        for (int y = 0; y < 250; ++y)
            for (int x = 0; x < 332; ++x)
            {
                // The mean of three draws gathers around the middle, so mid greys outnumber
                // extremes. The next line stretches the contrast about 0.5: 0.6 becomes 0.72, and
                // 0.75 would reach 1.05 and is clamped.
                float v = (rnd.Unit() + rnd.Unit() + rnd.Unit()) / 3.0f;
                float g = Clamp01((v - 0.5f) * 2.2f + 0.5f);
                f.At(x, y) = {g, g, g, 1.0f};
            }
        // Flecks that pop for one frame.
        for (int i = 0; i < 18; ++i)
            f.Circle(rnd.Range(0, 332), rnd.Range(0, 250), rnd.Range(0.5f, 1.6f),
                     rnd.Unit() < 0.5f ? Rgb(0, 0, 0) : Rgb(255, 255, 255));
        s.PutFrame(k, f);
    }
    return s;
}

Sheet Reticule()
{
    Sheet s("RETICULE", 2, 2, 3, 64, 64);
    for (int k = 0; k < 3; ++k)
    {
        Canvas f(32, 32);
        // The ring grows with the frame (8.5, 9.7, 10.9) while the ticks below still end at 13.5,
        // so they shrink from 3 pixels to 1.8 and 0.6. A larger step would turn them inside out.
        float r = 8.5f + k * 1.2f;
        Colour glow = Rgb(255, 60, 40, 0.55f);
        Colour ink = Rgb(255, 228, 214);
        f.Ring(16, 16, r, 3.2f, Rgb(0, 0, 0, 0.6f));
        f.Ring(16, 16, r, 1.3f, ink);
        for (int q = 0; q < 4; ++q)
        {
            float a = q * Pi / 2;
            float c = std::cos(a), sn = std::sin(a);
            // The wide dark stroke goes down before the thin light one, leaving a dark rim around
            // each tick; the rings above do the same.
            f.Line(16 + c * (r + 2), 16 + sn * (r + 2), 16 + c * 13.5f, 16 + sn * 13.5f, 2.8f,
                   Rgb(0, 0, 0, 0.6f));
            f.Line(16 + c * (r + 2), 16 + sn * (r + 2), 16 + c * 13.5f, 16 + sn * 13.5f, 1.2f, ink);
        }
        f.Circle(16, 16, 2.2f, glow);
        f.Circle(16, 16, 1.1f, ink);
        s.PutFrame(k, f);
    }
    return s;
}

Sheet Item()
{
    Sheet s("ITEM", 1, 1, 1, 64, 64);
    Canvas& c = s.image;
    c.Line(32, 8, 56, 32, 2, Rgb(220, 210, 120));
    c.Line(56, 32, 32, 56, 2, Rgb(220, 210, 120));
    c.Line(32, 56, 8, 32, 2, Rgb(220, 210, 120));
    c.Line(8, 32, 32, 8, 2, Rgb(220, 210, 120));
    c.Circle(32, 32, 5, Rgb(240, 230, 160));
    return s;
}

Sheet Trigger()
{
    Sheet s("TRIGGER", 1, 1, 1, 128, 128);
    Canvas& c = s.image;
    c.Ring(64, 64, 44, 3, Rgb(170, 40, 40));
    c.Ring(64, 64, 28, 2, Rgb(170, 40, 40, 0.7f));
    c.Line(64, 14, 64, 114, 2, Rgb(170, 40, 40, 0.6f));
    c.Line(14, 64, 114, 64, 2, Rgb(170, 40, 40, 0.6f));
    return s;
}

Sheet Bullet()
{
    Sheet s("BULLET", 1, 1, 1, 8, 8);
    s.image.Shade(
        [](float x, float y)
        {
            float r = std::hypot(x - 4, y - 4);
            Colour c = Mix(Rgb(255, 255, 240), Rgb(255, 190, 90), SmoothStep(0.5f, 3.0f, r));
            // Alpha reaches zero at radius 4, half the image width, so the round shape is not cut
            // off by the square.
            return WithAlpha(c, 1.0f - SmoothStep(1.8f, 4.0f, r));
        });
    return s;
}

Sheet Shadow()
{
    Sheet s("SHADOW", 1, 1, 1, 32, 32);
    s.image.Shade(
        [](float x, float y)
        {
            float r = std::hypot(x - 16, y - 16);
            // Full strength of 0.85 holds out to radius 5, and the fade ends at 15.5, just inside
            // the half width of 16.
            return Rgb(0, 0, 0, 0.85f * (1.0f - SmoothStep(5, 15.5f, r)));
        });
    return s;
}

// Builds a mask of darkness rather than light: black whose alpha is one minus the light at that
// point. Beam and halo both end within 600 pixels of the centre, less than the half width of 650,
// so the borders are solid black.
Sheet Spotlight()
{
    Sheet s("SPOTLIGHT", 1, 1, 1, 1300, 1300);
    s.image.Shade(
        [](float x, float y)
        {
            float dx = x - 650, dy = y - 650;
            float d = std::hypot(dx, dy);
            // The absolute value folds the lower half onto the upper, so one angle test serves
            // both sides of the beam.
            float angle = std::fabs(std::atan2(dy, dx)) * 180.0f / Pi;
            // The beam: a soft-edged cone toward +x that dies out with distance.
            float width = 24.0f + 4.0f * SmoothStep(0, 500, d);
            // Beyond 500 pixels the width is 28, so the beam is full up to 21 degrees off the axis
            // and gone at 33.
            float cone = 1.0f - SmoothStep(width - 7, width + 5, angle);
            cone *= 1.0f - SmoothStep(260, 600, d);
            // Dims the beam to 0.6 close to its source, rising to full strength 40 pixels out.
            cone *= SmoothStep(6, 40, d) * 0.4f + 0.6f;
            // Dust hanging in the beam.
            float dust = FractalNoise(x / 40, y / 40, 3, 0x5B07);
            cone *= 0.85f + 0.3f * dust;
            // A small pool of light around the bearer, so the player is never lost.
            float halo = 1.0f - SmoothStep(18, 70, d);
            // Taking the larger value keeps halo and beam from adding up. Within 18 pixels the
            // light is at least 0.85 in every direction, so the darkness there is at most 0.15.
            float light = Clamp01(std::max(cone, halo * 0.85f));
            return Rgb(0, 0, 0, 1.0f - light);
        });
    return s;
}

Sheet Fade()
{
    Sheet s("FADE", 1, 1, 1, 1300, 1300);
    s.image.Fill(Rgb(0, 0, 0));
    return s;
}

Sheet Ceiling()
{
    Sheet s("CEILING", 1, 1, 1, 256, 256);
    // Dark slabs over the corners, which are solid in every room layout.
    s.image.Shade(
        [](float x, float y)
        {
            float lx = x - 128, ly = 128 - y;
            float ax = std::fabs(lx), ay = std::fabs(ly);
            // Positive only where both offsets exceed 64, which leaves four 64 x 64 corner
            // squares. At (200, 30) the offsets are 72 and 98, so inside is 8; at (128, 10) it is
            // -64.
            float inside = std::min(ax - 64, ay - 64);
            if (inside < -0.5f)
                return Colour{};
            float n = FractalNoise(x / 12, y / 12, 3, 0xCE11, 0);
            // The paler rim covers the first 5 pixels from the sides facing the middle. The sides
            // on the image border get none, because inside measures from the inner edges.
            float edge = 1.0f - SmoothStep(0, 5, inside);
            // Near black: the slabs hide the light that falls on the walls below.
            Colour base = Mix(Rgb(22, 22, 24), Rgb(34, 32, 32), n);
            base = Mix(base, Rgb(110, 108, 104), edge * 0.5f);
            return WithAlpha(base, Clamp01(inside + 0.5f));
        });
    return s;
}

Sheet Compass()
{
    Sheet s("COMPASS", 1, 1, 1, 64, 64);
    Canvas& c = s.image;
    // Returns a signed distance, the smaller of shaft and head, so the two merge into one shape;
    // grow widens it by that many pixels for the outline.
    auto arrow = [](float px, float py, float grow)
    {
        // Shaft and head of an arrow along +x, centred on the image.
        float shaft = BoxDistance(px, py, 24, 32, 16, 3.5f);
        float hx = px - 58, hy = std::fabs(py - 32);
        // Triangle: tip at x 58, back edge at x 38, half height 13.
        float head = std::max(-(hx + 20), hy - (-hx) * 13.0f / 20.0f);
        // Limits the outline ahead of the tip: with grow at 2 the sloping sides alone would let it
        // run about 3 pixels past x 58, and this stops it at 2.
        head = std::max(head, hx);
        return std::min(shaft, head) - grow;
    };
    c.FillShape([&](float px, float py) { return arrow(px, py, 2.0f); }, Rgb(0, 0, 0, 0.8f));
    c.FillShape([&](float px, float py) { return arrow(px, py, 0.0f); }, Rgb(214, 204, 180));
    // The maximum of two distances is their overlap, so just the part of the arrow right of x 44
    // turns red. The shaft ends at x 40, so the red stays within the head.
    c.FillShape([&](float px, float py) { return std::max(arrow(px, py, 0.0f), 44.0f - px); },
                Rgb(196, 30, 26));
    c.Circle(12, 32, 5, Rgb(0, 0, 0, 0.8f));
    c.Circle(12, 32, 3.5f, Rgb(214, 204, 180));
    return s;
}

Sheet Cursor()
{
    Sheet s("CURSOR", 1, 1, 1, 32, 32);
    Canvas& c = s.image;
    // The factor 0.7071 (one over root two) turns the sum of offsets into the true distance from
    // the slanted sides, so the stroke widths below are in pixels.
    auto diamond = [](float px, float py, float r)
    { return (std::fabs(px - 16) + std::fabs(py - 16) - r) * 0.7071f; };
    // The absolute value makes a band on both sides of the outline, here 4.4 pixels wide; the
    // light one drawn over it is 1.8 wide.
    c.FillShape([&](float px, float py) { return std::fabs(diamond(px, py, 10)) - 2.2f; },
                Rgb(0, 0, 0, 0.7f));
    c.FillShape([&](float px, float py) { return std::fabs(diamond(px, py, 10)) - 0.9f; },
                Rgb(230, 220, 205));
    c.Circle(16, 16, 2.6f, Rgb(0, 0, 0, 0.7f));
    c.Circle(16, 16, 1.6f, Rgb(210, 40, 30));
    return s;
}
} // namespace

// The random generators are local to the functions called here, so adding or moving an entry does
// not disturb the draws of another. The order of the calls is the order of the returned sheets.
std::vector<Sheet> MakeEffectSheets()
{
    std::vector<Sheet> out;
    out.push_back(RedGlow());
    out.push_back(FilmGrid());
    out.push_back(FilmGrain());
    out.push_back(Reticule());
    out.push_back(Item());
    out.push_back(Trigger());
    out.push_back(Bullet());
    out.push_back(Shadow());
    out.push_back(Spotlight());
    out.push_back(Fade());
    out.push_back(Ceiling());
    out.push_back(Compass());
    out.push_back(Cursor());
    return out;
}

Canvas MakeSmokeTexture()
{
    Canvas c(64, 64);
    c.Shade(
        [](float x, float y)
        {
            float r = std::hypot(x - 32, y - 32) / 31.0f;
            float n = FractalNoise(x / 10, y / 10, 3, 0x5140);
            // Noise above 0.5 pulls the edge of the puff inward and noise below lets it out,
            // giving an uneven outline; at 0.5 it fades out 31 pixels from the centre. Only alpha
            // varies, the colour stays white.
            float a = 1.0f - SmoothStep(0.15f, 1.0f, r + (n - 0.5f) * 0.25f);
            return Rgb(255, 255, 255, Clamp01(a * (0.8f + 0.2f * n)));
        });
    return c;
}

Canvas MakeSparkleTexture()
{
    Canvas c(120, 120);
    c.Shade(
        [](float x, float y)
        {
            float dx = x - 60, dy = y - 60;
            float r = std::hypot(dx, dy);
            float glow = std::exp(-r / 9.0f);
            // Brightness falls evenly to zero at len along the ray and exponentially to its sides:
            // halfway along a 58-pixel ray, on its axis, it is 0.5.
            auto ray = [&](float along, float across, float len, float width)
            {
                along = std::fabs(along);
                if (along > len)
                    return 0.0f;
                return std::exp(-std::fabs(across) / width) * (1.0f - along / len);
            };
            // Swapping the arguments turns the horizontal ray into the vertical one. A length of
            // 58 ends both just inside the half width of 60.
            float main = std::max(ray(dx, dy, 58, 1.6f), ray(dy, dx, 58, 1.6f));
            // Coordinates turned by 45 degrees, so the same ray function draws the shorter,
            // fainter diagonals.
            float d1 = (dx + dy) * 0.7071f, d2 = (dx - dy) * 0.7071f;
            float diag = std::max(ray(d1, d2, 30, 1.1f), ray(d2, d1, 30, 1.1f)) * 0.7f;
            return Rgb(255, 255, 255, Clamp01(std::max(glow, std::max(main, diag))));
        });
    return c;
}
} // namespace Content
