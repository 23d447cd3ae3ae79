// Menu pages and buttons, the pause-menu buttons, tutorial pages and the three
// splash images. All lettering is the game's own pixel font, enlarged.
#include <algorithm>
#include <cmath>
#include <string>

#include "tools/content/Content_PixelFont.h"
#include "tools/content/Content_Random.h"
#include "tools/content/Content_Sheet.h"

namespace Content
{
namespace
{
// Built on the first call and shared by all later ones.
const PixelFont& Font()
{
    static const PixelFont font;
    return font;
}

// Box blur of the alpha channel, keeping colour c: a glow or a soft shadow.
Canvas Glow(const Canvas& src, int radius, const Colour& c, float strength)
{
    int w = src.Width(), h = src.Height();
    std::vector<float> a(static_cast<size_t>(w) * h), t(a.size());
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            a[y * w + x] = src.At(x, y).a;
    // Two passes of a running-sum box filter in each direction.
    const float norm = 1.0f / (2 * radius + 1);
    // The second pass softens the square falloff of the first. Each pass spreads alpha by radius
    // pixels, so a radius of 8 reaches 16 pixels out.
    for (int pass = 0; pass < 2; ++pass)
    {
        for (int y = 0; y < h; ++y)
        {
            const float* row = &a[static_cast<size_t>(y) * w];
            float sum = 0;
            // Fills the window centred on x = 0. Indices past the edge repeat the edge pixel: a
            // radius of 2 adds pixels 0, 0, 0, 1 and 2.
            for (int k = -radius; k <= radius; ++k)
                sum += row[std::clamp(k, 0, w - 1)];
            for (int x = 0; x < w; ++x)
            {
                t[static_cast<size_t>(y) * w + x] = sum * norm;
                // Slides the window one pixel on, so the cost per pixel does not grow with the
                // radius. Going from x = 10 to 11 with a radius of 2 adds pixel 13 and drops pixel
                // 8.
                sum += row[std::min(x + radius + 1, w - 1)] - row[std::max(x - radius, 0)];
            }
        }
        // The columns read t and write back to a, so a holds a finished pass when the loop starts
        // over.
        for (int x = 0; x < w; ++x)
        {
            float sum = 0;
            for (int k = -radius; k <= radius; ++k)
                sum += t[static_cast<size_t>(std::clamp(k, 0, h - 1)) * w + x];
            for (int y = 0; y < h; ++y)
            {
                a[static_cast<size_t>(y) * w + x] = sum * norm;
                sum += t[static_cast<size_t>(std::min(y + radius + 1, h - 1)) * w + x] -
                       t[static_cast<size_t>(std::max(y - radius, 0)) * w + x];
            }
        }
    }
    Canvas out(w, h);
    // A strength above 1 makes up for alpha lost in the spreading: 0.5 at strength 1.2 becomes
    // 0.6, and the clamp stops it at 1.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            out.At(x, y) = WithAlpha(c, Clamp01(a[y * w + x] * strength));
    return out;
}

void ShadowText(Canvas& canvas, int x, int y, const std::string& text, int scale, const Colour& ink)
{
    // The shadow goes first, so the lettering covers it. Its offset grows with the scale: 1 pixel
    // at scale 1, 2 at scales 2 and 3, 3 at scale 4.
    Font().Draw(canvas, x + scale / 2 + 1, y + scale / 2 + 1, text, scale, Rgb(0, 0, 0, 0.7f));
    Font().Draw(canvas, x, y, text, scale, ink);
}

void ShadowTextCentred(Canvas& canvas, int cx, int y, const std::string& text, int scale, const Colour& ink)
{
    // Only the horizontal position is centred; y is passed on as it is.
    ShadowText(canvas, cx - Font().Measure(text, scale) / 2, y, text, scale, ink);
}

// Stained, mottled dark surface with darker edges.
void DarkSurface(Canvas& c, const Colour& base, uint32_t seed)
{
    int w = c.Width(), h = c.Height();
    c.Shade(
        [&](float x, float y)
        {
            float n = FractalNoise(x / 160, y / 160, 4, seed);
            float grain = LatticeHash(static_cast<int>(x), static_cast<int>(y), seed + 3) - 0.5f;
            // Both run from -1 to 1 across the canvas, so the darkening follows an ellipse with
            // the page's proportions. The corners, at about 1.41, are the darkest.
            float nx = (x - w * 0.5f) / (w * 0.5f), ny = (y - h * 0.5f) / (h * 0.5f);
            float vignette = 1.0f - 0.75f * SmoothStep(0.35f, 1.5f, std::sqrt(nx * nx + ny * ny));
            // Damp stains: darker patches with a darker rim where the water dried.
            float m = FractalNoise(x / 70 + 13, y / 70 + 7, 3, seed + 9);
            // The stain comes in as m rises from 0.60 to 0.64.
            float stain = SmoothStep(0.60f, 0.64f, m);
            // The rim follows the contour m = 0.61 and is gone 0.012 to either side, so it traces
            // the outline of the stain with a thin line.
            float rim = 1.0f - SmoothStep(0.0f, 0.012f, std::fabs(m - 0.61f));
            // One factor scales all three channels, which keeps the hue of the base colour. A full
            // stain takes off 10 percent and the middle of the rim 12.
            float k = (0.6f + 0.8f * n) * vignette * (1.0f - 0.1f * stain - 0.12f * rim) + grain * 0.06f;
            return Colour{Clamp01(base.r * k), Clamp01(base.g * k), Clamp01(base.b * k), 1.0f};
        });
}

// A button is a sheet two frames wide: frame 0 at rest, frame 1 lit. The lettering is fitted once,
// before the frames are drawn, so the label keeps its size and place when the state changes.
Sheet Button(const std::string& name, const std::string& label, int frameWidth)
{
    const int h = 50;
    Sheet s(name, 2, 1, 2, frameWidth * 2, h);
    // The largest lettering that fits, closing up the letters before shrinking them.
    int scale = 3, advance = PixelFont::Advance;
    // Tries scale 3 at normal spacing, 3 closed up, 2 normal, 2 closed up, then settles for 1
    // without measuring, so a label too long even for that is not shrunk further. The 28 keeps 14
    // pixels free on each side: a 300-pixel frame offers 272.
    while (scale > 1 && Font().Measure(label, scale, advance) > frameWidth - 28)
    {
        if (advance == PixelFont::Advance)
            advance = PixelFont::Advance - 1;
        else
        {
            advance = PixelFont::Advance;
            --scale;
        }
    }
    for (int k = 0; k < 2; ++k)
    {
        Canvas f(frameWidth, h);
        bool lit = k == 1;
        float hw = frameWidth * 0.5f - 3, hh = h * 0.5f - 3;
        float cx = frameWidth * 0.5f, cy = h * 0.5f;
        // The box is made 4 smaller and grown by 4 again, which rounds the corners and keeps the
        // size. For a 150 x 50 frame, 68 x 18 grows back to half extents of 72 x 22.
        auto panel = [=](float px, float py) { return BoxDistance(px, py, cx, cy, hw - 4, hh - 4) - 4; };
        // The panel is drawn on a canvas of its own because Glow reads nothing but alpha; the
        // white does not reach the result. The halo goes down before the panel, so only the part
        // outside its edge shows in full.
        if (lit)
            f.Blit(Glow(
                       [&]
                       {
                           Canvas m(frameWidth, h);
                           m.FillShape(panel, Rgb(255, 255, 255));
                           return m;
                       }(),
                       3, Rgb(220, 30, 20), 0.8f),
                   0, 0);
        f.FillShape(panel, lit ? Rgb(46, 10, 10, 0.92f) : Rgb(12, 12, 14, 0.82f));
        f.FillShape([=](float px, float py) { return std::fabs(panel(px, py)) - (lit ? 1.2f : 0.7f); },
                    lit ? Rgb(226, 58, 40) : Rgb(118, 112, 104));
        // Lettering on a separate, empty canvas lets Glow blur the letters alone. On f the alpha
        // of the panel would be blurred with them.
        Canvas text(frameWidth, h);
        Colour ink = lit ? Rgb(255, 236, 222) : Rgb(196, 190, 178);
        Font().DrawCentred(text, frameWidth / 2, h / 2, label, scale, ink, advance);
        // The lit label gets a red halo on all sides; the other gets a black one moved a pixel
        // right and down, as a shadow. Both go under the sharp text.
        if (lit)
            f.Blit(Glow(text, 2, Rgb(255, 60, 40), 1.2f), 0, 0);
        else
            f.Blit(Glow(text, 1, Rgb(0, 0, 0), 1.5f), 1, 1);
        f.Blit(text, 0, 0);
        s.PutFrame(k, f);
    }
    return s;
}

// A faint 3 x 3 block of rooms in outline, the game's map motif.
void GridMotif(Canvas& c, float cx, float cy, float cell, const Colour& ink)
{
    for (int i = 0; i <= 3; ++i)
    {
        // Four lines bound three cells, so the offsets are -1.5, -0.5, 0.5 and 1.5 cells: with a
        // cell of 70, that is -105, -35, 35 and 105.
        float o = (i - 1.5f) * cell;
        c.Line(cx - 1.5f * cell, cy + o, cx + 1.5f * cell, cy + o, 1.5f, ink);
        c.Line(cx + o, cy - 1.5f * cell, cx + o, cy + 1.5f * cell, 1.5f, ink);
    }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
        {
            float x = cx + (i - 1) * cell, y = cy + (j - 1) * cell;
            // Half the side of a room's outline: 21 pixels in a cell of 70, which leaves 14 free
            // to the grid line.
            float d = cell * 0.3f;
            c.Line(x - d, y - d, x + d, y - d, 1, WithAlpha(ink, ink.a * 0.6f));
            c.Line(x - d, y + d, x + d, y + d, 1, WithAlpha(ink, ink.a * 0.6f));
            c.Line(x - d, y - d, x - d, y + d, 1, WithAlpha(ink, ink.a * 0.6f));
            c.Line(x + d, y - d, x + d, y + d, 1, WithAlpha(ink, ink.a * 0.6f));
        }
}

// Painted from back to front: the white, the iris, the pupil and last the outline, which covers
// the soft edges beneath. The opacity scales each layer, so the eye fades as a whole.
void Eye(Canvas& c, float cx, float cy, float size, float opacity)
{
    auto lens = [=](float px, float py)
    {
        float dx = (px - cx) / size, dy = (py - cy) / size;
        // Intersection of two discs: an almond.
        float a = std::hypot(dx, dy - 0.55f) - 1.0f;
        // The discs have radius 1 and centres 0.55 above and below the middle, so the almond
        // reaches 0.45 up and about 0.84 sideways. At size 60 that is 27 and 50 pixels.
        float b = std::hypot(dx, dy + 0.55f) - 1.0f;
        return std::max(a, b) * size;
    };
    c.FillShape(lens, Rgb(150, 140, 120, 0.5f * opacity));
    // The iris reaches 0.42 of the size and just fits under the lid at 0.45. Taking the larger
    // distance keeps the overlap of the two, so a bigger iris would be trimmed at the lid.
    c.FillShape([=](float px, float py)
                { return std::max(lens(px, py), std::hypot(px - cx, py - cy) - size * 0.42f); },
                Rgb(120, 12, 10, 0.9f * opacity));
    c.Circle(cx, cy, size * 0.18f, Rgb(0, 0, 0, opacity));
    c.FillShape([=](float px, float py) { return std::fabs(lens(px, py)) - 1.5f; },
                Rgb(0, 0, 0, 0.8f * opacity));
}

Sheet MenuPage()
{
    Sheet s("MENU", 1, 1, 1, 1024, 768);
    Canvas& c = s.image;
    DarkSurface(c, Rgb(52, 56, 54), 0x3E40);
    GridMotif(c, 150, 470, 70, Rgb(160, 170, 160, 0.10f));
    GridMotif(c, 874, 470, 70, Rgb(160, 170, 160, 0.10f));
    Eye(c, 150, 470, 48, 0.5f);
    Eye(c, 874, 470, 48, 0.5f);
    // The title, dripping.
    // The title band spans image rows 0 to 220.
    Canvas title(1024, 220);
    // The title needs its own empty canvas: the drips are found by looking for alpha, and the page
    // behind is opaque everywhere.
    Font().DrawCentred(title, 512, 104, "THE VARNOK", 7, Rgb(176, 18, 14));
    Random rnd(0xD819);
    for (int x = 0; x < 1024; ++x)
    {
        // Finds the lowest lettered row of this column; -1 means that the column has none.
        int bottom = -1;
        for (int y = 80; y < 160; ++y)
            if (title.At(x, y).a > 0.5f)
                bottom = y;
        // The random number is drawn last, only for lettered columns at x = 3, 10, 17 and so on.
        // Putting that test earlier would use up more numbers and change all the drips.
        if (bottom < 0 || (x % 7) != 3 || rnd.Unit() < 0.45f)
            continue;
        // The lowest possible start is row 159, so a drip ends by row 193. Its drop and the
        // 16-pixel reach of the glow still fit in the 220 rows of the band.
        float len = rnd.Range(6, 34);
        title.Line(x + 0.5f, bottom, x + 0.5f, bottom + len, rnd.Range(1.6f, 2.8f), Rgb(150, 12, 10));
        title.Circle(x + 0.5f, bottom + len, rnd.Range(1.8f, 2.8f), Rgb(150, 12, 10));
    }
    c.Blit(Glow(title, 8, Rgb(255, 20, 10), 1.2f), 0, 0);
    c.Blit(title, 0, 0);
    Font().DrawCentred(c, 512, 168, "SUBJECT 81 IS AWAKE", 2, Rgb(150, 144, 132));
    Font().DrawCentred(c, 512, 742, "A BRASSWICK GAME  -  ZEMIRA ENGINE", 1, Rgb(110, 106, 98));
    return s;
}

void Heading(Canvas& c, int y, const std::string& text)
{
    // Drawn on a band just tall enough for the lettering and its glow.
    Canvas layer(c.Width(), 80);
    Font().DrawCentred(layer, c.Width() / 2, 40, text, 4, Rgb(190, 28, 20));
    // The lettering is centred on row 40 of the layer, so moving the layer up by 40 centres the
    // heading on y. The glow goes under the sharp copy.
    c.Blit(Glow(layer, 5, Rgb(255, 30, 10), 0.9f), 0, y - 40);
    c.Blit(layer, 0, y - 40);
    int w = Font().Measure(text, 4);
    // The rule is as wide as the measured text and lies 26 pixels below its centre line.
    c.FillRect(c.Width() / 2 - w / 2, y + 26, w, 2, Rgb(120, 20, 16, 0.8f));
}

Sheet ControlsPage()
{
    Sheet s("CONTROLS", 1, 1, 1, 1024, 768);
    Canvas& c = s.image;
    DarkSurface(c, Rgb(50, 54, 56), 0xC047);
    Heading(c, 44, "CONTROLS");
    const char* rows[][2] = {{"W A S D", "MOVE"},
                             {"MOUSE", "AIM THE LAMP"},
                             {"LEFT CLICK", "FIRE"},
                             {"SPACE", "SKIP A LINE"},
                             {"ESCAPE", "PAUSE"}};
    int y = 96;
    for (auto& r : rows)
    {
        ShadowText(c, 232, y, r[0], 2, Rgb(226, 214, 190));
        // The dots start 14 pixels after the key name and stop before column 552, so they fill
        // whatever gap the name leaves. A name reaching past that column gets no dots.
        for (int x = 232 + Font().Measure(r[0], 2) + 14; x < 552; x += 10)
            c.FillRect(x, y + 14, 3, 3, Rgb(120, 110, 100));
        ShadowText(c, 566, y, r[1], 2, Rgb(190, 180, 164));
        y += 34;
    }
    ShadowTextCentred(c, 512, 482, "FULL SCREEN AND MUTE SWITCH ON AND OFF.", 1, Rgb(140, 134, 122));
    ShadowTextCentred(c, 512, 500, "THE PAUSE MENU HAS THE SAME SWITCHES.", 1, Rgb(140, 134, 122));
    return s;
}

Sheet CreditsPage()
{
    Sheet s("CREDITS", 1, 1, 1, 1024, 768);
    Canvas& c = s.image;
    DarkSurface(c, Rgb(54, 50, 50), 0xC4ED);
    Heading(c, 44, "CREDITS");
    struct Line
    {
        const char* text;
        int scale;
        Colour ink;
    };
    const Colour role = Rgb(150, 140, 126), name = Rgb(230, 218, 196);
    const Line lines[] = {{"A GAME BY", 2, role},
                          {"THE BRASSWICK TEAM", 3, name},
                          {"", 1, role},
                          {"DESIGN, CODE, ART, SOUND AND STORY", 2, role},
                          {"BRASSWICK", 3, name},
                          {"", 1, role},
                          {"RUNS ON", 2, role},
                          {"THE ZEMIRA ENGINE", 3, name},
                          {"", 1, role},
                          {"PUBLISHED BY", 2, role},
                          {"HALVARD", 3, name},
                          {"", 1, role},
                          {"NO TEST SUBJECT WAS HARMED IN THE MAKING OF THIS GAME.", 1, role},
                          {"NONE THAT ANYONE WILL MISS.", 1, Rgb(170, 40, 30)}};
    int y = 110;
    for (const Line& l : lines)
    {
        // Empty entries are spacers: nothing is drawn, but y still moves on by the step for their
        // scale.
        if (*l.text)
            ShadowTextCentred(c, 512, y, l.text, l.scale, l.ink);
        // The entries add up to 400, so y ends at 510 and the eye at 580 stays clear. Longer
        // credits have to move it.
        y += l.scale == 3 ? 40 : (l.scale == 2 ? 30 : 20);
    }
    Eye(c, 512, 580, 26, 0.6f);
    return s;
}

// Keyboard key cap with a label, top-left at (x, y).
void KeyCap(Canvas& c, int x, int y, int w, const std::string& label, bool lit = false)
{
    const int h = 40;
    // Shrunk by 5 and grown by 5, so the corners are round and the cap still measures w x h.
    auto box = [=](float px, float py)
    { return BoxDistance(px, py, x + w * 0.5f, y + h * 0.5f, w * 0.5f - 5, h * 0.5f - 5) - 5; };
    // Sampling at px - 2 and py - 3 moves the shape 2 pixels right and 3 down, which makes it a
    // shadow.
    c.FillShape([=](float px, float py) { return box(px - 2, py - 3); }, Rgb(0, 0, 0, 0.5f));
    c.FillShape(box, lit ? Rgb(110, 30, 24) : Rgb(70, 68, 64));
    c.FillShape([=](float px, float py) { return std::fabs(box(px, py)) - 1; }, Rgb(170, 164, 150));
    Font().DrawCentred(c, x + w / 2, y + h / 2 - 1, label, 2, Rgb(236, 228, 210));
}

void Mouse(Canvas& c, float cx, float cy, bool leftLit)
{
    // Half extents of 20 x 32, grown by 10, give a body 60 wide and 84 high. The strokes below use
    // the same figures, 30 and 42, to end on its edge, so they must change together.
    auto body = [=](float px, float py) { return BoxDistance(px, py, cx, cy, 20, 32) - 10; };
    c.FillShape([=](float px, float py) { return body(px - 2, py - 3); }, Rgb(0, 0, 0, 0.5f));
    c.FillShape(body, Rgb(70, 68, 64));
    // The left button is the part of the body left of cx and above cy - 6. It is filled before the
    // outline and the dividing lines, which then cover its borders.
    if (leftLit)
        c.FillShape([=](float px, float py)
                    { return std::max(body(px, py), std::max(px - cx, py - (cy - 6))); },
                    Rgb(190, 40, 30));
    c.FillShape([=](float px, float py) { return std::fabs(body(px, py)) - 1; }, Rgb(170, 164, 150));
    c.Line(cx - 30, cy - 6, cx + 30, cy - 6, 1.5f, Rgb(170, 164, 150));
    c.Line(cx, cy - 42, cx, cy - 6, 1.5f, Rgb(170, 164, 150));
}

void Heart(Canvas& c, float cx, float cy, float size)
{
    // Works in units of size: two discs form the lobes and a wedge the lower point, and the
    // smallest distance joins them. The wedge starts at dy = -0.2, inside the lobes, and closes at
    // dy = 1, so at size 60 the tip lies 60 pixels below the centre.
    auto heart = [=](float px, float py)
    {
        float dx = (px - cx) / size, dy = (py - cy) / size;
        float a = std::hypot(dx + 0.5f, dy + 0.35f) - 0.55f;
        float b = std::hypot(dx - 0.5f, dy + 0.35f) - 0.55f;
        // Lower point: the region between two slanted lines.
        float t = std::max((std::fabs(dx) * 0.9f + dy * 0.75f) - 0.75f, -dy - 0.2f);
        return std::min(std::min(a, b), t) * size;
    };
    // A copy grown by 6 pixels and nearly transparent gives a halo without any blurring.
    c.FillShape([=](float px, float py) { return heart(px, py) - 6; }, Rgb(255, 30, 20, 0.18f));
    c.FillShape(heart, Rgb(170, 20, 16));
    c.FillShape([=](float px, float py) { return std::fabs(heart(px, py)) - 1; }, Rgb(60, 0, 0));
}

void Sparkle(Canvas& c, float cx, float cy, float size)
{
    c.Shade(
        [=](float x, float y)
        {
            float dx = x - cx, dy = y - cy;
            float r = std::hypot(dx, dy);
            // Each ray falls off fast across its width and evenly along its length, down to
            // nothing at size: with size 30, a ray has half its strength 15 pixels out. Taking the
            // larger value instead of the sum keeps the crossing from turning into a blot.
            float rays = std::max(std::exp(-std::fabs(dy) / 1.5f) * Clamp01(1 - std::fabs(dx) / size),
                                  std::exp(-std::fabs(dx) / 1.5f) * Clamp01(1 - std::fabs(dy) / size));
            // A round core that shrinks with the size: at size 30 it loses a factor of e every 4.5
            // pixels.
            float glow = std::exp(-r / (size * 0.15f));
            return Rgb(255, 250, 220, Clamp01(std::max(rays, glow)));
        },
        static_cast<int>(cx - size), static_cast<int>(cy - size), static_cast<int>(cx + size),
        static_cast<int>(cy + size));
}

void Smoke(Canvas& c, float cx, float cy, uint32_t seed)
{
    Random rnd(seed);
    // Each puff is at most 22 percent opaque in its middle and fades to nothing at r, so the cloud
    // gets its body where puffs overlap. The bounds passed to Shade enclose just that puff.
    for (int i = 0; i < 14; ++i)
    {
        float x = cx + rnd.Range(-40, 40), y = cy + rnd.Range(-26, 20);
        float r = rnd.Range(14, 26);
        c.Shade([=](float px, float py)
                { return Rgb(150, 150, 150, 0.22f * (1 - SmoothStep(0, r, std::hypot(px - x, py - y)))); },
                static_cast<int>(x - r), static_cast<int>(y - r), static_cast<int>(x + r),
                static_cast<int>(y + r));
    }
}

void CompassArrow(Canvas& c, float cx, float cy)
{
    // The shaft ends at cx + 20, 4 pixels inside the head, whose back is at cx + 16, so no gap
    // shows between them.
    c.Line(cx - 40, cy, cx + 20, cy, 7, Rgb(214, 204, 180));
    c.FillShape(
        [=](float px, float py)
        {
            // Measured from the tip at cx + 44. The absolute value folds the lower half onto the
            // upper, so one slanted edge serves for both.
            float hx = px - (cx + 44), hy = std::fabs(py - cy);
            // The head is 28 long and opens to 16 on each side at its back: at hx = -28 the middle
            // term reaches zero for hy = 16, at hx = 0 for hy = 0.
            return std::max(std::max(-(hx + 28), hy + hx * 16.0f / 28.0f), hx);
        },
        Rgb(196, 30, 26));
}

// The orientation file: six pages (the introduction and five tutorial pages),
// each the whole 1024 x 768 screen, on the same paper, with the heading on top
// and the page's place in the file in the same words at the same corner.
constexpr int kPageWidth = 1024;
constexpr int kPageHeight = 768;
// Goes into the page count at the foot of each page. The page numbers themselves are passed in by
// hand, 1 for the introduction and 2 to 6 for the tutorial, so a new page changes both.
constexpr int kFilePages = 6;

Canvas TutorialPaper(const std::string& heading, uint32_t seed)
{
    const int w = kPageWidth, h = kPageHeight;
    Canvas c(w, h);
    DarkSurface(c, Rgb(58, 60, 52), seed);
    c.FillShape(
        [=](float px, float py)
        { return std::fabs(BoxDistance(px, py, w * 0.5f, h * 0.5f, w * 0.5f - 12, h * 0.5f - 12)) - 1; },
        Rgb(140, 132, 110, 0.6f));
    Heading(c, 52, heading);
    return c;
}

// A page of the file: page 1 is the introduction.
Sheet FilePage(const char* name, int page, const std::string& heading, uint32_t seed)
{
    Sheet s(name, 1, 1, 1, kPageWidth, kPageHeight);
    // Replaces the whole image of the sheet, so a caller must draw its own content after this
    // function returns. The paper uses the same page constants as the sheet, which keeps the two
    // sizes equal.
    s.image = TutorialPaper(heading, seed);
    Font().Draw(s.image, 100, 690, "FILE " + std::to_string(page) + " OF " + std::to_string(kFilePages), 1,
                Rgb(150, 140, 120));
    return s;
}

void Paragraph(Canvas& c, int x, int y, const std::vector<std::string>& lines, int scale = 2)
{
    for (const std::string& l : lines)
    {
        ShadowText(c, x, y, l, scale, Rgb(222, 212, 190));
        // An empty string moves y on like any other line and so leaves a blank one.
        y += scale == 2 ? 30 : 18;
    }
}

Sheet IntroPage()
{
    Sheet s = FilePage("INTRO", 1, "SUBJECT ORIENTATION", 0x1A70);
    Paragraph(s.image, 96, 150,
              {"YOU WILL WAKE IN THE CENTRE OF A GRID OF", "ROOMS, NINE BY NINE, WITH NO LIGHT BUT",
               "THE LAMP IN YOUR HAND.", "", "THESE PAGES ARE ALL THE HELP YOU WILL GET.", "READ THEM.", "",
               "PRESS SPACE TO TURN A PAGE."});
    Eye(s.image, 512, 560, 60, 0.7f);
    return s;
}

// Two rooms joined by a passage through the wall between them, and the
// player's way across: seen in the rooms, gone inside the wall.
void WallCrossing(Canvas& c, float cx, float cy)
{
    const Colour wall = Rgb(200, 190, 170);
    // The rooms end 28 pixels from the middle and the passage reaches 40, so they overlap by 12.
    // Joined into one shape, they get an outline with no line across the doorways.
    auto floor = [=](float px, float py)
    {
        float rooms =
            std::min(BoxDistance(px, py, cx - 52, cy, 24, 24), BoxDistance(px, py, cx + 52, cy, 24, 24));
        return std::min(rooms, BoxDistance(px, py, cx, cy, 40, 7));
    };
    c.FillShape([=](float px, float py) { return BoxDistance(px, py, cx, cy, 84, 32); },
                Rgb(24, 22, 22, 0.85f));
    c.FillShape(floor, Rgb(120, 120, 114));
    c.FillShape([=](float px, float py) { return std::fabs(floor(px, py)) - 1; }, wall);
    // The stretch inside the wall, where nothing of the player shows.
    c.FillShape([=](float px, float py) { return std::max(floor(px, py), std::fabs(px - cx) - 26); },
                Rgb(0, 0, 0, 0.75f));
    // The solid dots show the player in either room, and the faint rings between them mark the way
    // through the darkened stretch. They are drawn last, or that stretch would cover the rings.
    c.Circle(cx - 52, cy, 6, Rgb(236, 228, 210));
    for (float x : {cx - 14, cx, cx + 14})
        c.Ring(x, cy, 4, 1, Rgb(236, 228, 210, 0.35f));
    c.Circle(cx + 52, cy, 6, Rgb(236, 228, 210));
}

Sheet TutorialPage1()
{
    Sheet s = FilePage("TUTORIAL1", 2, "MOVING AND AIMING", 0x7171);
    Canvas& c = s.image;
    // The caps are 44 wide and 40 high and are set 46 apart, which leaves gaps of 2 pixels between
    // columns and 6 between rows.
    KeyCap(c, 196, 150, 44, "W");
    KeyCap(c, 150, 196, 44, "A");
    KeyCap(c, 196, 196, 44, "S");
    KeyCap(c, 242, 196, 44, "D");
    Paragraph(c, 340, 166, {"W, A, S AND D WALK YOU UP, LEFT,", "DOWN AND RIGHT."});
    Mouse(c, 218, 340, false);
    Paragraph(c, 340, 306, {"THE MOUSE AIMS. YOU FACE THE POINTER,", "AND YOUR LAMP SHINES WHERE YOU FACE."});
    WallCrossing(c, 196, 540);
    Paragraph(c, 340, 440,
              {"WALLS STOP YOU. THE DARK DOES NOT.", "", "A PASSAGE LEADS INTO THE NEXT ROOM ONLY",
               "IF THAT ROOM OPENS TOWARD YOU. WHILE", "YOU CROSS THE WALL BETWEEN TWO ROOMS,",
               "YOU AND YOUR LAMP ARE GONE FROM SIGHT", "UNTIL YOU STEP INTO A ROOM AGAIN."});
    return s;
}

Sheet TutorialPage2()
{
    Sheet s = FilePage("TUTORIAL2", 3, "FIRING", 0x7272);
    Canvas& c = s.image;
    Mouse(c, 200, 220, true);
    Paragraph(c, 300, 170,
              {"LEFT CLICK FIRES TOWARD THE POINTER.", "ONE SHOT A SECOND, NO FASTER.",
               "YOUR GUN STAYS COLD UNTIL THE FIRST", "VOICE HAS FINISHED SPEAKING, AND IT",
               "WILL NOT FIRE FROM INSIDE A WALL."});
    KeyCap(c, 120, 400, 140, "SPACE");
    Paragraph(c, 300, 408, {"SKIPS THE LINE OF TEXT ON SCREEN."});
    KeyCap(c, 120, 470, 140, "ESC");
    Paragraph(c, 300, 478, {"PAUSES THE GAME."});
    return s;
}

Sheet TutorialPage3()
{
    Sheet s = FilePage("TUTORIAL3", 4, "FEAR", 0x7373);
    Canvas& c = s.image;
    Heart(c, 200, 230, 60);
    Paragraph(c, 320, 170,
              {"YOUR HEART IS LISTENING. AS FEAR", "GROWS IT BEATS FASTER AND LOUDER,",
               "AND THE EDGES OF THE SCREEN BLEED.", "", "THE DARK CLOSES IN A LITTLE EVERY",
               "MOMENT, AND FASTER WHEN SOMETHING", "TOUCHES YOU. REACHING A MARK LETS",
               "THE LIGHT BACK IN. WHEN THE DARK", "CLOSES COMPLETELY, THE TEST IS OVER."});
    // Three views, each narrower than the last.
    for (int i = 0; i < 3; ++i)
    {
        float cx = 300 + i * 200.0f, cy = 560;
        // Half widths of 80, 56 and 32, with heights at three quarters of that. The black frame
        // behind stays 80 x 60, so the dark border widens from nothing.
        float half = 80 - i * 24.0f;
        c.FillShape([=](float px, float py) { return BoxDistance(px, py, cx, cy, 80, 60); },
                    Rgb(0, 0, 0, 0.8f));
        c.FillShape([=](float px, float py) { return BoxDistance(px, py, cx, cy, half, half * 0.75f); },
                    Rgb(120, 116, 104, 0.9f));
        c.Circle(cx, cy, 4, Rgb(230, 220, 200));
    }
    return s;
}

// A room of the grid from above, its passages running east and west or
// north and south.
void RoomPlan(Canvas& c, float cx, float cy, float half, bool eastWest)
{
    // Both are shares of the room, so the plan scales as a whole: a half size of 30 gives a
    // chamber of 14.4 and a passage of 5.1 to each side.
    const float chamber = half * 0.48f, passage = half * 0.17f;
    auto floor = [=](float px, float py)
    {
        // The passage runs the full length of the plot in one direction only, so eastWest swaps
        // its two extents.
        float way = eastWest ? BoxDistance(px, py, cx, cy, half, passage)
                             : BoxDistance(px, py, cx, cy, passage, half);
        return std::min(BoxDistance(px, py, cx, cy, chamber, chamber), way);
    };
    c.FillShape([=](float px, float py) { return BoxDistance(px, py, cx, cy, half, half); },
                Rgb(24, 22, 22, 0.85f));
    // The floor goes first. The outline after it is limited to a box 1 pixel smaller than the
    // plot, which removes the strokes across the passage ends but keeps those along the sides.
    c.FillShape(floor, Rgb(120, 120, 114));
    // The walls, left open where the passages leave the room.
    c.FillShape(
        [=](float px, float py)
        { return std::max(std::fabs(floor(px, py)) - 1, BoxDistance(px, py, cx, cy, half - 1, half - 1)); },
        Rgb(200, 190, 170));
}

// A shot reaching a room's centre, and the room after it, its passages
// turned.
void RoomTurn(Canvas& c, float cx, float top)
{
    // The rooms are 60 high with 40 pixels between them. With top at 272 the centres are 302 and
    // 402, and the arrow has rows 332 to 372 to itself.
    const float half = 30, before = top + half, after = top + 3 * half + 40;
    RoomPlan(c, cx, before, half, true);
    // The streak comes in from the lower left and stops short of the dot that marks the centre.
    c.Line(cx - 12, before + 12, cx - 2, before + 2, 2, Rgb(230, 220, 200, 0.6f));
    c.Circle(cx, before, 3, Rgb(255, 250, 230));
    // Ends 8 pixels above the tip of the arrow, inside the head, so that the two join.
    c.Line(cx, before + half + 8, cx, after - half - 14, 3, Rgb(196, 30, 26));
    c.FillShape(
        [=](float px, float py)
        {
            float tip = after - half - 6;
            // Two slanted edges meeting at the tip, 6 pixels above the lower room. The shape
            // itself has no upper end: the bounds passed below cut it off 14 pixels above the tip,
            // where it is almost 12 wide to each side, so widening the head means changing them
            // too.
            return std::max(py - tip, std::fabs(px - cx) * 1.2f - (tip - py));
        },
        Rgb(196, 30, 26), static_cast<int>(cx - 12), static_cast<int>(after - half - 20),
        static_cast<int>(cx + 12), static_cast<int>(after - half - 4));
    RoomPlan(c, cx, after, half, false);
}

// A room caged shut.
void Cage(Canvas& c, float cx, float cy, float half)
{
    c.FillShape([=](float px, float py) { return std::fabs(BoxDistance(px, py, cx, cy, half, half)) - 2; },
                Rgb(200, 190, 170));
    // The bars start 8 pixels inside the left wall. With a half size of 30 they stand at -22, -10,
    // 2 and 14 from the centre; the next, at 26, fails the test, so no bar runs into the right
    // wall.
    for (float x = cx - half + 8; x < cx + half - 4; x += 12)
        c.Line(x, cy - half + 2, x, cy + half - 2, 2, Rgb(200, 190, 170, 0.8f));
}

Sheet TutorialPage4()
{
    Sheet s = FilePage("TUTORIAL4", 5, "FINDING THE WAY", 0x7474);
    Canvas& c = s.image;
    CompassArrow(c, 180, 150);
    Sparkle(c, 190, 206, 30);
    Paragraph(c, 300, 140,
              {"THE COMPASS CIRCLES YOU AND POINTS TO THE", "NEXT CORNER OF THE GRID. A SPARKLE MARKS",
               "THE PLACE: TOUCH IT TO MOVE THE STORY ON."});
    // The upper room is centred on row 302 and the lower on 402, which ties this drawing to the
    // paragraph beside it.
    RoomTurn(c, 190, 272);
    Paragraph(c, 300, 266,
              {"A SHOT THAT REACHES THE CENTRE OF THE ROOM", "YOU STAND IN TURNS ITS PASSAGES: IT SPINS,",
               "SHRINKS AND GROWS BACK OPEN NORTH AND", "SOUTH IF IT WAS OPEN EAST AND WEST, AND",
               "THE OTHER WAY ROUND. A ROOM OPEN FOUR WAYS", "GROWS BACK OPEN TWO. WHILE ANYTHING HUNTS",
               "YOU, THE ROOM YOU SHOT LIES BARE, WITHOUT", "WALLS, AND TURNS WHEN NOTHING DOES."});
    Smoke(c, 150, 568, 0x5A0C);
    Cage(c, 244, 568, 30);
    Paragraph(c, 300, 536,
              {"SMOKE HIDES SPAWN POINTS. WALK INTO ONE", "AND IT WAKES, AND THE ROOM LOCKS YOU IN.",
               "IT OPENS WHEN EVERYTHING IN IT IS DEAD."});
    return s;
}

Sheet TutorialPage5()
{
    Sheet s = FilePage("TUTORIAL5", 6, "TIME TRIAL", 0x7575);
    Paragraph(s.image, 110, 170,
              {"THE TIME TRIAL BEGINS AS THE STORY DOES:", "THE FIRST VOICE SPEAKS, AND THE TIMER AT",
               "THE TOP OF THE SCREEN IS ALREADY COUNTING.", "", "AFTER THE FIRST VOICE THE STORY FALLS",
               "SILENT. FIND THE OBJECTIVES, ONE AFTER", "ANOTHER: THE COMPASS AND THE SPARKLE",
               "SHOW YOU THE NEXT ONE, AND EACH ONE", "FOUND IS COUNTED.", "",
               "THE CLOCK STOPS WHILE THE GAME IS PAUSED.", "BE QUICK. THE DARK IS QUICKER."});
    return s;
}

// A cog: a disc whose edge carries square teeth.
float Cog(float px, float py, float cx, float cy, float radius, int teeth)
{
    // Works in polar form around the centre, so one test on the angle places all the teeth.
    float dx = px - cx, dy = py - cy;
    float r = std::hypot(dx, dy);
    float a = std::atan2(dy, dx);
    // The cosine peaks teeth times in a full turn, and each peak above 0.15 raises the rim by 16
    // percent. The count must be whole, or the pattern breaks where the angle jumps from pi to
    // -pi.
    float tooth = std::cos(a * teeth) > 0.15f ? radius * 0.16f : 0.0f;
    // The second term cuts out the hub. For a radius of 120 the rim lies at 120, the teeth reach
    // 139.2 and the hole has a radius of 54.
    return std::max(r - (radius + tooth), radius * 0.45f - r);
}

Sheet BrasswickSplash()
{
    Sheet s("BRASSWICK", 1, 1, 1, 1024, 768);
    Canvas& c = s.image;
    c.Fill(Rgb(250, 248, 244));
    // The same cog, moved 4 right and 6 down, serves as its shadow, so its figures must match
    // those in the shading below.
    c.FillShape([](float px, float py) { return Cog(px - 4, py - 6, 512, 300, 120, 12); },
                Rgb(0, 0, 0, 0.15f));
    c.Shade(
        [](float x, float y)
        {
            float d = Cog(x, y, 512, 300, 120, 12);
            // Past half a pixel outside the edge the alpha would be zero anyway, so the colour
            // need not be worked out.
            if (d > 0.5f)
                return Colour{};
            // Light brass at row 170 and above, dark at 450 and below.
            float t = Clamp01((y - 170) / 280);
            Colour brass = Mix(Rgb(214, 176, 92), Rgb(132, 92, 36), t);
            // An engraved ring of radius 92, between the hub at 54 and the rim at 120. It is
            // darkest on the circle and gone 3 pixels away.
            float ring = std::fabs(std::hypot(x - 512, y - 300) - 92);
            brass = Mix(brass, Rgb(100, 70, 30), 1.0f - SmoothStep(0, 3, ring));
            // The edge fades over one pixel: a distance of -0.5 is opaque, 0 is half covered and
            // 0.5 is clear.
            return WithAlpha(brass, Clamp01(0.5f - d));
        });
    // A wick flame rising from the hub.
    c.FillShape(
        [](float px, float py)
        {
            // Narrow at the tip (top), round at the base.
            float dx = (px - 512) / 22, dy = (py - 300) / 60;
            // The factor on dx squeezes the ellipse: near 2 at the tip, 1.2 in the middle, where
            // the flame is about 18 pixels wide to each side, and 0.6 from dy = 0.75 down.
            // Multiplying by 20 brings the result roughly back to pixels for the edge.
            return (std::hypot(dx * std::max(0.6f, 1.2f - 0.8f * dy), dy) - 1.0f) * 20;
        },
        Rgb(220, 60, 20, 0.9f));
    // The bright core spans rows 290 to 346, inside the flame, which spans 240 to 360, and must be
    // drawn after it.
    c.FillShape([](float px, float py) { return (std::hypot((px - 512) / 10, (py - 318) / 28) - 1.0f) * 10; },
                Rgb(255, 220, 120));
    Font().DrawCentred(c, 512, 500, "BRASSWICK", 8, Rgb(60, 44, 24));
    Font().DrawCentred(c, 512, 574, "MADE BY HAND, IN THE DARK", 2, Rgb(120, 96, 60));
    return s;
}

Sheet ZemiraSplash()
{
    Sheet s("ZEMIRA", 1, 1, 1, 800, 180);
    Canvas& c = s.image;
    // A triangle of three nested strokes, then the name.
    for (int i = 0; i < 3; ++i)
    {
        // Radii of 64, 46 and 28 around one centre.
        float r = 64 - i * 18.0f;
        float cx = 110, cy = 96;
        // The corners of an equilateral triangle: one straight up, the others 30 degrees below the
        // horizontal, where 0.866 and 0.5 are the cosine and the sine.
        float ax = cx, ay = cy - r, bx = cx - r * 0.866f, by = cy + r * 0.5f, ex = cx + r * 0.866f, ey = by;
        Colour ink = i == 1 ? Rgb(40, 120, 140) : Rgb(30, 40, 52);
        c.Line(ax, ay, bx, by, 5, ink);
        c.Line(bx, by, ex, ey, 5, ink);
        c.Line(ex, ey, ax, ay, 5, ink);
    }
    Font().Draw(c, 210, 46, "ZEMIRA", 10, Rgb(30, 40, 52));
    Font().Draw(c, 214, 148, "E N G I N E", 2, Rgb(40, 120, 140));
    return s;
}

Sheet HalvardSplash()
{
    Sheet s("HALVARD", 1, 1, 1, 800, 192);
    Canvas& c = s.image;
    // A tower emblem: a shield with a gate.
    auto shield = [](float px, float py)
    {
        float box = BoxDistance(px, py, 90, 80, 50, 40);
        float tip = std::hypot(px - 90, py - 100) - 60;
        // Joins the box with the disc, then cuts off everything below two slanted lines that would
        // meet at row 168. The disc already ends at row 160, so the point of the shield comes out
        // slightly blunted.
        return std::max(std::min(box, std::max(tip, py - 180)), py - 168 + std::fabs(px - 90) * 0.9f);
    };
    c.FillShape(shield, Rgb(92, 20, 24));
    c.FillShape([&](float px, float py) { return std::fabs(shield(px, py)) - 2; }, Rgb(200, 170, 90));
    // A box from row 92 to 132 and a disc of the same half width, 14, centred on its top edge:
    // together a gate with a round arch.
    c.FillShape([](float px, float py)
                { return std::min(BoxDistance(px, py, 90, 112, 14, 20), std::hypot(px - 90, py - 92) - 14); },
                Rgb(20, 10, 10));
    // Three battlements, 24 pixels apart. They span rows 30 to 43 and so overlap the top of the
    // shield at row 40, which leaves no gap.
    for (int i = 0; i < 3; ++i)
        c.FillRect(60 + i * 24, 30, 14, 14, Rgb(200, 170, 90));
    Font().Draw(c, 180, 40, "HALVARD", 10, Rgb(70, 16, 20));
    Font().Draw(c, 184, 150, "P U B L I S H I N G", 2, Rgb(140, 110, 60));
    return s;
}
} // namespace

// Draws each sheet anew on every call; only the font is kept between calls. For a button the first
// text is the name of the sheet and the second the label painted on it, and the two may differ:
// BACKBUTTON reads BACK. The width decides how large the label can be, so a longer label or a
// narrower button may come out in smaller letters.
std::vector<Sheet> MakeInterfaceSheets()
{
    std::vector<Sheet> out;
    out.push_back(Button("YES", "YES", 150));
    out.push_back(Button("NO", "NO", 150));
    out.push_back(Button("TOGGLEFULLSCREEN", "TOGGLE FULL SCREEN", 450));
    out.push_back(Button("TOGGLESOUND", "TOGGLE SOUND", 300));
    out.push_back(Button("RESUMEGAME", "RESUME", 264));
    out.push_back(Button("QUITGAME", "QUIT GAME", 264));
    out.push_back(MenuPage());
    out.push_back(ControlsPage());
    out.push_back(CreditsPage());
    out.push_back(Button("STARTBUTTON", "START", 400));
    out.push_back(Button("TIMETRIAL", "TIME TRIAL", 400));
    out.push_back(Button("CONTROLSBUTTON", "CONTROLS", 250));
    out.push_back(Button("CREDITSBUTTON", "CREDITS", 250));
    out.push_back(Button("EXITBUTTON", "EXIT", 250));
    out.push_back(Button("FULLSCREEN", "FULL SCREEN", 400));
    out.push_back(Button("MUTE", "MUTE", 400));
    out.push_back(Button("BACKBUTTON", "BACK", 250));
    out.push_back(IntroPage());
    out.push_back(TutorialPage1());
    out.push_back(TutorialPage2());
    out.push_back(TutorialPage3());
    out.push_back(TutorialPage4());
    out.push_back(TutorialPage5());
    out.push_back(BrasswickSplash());
    out.push_back(ZemiraSplash());
    out.push_back(HalvardSplash());
    return out;
}
} // namespace Content
