#pragma once

#include "render/renderer/Renderer_State.h"

namespace Renderer
{
// The settings of one texture unit. Codes: environment mode 0 replace,
// 1 decal, 2 modulate, anything else blend; filter 0 nearest, 1 linear
// (trilinear when the texture has mipmaps); wrap 0 repeat, 1 clamp, 2 clamp
// to edge, 3 clamp to border, anything else clamp. The unit it belongs to is
// its class (TextureUnit0State ... TextureUnit7State).
class TexturingState : public State
{
public:
    int32_t environmentMode = 1;
    int32_t filter = 0;
    int32_t wrapS = 0;
    int32_t wrapT = 0;
    bool enabled = false;
    bool generateCoordinates = false;
    bool oneDimensional = false;

    TexturingState& operator=(const TexturingState& other);

    // Restores the four codes and clears enabled; the coordinate-generation
    // and one-dimensional flags stay as they are.
    void Reset() override;

    // Compares the values only, whatever the unit.
    bool operator==(const TexturingState& other) const;

protected:
    TexturingState() = default;
    TexturingState(const TexturingState& other) = default;
};
} // namespace Renderer
