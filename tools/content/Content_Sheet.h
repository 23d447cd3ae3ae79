#pragma once
// A sprite sheet: frames fill the bottom row of the image left to right, then the
// row above (frame 0 is the bottom-left cell of the picture as it is viewed).
#include <string>
#include <vector>

#include "tools/content/Content_Canvas.h"

namespace Content
{
struct Sheet
{
    std::string name;
    int columns;
    int rows;
    int frames;
    Canvas image;

    Sheet(std::string n, int c, int r, int f, int width, int height)
        : name(std::move(n)), columns(c), rows(r), frames(f), image(width, height)
    {
    }
    int FrameWidth() const { return image.Width() / columns; }
    int FrameHeight() const { return image.Height() / rows; }
    // Top-left corner of frame k in image (top-down) pixels.
    int FrameX(int k) const { return (k % columns) * FrameWidth(); }
    int FrameY(int k) const { return (rows - 1 - k / columns) * FrameHeight(); }
    void PutFrame(int k, const Canvas& frame)
    {
        for (int y = 0; y < frame.Height(); ++y)
            for (int x = 0; x < frame.Width(); ++x)
                image.At(FrameX(k) + x, FrameY(k) + y) = frame.At(x, y);
    }
};

// The asset families; each returns its sheets in a fixed order.
std::vector<Sheet> MakeEffectSheets();
std::vector<Sheet> MakeInterfaceSheets();
std::vector<Sheet> MakeCharacterSheets();
std::vector<Sheet> MakeRoomSheets();
} // namespace Content
