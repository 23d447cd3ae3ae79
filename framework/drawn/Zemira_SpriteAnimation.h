#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_Object.h"
#include "foundation/core/Core_Pointer.h"
#include "foundation/core/Core_String.h"
#include "render/scene/Engine_SpriteAnimation.h"

namespace Zemira
{
// One animation of a sprite cut from a sheet: the image is a grid of equal
// cells, frame i is the cell at column i mod columns and row i div columns,
// row 0 being the bottom row of the image (so frame 0 is the bottom-left
// cell). The level builders make one per animation and hand a list of them
// to a sprite, which keeps only the drawable animations.
class SpriteAnimation : public Core::Object
{
public:
    // Loads the sheet through the texture cache (with mipmaps) and makes one
    // frame per delay. Zero columns or rows are read as 1.
    SpriteAnimation(const Core::String& texturePath, uint32_t columns, uint32_t rows,
                    const std::vector<float>& delays);
    SpriteAnimation(const SpriteAnimation&) = delete;
    SpriteAnimation& operator=(const SpriteAnimation&) = delete;

    void PushToLua(lua_State* state) override { PushToScriptAs(state, "SpriteAnimation"); }

    // Names this animation and the drawable one; sprites select animations
    // by these names.
    void SetName(const Core::String& value);
    const Core::String& GetName() const { return name; }

    const Core::Pointer<Engine::SpriteAnimation>& GetEngineAnimation() const { return engineAnimation; }
    int32_t GetFrameWidth() const { return frameWidth; }
    int32_t GetFrameHeight() const { return frameHeight; }
    uint32_t GetFramesCount() const;
    // 0 for an index that names no frame.
    float GetFrameDelay(uint32_t frame) const;
    // The loop range of the drawable animation.
    void SetLoopStartingFrame(uint32_t frame);
    uint32_t GetLoopStartingFrame() const;
    void SetLoopEndingFrame(uint32_t frame);
    uint32_t GetLoopEndingFrame() const;

private:
    Core::Pointer<Engine::SpriteAnimation> engineAnimation;
    std::vector<Engine::SpriteFrame> frames;
    Core::String name;
    int32_t frameWidth = 0;
    int32_t frameHeight = 0;
    uint32_t loopStartingFrame = 0;
    uint32_t loopEndingFrame = 0;
};
} // namespace Zemira
