/*
 * Lays sprite sheets out as a grid of labelled tiles on one canvas, with the font texture in the
 * last tile. MakeContactSheet passes each image through FitInto, centres the result on a
 * checkerboard and writes name and size below it. The scale FitInto hands back is then reused to
 * place cell borders and frame numbers, so the overlay matches the resized picture.
 */
#include "tools/content/Content_ContactSheet.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "tools/content/Content_PixelFont.h"

namespace Content
{
Canvas FitInto(const Canvas& src, int maxW, int maxH, float& scale)
{
    // The tighter of the two ratios wins, which keeps the aspect: 1024 x 768 into 232 x 232 gives
    // 0.2266 and a 232 x 174 result.
    scale = std::min(static_cast<float>(maxW) / src.Width(), static_cast<float>(maxH) / src.Height());
    // Enlargement uses whole factors up to 4, so source pixels stay equal in size: 64 into 232
    // gives 3.6, floored to 3.
    if (scale >= 1)
        scale = std::min(4.0f, std::floor(scale));
    int w = std::max(1, static_cast<int>(src.Width() * scale)),
        h = std::max(1, static_cast<int>(src.Height() * scale));
    Canvas out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
        {
            int x0 = static_cast<int>(x / scale), y0 = static_cast<int>(y / scale);
            // At least one source pixel is read per output pixel. At scale 3, x = 4 gives x0 = 1
            // and an end of 1, raised to 2.
            int x1 = std::max(x0 + 1, static_cast<int>((x + 1) / scale));
            int y1 = std::max(y0 + 1, static_cast<int>((y + 1) / scale));
            // Premultiplied average, so transparent pixels do not darken edges.
            float r = 0, g = 0, b = 0, a = 0;
            int n = 0;
            for (int j = y0; j < std::min(y1, src.Height()); ++j)
                for (int i = x0; i < std::min(x1, src.Width()); ++i)
                {
                    const Colour& p = src.At(i, j);
                    r += p.r * p.a;
                    g += p.g * p.a;
                    b += p.b * p.a;
                    a += p.a;
                    ++n;
                }
            // Colour is divided by summed alpha but alpha by the pixel count, so transparent
            // neighbours thin the result without tinting it. Fully transparent blocks are skipped,
            // which avoids dividing by zero.
            if (a > 0)
                out.At(x, y) = {r / a, g / a, b / a, a / n};
        }
    return out;
}

Canvas MakeContactSheet(const std::vector<Sheet>& sheets, const Canvas& fontTexture)
{
    static const PixelFont font;
    const int tile = 240, label = 36, columns = 8;
    int count = static_cast<int>(sheets.size()) + 1;
    // Rounds up: 29 sheets and the font make 30 tiles, and 37 / 8 gives 4 rows.
    int rows = (count + columns - 1) / columns;
    Canvas out(columns * tile, rows * (tile + label));
    out.Fill(Rgb(30, 34, 40));
    for (int i = 0; i < count; ++i)
    {
        int ox = (i % columns) * tile, oy = (i / columns) * (tile + label);
        // A checkerboard shows what is transparent.
        for (int y = 4; y < tile - 4; ++y)
            for (int x = 4; x < tile - 4; ++x)
                out.At(ox + x, oy + y) = ((x / 8 + y / 8) & 1) ? Rgb(92, 92, 100) : Rgb(70, 70, 78);
        // The last index is one past the end of sheets, so sheets[i] must not be touched when this
        // is true.
        bool isFont = i == count - 1;
        const Canvas& src = isFont ? fontTexture : sheets[i].image;
        float scale;
        Canvas small = FitInto(src, tile - 8, tile - 8, scale);
        int px = ox + (tile - small.Width()) / 2, py = oy + (tile - small.Height()) / 2;
        out.Blit(small, px, py);
        std::string name = isFont ? "DEFAULTFONT" : sheets[i].name;
        font.Draw(out, ox + 4, oy + tile + 2, name, 1, Rgb(240, 240, 240));
        if (isFont)
        {
            font.Draw(out, ox + 4, oy + tile + 18, "10 X 10 CELLS, ROWS FROM TOP", 1, Rgb(170, 200, 255));
            continue;
        }
        const Sheet& s = sheets[i];
        std::string info = std::to_string(s.columns) + "X" + std::to_string(s.rows) + " " +
                           std::to_string(s.frames) + "F " + std::to_string(s.image.Width()) + "X" +
                           std::to_string(s.image.Height());
        font.Draw(out, ox + 4, oy + tile + 18, info, 1, Rgb(170, 200, 255));
        // Cell borders and frame numbers (frame 0 is the bottom-left cell).
        if (s.columns * s.rows > 1)
            for (int k = 0; k < s.columns * s.rows; ++k)
            {
                int cx = px + static_cast<int>(s.FrameX(k) * scale),
                    cy = py + static_cast<int>(s.FrameY(k) * scale);
                int cw = static_cast<int>(s.FrameWidth() * scale),
                    ch = static_cast<int>(s.FrameHeight() * scale);
                Colour edge = Rgb(0, 230, 255, 0.8f);
                out.FillRect(cx, cy, cw, 1, edge);
                out.FillRect(cx, cy + ch - 1, cw, 1, edge);
                out.FillRect(cx, cy, 1, ch, edge);
                out.FillRect(cx + cw - 1, cy, 1, ch, edge);
                // Cells beyond the frame count get a dash, as in a 2 x 2 sheet holding 3 frames.
                std::string n = k < s.frames ? std::to_string(k) : "-";
                out.FillRect(cx + 1, cy + 1, font.Measure(n, 1) + 3, 14, Rgb(0, 0, 0, 0.7f));
                font.Draw(out, cx + 2, cy + 2, n, 1, Rgb(255, 230, 0));
            }
    }
    return out;
}
} // namespace Content
