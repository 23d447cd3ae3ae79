#pragma once

// A level seen pixel for pixel, for the tests of the framework's drawn
// objects: a camera of 45 degrees stands at the distance from which one world
// unit at depth 0 covers one pixel, looking down the z axis at the origin,
// which lands on the window's centre; one viewport covers the window through
// it. Sprite sheets and fonts are written by the tests themselves.

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "foundation/math/Math_Vector4D.h"
#include "framework/drawn/Zemira_Camera.h"
#include "framework/drawn/Zemira_Viewport.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/loop/Zemira_Level.h"
#include "tests/render/renderer/ImageFixtures.h"
#include "tests/support/GLFrame.h"
#include "tests/support/GameHarness.h"

namespace DrawnTest
{
using TestImages::Pixel;

constexpr Pixel kRed{255, 0, 0, 255};
constexpr Pixel kGreen{0, 255, 0, 255};
constexpr Pixel kBlue{0, 0, 255, 255};
constexpr Pixel kWhite{255, 255, 255, 255};
constexpr Pixel kClear{0, 0, 0, 0};

// Where a camera of 45 degrees sees one unit per pixel at depth 0 in a
// window of that height.
float PixelExactDistance(int32_t windowHeight);

// A sheet of columns x rows cells of one colour each; cells are given bottom
// row first, left to right (cell i: column i mod columns, row i div columns
// counted from the image's bottom). Returns the file's path.
std::string WriteSheet(const TestImages::TempFolder& folder, const std::string& name, int32_t cellWidth,
                       int32_t cellHeight, int32_t columns, int32_t rows, const std::vector<Pixel>& cells);

// The font cells, its page and its glyph advance.
constexpr int32_t kFontCell = 16;
constexpr int32_t kFontPage = 160;
constexpr int32_t kFontAdvance = 10;

// A font of 16-pixel cells on a 160-pixel page: every glyph advances 10 with
// spacing and offset 0; the cells of the painted characters are solid, the
// rest transparent. Returns the path without extension, as fonts are named.
std::string WriteFont(const TestImages::TempFolder& folder, const std::string& name,
                      const std::map<char, Pixel>& painted);
// The same font's files at `base` + ".png" and ".fbf"; returns `base`.
std::string WriteFontFiles(const std::string& base, const std::map<char, Pixel>& painted);

// A harness game running one level "drawn": one layer with a collision grid
// over the window, the camera and the viewport (clear colour black), then
// whatever `fill` adds. The constructor runs the game to its first update.
class DrawnLevel
{
public:
    using Fill = std::function<void(DrawnLevel&)>;

    explicit DrawnLevel(Fill fill = nullptr, int32_t width = 160, int32_t height = 120);

    // One update of dt seconds (the frame's drawing included), outside the
    // harness's clock.
    void Update(float dt) { game->Update(dt); }
    std::vector<uint8_t> ReadPixels() const;
    // The pixel showing the world point (x, y) at depth 0.
    ::Test::RGB At(const std::vector<uint8_t>& pixels, int32_t x, int32_t y) const;
    // Whether any pixel within `radius` of the world point is lit in the
    // colour: lines are smoothed, so a line's pixels carry its colour at
    // part strength (each channel of the colour above 40, the others dark).
    bool Near(const std::vector<uint8_t>& pixels, int32_t x, int32_t y, const ::Test::RGB& color,
              int32_t radius = 1) const;

    TestImages::TempFolder folder;
    ::Test::GameHarness harness{::Test::GameHarness::Drawing::FullWindow};
    int32_t width;
    int32_t height;
    Zemira::Game* game = nullptr;
    Zemira::Level* level = nullptr;
    Zemira::Layer* layer = nullptr;
    Zemira::Camera* camera = nullptr;
    Zemira::Viewport* viewport = nullptr;
};
} // namespace DrawnTest
