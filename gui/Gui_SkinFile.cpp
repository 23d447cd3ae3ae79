/*
 * Turns a skin file into states and a state into nine textured rectangles. ReadSkinStates fills
 * the list, LayOutSkinState computes sizes, borders and texture corners for one state, and
 * PlaceSkinParts then sets positions from the borders stored in the same SkinParts. Layout must
 * therefore come before placing, and must be repeated when the state, the image size or the
 * texture size changes, while a mere move needs placing alone.
 */
#include "gui/Gui_SkinFile.h"

#include "foundation/core/Core_File.h"

namespace GUI
{
bool ReadSkinStates(Core::File& file, std::vector<SkinState>& states)
{
    states.clear();
    const uint32_t count = file.ReadUInt32();
    // The count is checked against what the file holds before anything is made.
    if (file.HasFailed() || !file.CanRead(count, kSkinStateSize))
        return false;
    states.resize(count);
    for (SkinState& state : states)
    {
        // The list order is the order of the floats in the file, so it must not be rearranged.
        for (float* value : {&state.x, &state.y, &state.width, &state.height, &state.leftCut, &state.rightCut,
                             &state.bottomCut, &state.topCut})
            *value = file.ReadFloat();
    }
    // A read that fails partway would leave some states with wrong numbers, so none are handed
    // out.
    if (file.HasFailed())
    {
        states.clear();
        return false;
    }
    return true;
}

namespace
{
float ClampInto(float value, float limit)
{
    if (value < 0.0f)
        return 0.0f;
    if (value > limit)
        return limit;
    return value;
}
} // namespace

void LayOutSkinState(const SkinState& state, float width, float height, float textureWidth,
                     float textureHeight, SkinParts& out)
{
    out.left = state.leftCut;
    // Cuts are measured from the left and bottom edges, so the right and top borders are what lies
    // beyond the far cut: width 64 with rightCut 56 gives a right border of 8.
    out.right = state.width - state.rightCut;
    out.top = state.height - state.topCut;
    out.bottom = state.bottomCut;

    // Borders of 8 and 8 at width 200 give columns of 8, 184 and 8. At width 10 the middle would
    // be -6 and is clamped to 0, giving 8, 0 and 8.
    const float columnWidths[3] = {ClampInto(out.left, width), ClampInto(width - out.left - out.right, width),
                                   ClampInto(out.right, width)};
    // Rows from the top.
    const float rowHeights[3] = {ClampInto(out.top, height), ClampInto(height - out.top - out.bottom, height),
                                 ClampInto(out.bottom, height)};
    const float uShift = state.x / textureWidth;
    const float vShift = state.y / textureHeight;
    // For x 64, width 64 and cuts 8 and 56 on a texture 256 wide, the column edges are 0.25,
    // 0.28125, 0.46875 and 0.5.
    const float u[4] = {uShift, uShift + state.leftCut / textureWidth, uShift + state.rightCut / textureWidth,
                        uShift + state.width / textureWidth};
    // From the bottom of the region.
    const float v[4] = {vShift, vShift + state.bottomCut / textureHeight,
                        vShift + state.topCut / textureHeight, vShift + state.height / textureHeight};

    for (int row = 0; row < 3; ++row)
    {
        for (int column = 0; column < 3; ++column)
        {
            TRectangle& part = out.parts[static_cast<size_t>(row * 3 + column)];
            part.SetWidth(columnWidths[column]);
            part.SetHeight(rowHeights[row]);
            const float lowU = u[column], highU = u[column + 1];
            // Rows count from the top but v from the bottom, so row 0 takes v[2] to v[3] and row 2
            // takes v[0] to v[1].
            const float lowV = v[2 - row], highV = v[3 - row];
            part.SetCorner(0, Math::Point2D(lowU, lowV));
            part.SetCorner(1, Math::Point2D(highU, lowV));
            part.SetCorner(2, Math::Point2D(highU, highV));
            part.SetCorner(3, Math::Point2D(lowU, highV));
        }
    }
}

void PlaceSkinParts(const Math::Point2D& position, float width, float height, SkinParts& parts)
{
    // With x 100, width 200 and borders of 8, the columns start at 100, 108 and 292.
    const float columns[3] = {position.x, position.x + parts.left, position.x + width - parts.right};
    // Rows from the top.
    const float rows[3] = {position.y + height - parts.top, position.y + parts.bottom, position.y};
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            parts.parts[static_cast<size_t>(row * 3 + column)].SetPosition(
                Math::Point2D(columns[column], rows[row]));
}
} // namespace GUI
