// Top-down walk cycles in eight facings: the player (a test subject in a pale
// gown, holding a gun in both hands) and the enemy (a hunched, clawed shape with
// burning eyes). Each figure is built from simple parts in its own frame of
// reference (u forward, v to its right) and turned to the facing.
#include <cmath>
#include <vector>

#include "tools/content/Content_Random.h"
#include "tools/content/Content_Sheet.h"

namespace Content
{
namespace
{
const float Pi = 3.14159265358979f;

struct Part
{
    Distance shape; // in the figure's (u, v) frame
    Colour colour;
    bool outlined;
};

float Ellipse(float u, float v, float cu, float cv, float ru, float rv)
{
    float du = (u - cu) / ru, dv = (v - cv) / rv;
    return (std::sqrt(du * du + dv * dv) - 1.0f) * std::min(ru, rv);
}

float Capsule(float u, float v, float au, float av, float bu, float bv, float r)
{
    return SegmentDistance(u, v, au, av, bu, bv) - r;
}

// Renders parts into a 32 x 32 frame facing angleDegrees (0 = +x, counter-clockwise, y up).
Canvas RenderFigure(const std::vector<Part>& parts, float angleDegrees, const Colour& outline)
{
    float a = angleDegrees * Pi / 180.0f;
    // Forward and right in image coordinates (y down).
    float fx = std::cos(a), fy = -std::sin(a);
    float rx = std::sin(a), ry = std::cos(a);
    auto toLocal = [=](float px, float py, float& u, float& v)
    {
        float dx = px - 16, dy = py - 16;
        u = dx * fx + dy * fy;
        v = dx * rx + dy * ry;
    };
    Canvas f(32, 32);
    f.FillShape(
        [&](float px, float py)
        {
            float u, v, d = 1e9f;
            toLocal(px, py, u, v);
            for (const Part& p : parts)
                if (p.outlined)
                    d = std::min(d, p.shape(u, v));
            return d - 1.1f;
        },
        outline);
    for (const Part& p : parts)
        f.FillShape(
            [&](float px, float py)
            {
                float u, v;
                toLocal(px, py, u, v);
                return p.shape(u, v);
            },
            p.colour);
    return f;
}

// step: -1, 0 or 1; which foot is ahead.
std::vector<Part> Player(float step)
{
    const Colour gown = Rgb(206, 216, 226), gownShade = Rgb(160, 172, 186), sleeve = Rgb(178, 190, 204),
                 skin = Rgb(236, 196, 170), hair = Rgb(58, 48, 46), shoe = Rgb(52, 54, 64),
                 gun = Rgb(36, 38, 44), lamp = Rgb(255, 246, 206);
    float stride = 5.0f * step;
    std::vector<Part> p;
    p.push_back({[=](float u, float v) { return Ellipse(u, v, stride - 1, -3.4f, 3.0f, 2.0f); }, shoe, true});
    p.push_back({[=](float u, float v) { return Ellipse(u, v, -stride - 1, 3.4f, 3.0f, 2.0f); }, shoe, true});
    // Arms reach forward to the gun held in both hands.
    p.push_back({[=](float u, float v) { return BoxDistance(u, v, 10.8f, 0, 3.4f, 1.1f); }, gun, true});
    // Upper arms run forward along the body; forearms turn in to the grip.
    for (int side = -1; side <= 1; side += 2)
    {
        float sv = static_cast<float>(side);
        p.push_back({[=](float u, float v)
                     {
                         return std::min(Capsule(u, v, -0.8f, 7.2f * sv, 3.6f, 6.4f * sv, 1.5f),
                                         Capsule(u, v, 3.6f, 6.4f * sv, 7.0f, 1.8f * sv, 1.4f));
                     },
                     sleeve, true});
    }
    p.push_back({[=](float u, float v) { return Ellipse(u, v, 7.6f, 0, 1.7f, 2.4f); }, skin, true});
    p.push_back({[=](float u, float v) { return Ellipse(u, v, 14.4f, 0, 1.0f, 1.0f); }, lamp, false});
    p.push_back({[=](float u, float v) { return Ellipse(u, v, -1.0f, 0, 4.0f, 8.8f); }, gown, true});
    p.push_back({[=](float u, float v) { return std::max(Ellipse(u, v, -1.0f, 0, 4.0f, 8.8f), u + 2.2f); },
                 gownShade, false});
    p.push_back({[=](float u, float v) { return Ellipse(u, v, 0.2f, 0, 3.8f, 3.5f); }, skin, true});
    p.push_back({[=](float u, float v) { return std::max(Ellipse(u, v, 0.0f, 0, 3.7f, 3.4f), u - 1.6f); },
                 hair, false});
    return p;
}

std::vector<Part> Enemy(float step)
{
    const Colour hide = Rgb(64, 46, 58), hideDark = Rgb(36, 24, 32), claw = Rgb(210, 200, 180),
                 eye = Rgb(255, 40, 20);
    float stride = 3.5f * step;
    std::vector<Part> p;
    auto ragged = [](float u, float v, float d)
    { return d + (ValueNoise(u * 1.3f + 7, v * 1.3f + 3, 0xE7) - 0.5f) * 1.6f; };
    p.push_back(
        {[=](float u, float v) { return Ellipse(u, v, stride - 2, -4.0f, 3.8f, 2.4f); }, hideDark, true});
    p.push_back(
        {[=](float u, float v) { return Ellipse(u, v, -stride - 2, 4.0f, 3.8f, 2.4f); }, hideDark, true});
    // Long arms swinging against the legs, ending in claws.
    float swing = -2.5f * step;
    for (int side = -1; side <= 1; side += 2)
    {
        float s = static_cast<float>(side);
        float hu = 9.5f + swing * s, hv = 9.0f * s;
        p.push_back(
            {[=](float u, float v) { return Capsule(u, v, -0.5f, 6.5f * s, hu, hv, 1.7f); }, hide, true});
        for (int k = -1; k <= 1; ++k)
        {
            float tu = hu + 3.2f, tv = hv + k * 1.8f;
            p.push_back({[=](float u, float v) { return Capsule(u, v, hu, hv, tu, tv, 0.45f); }, claw, true});
        }
    }
    p.push_back(
        {[=](float u, float v) { return ragged(u, v, Ellipse(u, v, -1.5f, 0, 6.0f, 8.5f)); }, hide, true});
    p.push_back({[=](float u, float v) { return Ellipse(u, v, -3.5f, 0, 2.5f, 5.5f); }, hideDark, false});
    // Spine ridges along the back.
    for (int k = 0; k < 3; ++k)
    {
        float cu = -5.5f + k * 2.4f;
        p.push_back(
            {[=](float u, float v) { return Ellipse(u, v, cu, 0, 0.9f, 0.9f); }, Rgb(120, 96, 100), false});
    }
    p.push_back({[=](float u, float v) { return Ellipse(u, v, 4.2f, 0, 4.4f, 3.8f); }, hide, true});
    p.push_back({[=](float u, float v) { return Ellipse(u, v, 7.0f, -1.7f, 1.1f, 1.1f); }, eye, false});
    p.push_back({[=](float u, float v) { return Ellipse(u, v, 7.0f, 1.7f, 1.1f, 1.1f); }, eye, false});
    return p;
}

void Facing(std::vector<Sheet>& out, const std::string& prefix, const std::string& facing, float angle,
            bool enemy)
{
    bool wide = facing == "LEFT" || facing == "RIGHT";
    int frames = wide ? 2 : 3;
    Sheet s(prefix + facing, 2, wide ? 1 : 2, frames, 64, wide ? 32 : 64);
    // Three-frame cycles pass through the stance; two-frame ones alternate feet.
    const float threeSteps[] = {0.0f, 1.0f, -1.0f};
    const float twoSteps[] = {1.0f, -1.0f};
    for (int k = 0; k < frames; ++k)
    {
        float step = wide ? twoSteps[k] : threeSteps[k];
        Canvas f = enemy ? RenderFigure(Enemy(step), angle, Rgb(8, 0, 4, 0.9f))
                         : RenderFigure(Player(step), angle, Rgb(10, 10, 14, 0.85f));
        s.PutFrame(k, f);
    }
    out.push_back(std::move(s));
}
} // namespace

std::vector<Sheet> MakeCharacterSheets()
{
    // In the engine's animation order, with the facing angle on screen.
    const struct
    {
        const char* name;
        float angle;
    } facings[] = {{"FRONT", 270},     {"BACK", 90},        {"LEFT", 180},     {"RIGHT", 0},
                   {"FRONTLEFT", 225}, {"FRONTRIGHT", 315}, {"BACKLEFT", 135}, {"BACKRIGHT", 45}};
    std::vector<Sheet> out;
    for (const auto& f : facings)
        Facing(out, "PLAYER", f.name, f.angle, false);
    for (const auto& f : facings)
        Facing(out, "ENEMY", f.name, f.angle, true);
    return out;
}
} // namespace Content
