#pragma once

#include <array>
#include <vector>

#include "foundation/math/Math_Point2D.h"
#include "gui/Gui_TRectangle.h"

namespace Core
{
class File;
}

namespace GUI
{
// One visual state of a nine-part skin: the state's region of the texture
// (x, y, width, height) and the two vertical and two horizontal cuts that
// divide it into three columns and three rows, measured from the region's
// left and bottom edges. Texture pixels.
struct SkinState
{
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
    float leftCut = 0.0f;
    float rightCut = 0.0f;
    float bottomCut = 0.0f;
    float topCut = 0.0f;
};
constexpr uint32_t kSkinStateSize = 32;

// Reads a ".gui" skin file: uint32 n, then n states of eight float32
// (little-endian). False, with no states, when the file is missing, or holds
// fewer bytes than its count announces; bytes after the states are ignored.
bool ReadSkinStates(Core::File& file, std::vector<SkinState>& states);

// The nine parts of a skin drawn at some size, in the order top-left,
// top-middle, top-right, middle-left, centre, middle-right, bottom-left,
// bottom-middle, bottom-right, with the state's border sizes.
struct SkinParts
{
    std::array<TRectangle, 9> parts;
    float left = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
    float bottom = 0.0f;
};

// Lays a state out at width x height on a texture of the given size: part
// sizes (clamped into the image's size; corners keep their pixel size while
// edges and centre stretch), and each part's texture corners. Positions stay.
void LayOutSkinState(const SkinState& state, float width, float height, float textureWidth,
                     float textureHeight, SkinParts& out);
// Places the parts of an image whose bottom-left corner is at position,
// from the borders as laid out (not clamped: a small image's parts overlap).
void PlaceSkinParts(const Math::Point2D& position, float width, float height, SkinParts& parts);
} // namespace GUI
