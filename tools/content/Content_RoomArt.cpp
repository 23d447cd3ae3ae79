// The room sheet: nine 256 x 256 frames whose walls follow the room's collision
// lines. Walkable space is concrete floor; what lies outside the walls is solid.
#include <cmath>
#include <vector>

#include "tools/content/Content_Random.h"
#include "tools/content/Content_Sheet.h"

namespace Content
{
namespace
{
struct Rect
{
    float x0, y0, x1, y1; // room units, y up
};

// Distance to the walkable region (negative inside), room units.
float Walkable(const std::vector<Rect>& open, float x, float y)
{
    float d = 1e9f;
    for (const Rect& r : open)
        d = std::min(d, BoxDistance(x, y, (r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f, (r.x1 - r.x0) * 0.5f,
                                    (r.y1 - r.y0) * 0.5f));
    return d;
}

Colour Floor(float x, float y, uint32_t seed)
{
    // 32-unit tiles, aligned so neighbouring rooms continue each other.
    float tx = x + 128, ty = y + 128;
    int ix = static_cast<int>(std::floor(tx / 32)), iy = static_cast<int>(std::floor(ty / 32));
    float fx = tx - ix * 32, fy = ty - iy * 32;
    float tone = 0.86f + 0.14f * LatticeHash(ix & 7, iy & 7, 0xF1);
    float grout = std::min(std::min(fx, 32 - fx), std::min(fy, 32 - fy));
    float groutMix = 1.0f - SmoothStep(0.4f, 1.6f, grout);
    float grime = FractalNoise(tx / 24, ty / 24, 4, seed, 10);
    Colour c = Mix(Rgb(150, 152, 146), Rgb(112, 114, 110), grime);
    c = Mix(c, Rgb(70, 70, 68), groutMix * 0.8f);
    c.r *= tone;
    c.g *= tone;
    c.b *= tone;
    return c;
}

Colour Solid(float x, float y)
{
    float tx = x + 128, ty = y + 128;
    float n = FractalNoise(tx / 16, ty / 16, 3, 0x50D, 16);
    // Diagonal hatching reads as "not a place to walk".
    float hatch = std::fabs(std::fmod(tx + ty + 1024.0f, 12.0f) - 6.0f);
    float line = 1.0f - SmoothStep(0.5f, 1.5f, hatch);
    Colour c = Mix(Rgb(48, 46, 46), Rgb(66, 62, 60), n);
    return Mix(c, Rgb(30, 28, 28), line * 0.6f);
}

// A room frame of the given walkable layout; damage adds cracks, rubble and stains.
Canvas RoomFrame(const std::vector<Rect>& open, bool hasWalls, bool damaged, uint32_t seed)
{
    Canvas f(256, 256);
    f.Shade(
        [&](float px, float py)
        {
            float x = px - 128, y = 128 - py;
            float d = hasWalls ? Walkable(open, x, y) : -100.0f;
            if (damaged)
                d += (FractalNoise(px / 9, py / 9, 3, seed + 5) - 0.5f) * 5.0f;
            if (d < 0)
            {
                Colour c = Floor(x, y, 0xF100);
                // Dark where the floor meets the wall.
                float ao = 1.0f - 0.55f * (1.0f - SmoothStep(0, 14, -d));
                return Colour{c.r * ao, c.g * ao, c.b * ao, 1.0f};
            }
            if (d < 1.5f)
                return Rgb(24, 22, 22);
            if (d < 6.0f)
            {
                // The wall's top face, lit.
                float t = (d - 1.5f) / 4.5f;
                return Mix(Rgb(196, 190, 178), Rgb(150, 144, 136), t);
            }
            if (d < 7.5f)
                return Rgb(34, 32, 32);
            return Solid(x, y);
        });
    if (!damaged && hasWalls)
        return f;
    Random rnd(seed);
    // Cracks: random walks across the floor.
    int cracks = damaged ? 7 : 10;
    for (int i = 0; i < cracks; ++i)
    {
        float x = rnd.Range(30, 226), y = rnd.Range(30, 226), a = rnd.Range(0, 6.283f);
        for (int k = 0; k < 22; ++k)
        {
            float nx = x + std::cos(a) * 3, ny = y + std::sin(a) * 3;
            f.Line(x, y, nx, ny, 1.1f, Rgb(20, 18, 18, 0.8f));
            x = nx;
            y = ny;
            a += rnd.Range(-0.6f, 0.6f);
            if (rnd.Unit() < 0.08f)
                a += rnd.Range(-1.2f, 1.2f);
        }
    }
    // Rubble.
    for (int i = 0; i < 40; ++i)
    {
        float x = rnd.Range(10, 246), y = rnd.Range(10, 246), r = rnd.Range(0.8f, 2.6f);
        f.Circle(x + 0.8f, y + 0.8f, r, Rgb(10, 10, 10, 0.6f));
        f.Circle(x, y, r, Rgb(120, 116, 110));
    }
    // A dried stain.
    float sx = rnd.Range(90, 166), sy = rnd.Range(90, 166);
    for (int i = 0; i < 12; ++i)
        f.Circle(sx + rnd.Range(-16, 16), sy + rnd.Range(-16, 16), rnd.Range(2, 9), Rgb(80, 8, 8, 0.45f));
    return f;
}

// The cage dropped over a room: a barred wall around the box, the rest clear.
Canvas Cage()
{
    Canvas f(256, 256);
    const float x0 = -61, x1 = 58, y0 = -63, y1 = 61;
    auto box = [=](float px, float py)
    {
        float x = px - 128, y = 128 - py;
        return std::fabs(BoxDistance(x, y, (x0 + x1) / 2, (y0 + y1) / 2, (x1 - x0) / 2, (y1 - y0) / 2));
    };
    f.FillShape([&](float px, float py) { return box(px, py) - 9; }, Rgb(0, 0, 0, 0.35f));
    f.FillShape([&](float px, float py) { return box(px, py) - 4.5f; }, Rgb(24, 20, 20));
    f.FillShape([&](float px, float py) { return box(px, py) - 3; }, Rgb(150, 60, 44));
    f.FillShape([&](float px, float py) { return box(px, py) - 1; }, Rgb(214, 120, 90));
    // Rivets along the bars.
    for (float t = 0; t <= 1.0f; t += 1.0f / 8)
    {
        float xs[] = {x0 + (x1 - x0) * t, x0, x1};
        f.Circle(128 + xs[0], 128 - y1, 1.6f, Rgb(250, 210, 170));
        f.Circle(128 + xs[0], 128 - y0, 1.6f, Rgb(250, 210, 170));
        f.Circle(128 + x0, 128 - (y0 + (y1 - y0) * t), 1.6f, Rgb(250, 210, 170));
        f.Circle(128 + x1, 128 - (y0 + (y1 - y0) * t), 1.6f, Rgb(250, 210, 170));
    }
    return f;
}
} // namespace

std::vector<Sheet> MakeRoomSheets()
{
    // Walkable space of each layout, from the room's wall lines.
    const std::vector<Rect> cross = {{-62, -62, 62, 62}, {-21, -128, 21, 128}, {-128, -21, 128, 21}};
    const std::vector<Rect> eastWest = {{-62, -62, 61, 61}, {-128, -17, 128, 22}};
    const std::vector<Rect> northSouth = {{-63, -63, 61, 62}, {-23, -128, 23, 128}};
    Sheet s("ROOM", 3, 3, 9, 768, 768);
    s.PutFrame(0, RoomFrame(cross, true, false, 0x100));
    s.PutFrame(1, RoomFrame(eastWest, true, false, 0x101));
    s.PutFrame(2, RoomFrame(northSouth, true, false, 0x102));
    s.PutFrame(3, Cage());
    s.PutFrame(4, RoomFrame({}, false, false, 0x104));
    s.PutFrame(5, RoomFrame(cross, true, false, 0x100));
    s.PutFrame(6, RoomFrame(eastWest, true, true, 0x106));
    s.PutFrame(7, RoomFrame(northSouth, true, true, 0x107));
    s.PutFrame(8, Cage());
    return {s};
}
} // namespace Content
