/*
 * Cuts a sheet image into equal cells and wraps them in a drawable engine animation. The
 * constructor loads the texture, derives the cell size and builds the frame list. The setters then
 * write each value both here and to the engine animation, while the frame count, delays and loop
 * range are read back from the engine animation.
 */
#include "framework/drawn/Zemira_SpriteAnimation.h"

#include <algorithm>

#include "render/renderer/Internal_TextureOGL.h"

namespace Zemira
{
SpriteAnimation::SpriteAnimation(const Core::String& texturePath, uint32_t columns, uint32_t rows,
                                 const std::vector<float>& delays)
{
    // A grid needs at least one cell each way; 0 would divide by zero.
    columns = std::max(columns, 1u);
    rows = std::max(rows, 1u);
    Core::Pointer<Renderer::ITexture> texture = Renderer::TextureOGL::Load(texturePath, true);
    // Integer division drops leftover pixels: a sheet 130 wide in 4 columns gives cells of 32.
    frameWidth = texture->GetWidth() / static_cast<int32_t>(columns);
    frameHeight = texture->GetHeight() / static_cast<int32_t>(rows);
    frames.reserve(delays.size());
    for (size_t i = 0; i < delays.size(); ++i)
    {
        Engine::SpriteFrame frame;
        // Frames fill a row before the next one starts: with 4 columns, frame 6 lands at column 2,
        // row 1.
        frame.column = static_cast<int32_t>(i % columns);
        frame.row = static_cast<int32_t>(i / columns);
        frame.delay = delays[i];
        frames.push_back(frame);
    }
    engineAnimation =
        new (__FILE__, __LINE__) Engine::SpriteAnimation(texture, frameWidth, frameHeight, frames);
}

void SpriteAnimation::SetName(const Core::String& value)
{
    name = value;
    engineAnimation->SetName(value);
}

uint32_t SpriteAnimation::GetFramesCount() const
{
    return static_cast<uint32_t>(engineAnimation->GetFramesCount());
}

float SpriteAnimation::GetFrameDelay(uint32_t frame) const
{
    return frame < GetFramesCount() ? engineAnimation->GetFrame(static_cast<int32_t>(frame)).delay : 0.0f;
}

void SpriteAnimation::SetLoopStartingFrame(uint32_t frame)
{
    loopStartingFrame = frame;
    engineAnimation->SetLoopStartingFrame(static_cast<int32_t>(frame));
}

uint32_t SpriteAnimation::GetLoopStartingFrame() const
{
    // The stored value answers only while there is no engine animation.
    return engineAnimation ? static_cast<uint32_t>(engineAnimation->GetLoopStartingFrame())
                           : loopStartingFrame;
}

void SpriteAnimation::SetLoopEndingFrame(uint32_t frame)
{
    loopEndingFrame = frame;
    engineAnimation->SetLoopEndingFrame(static_cast<int32_t>(frame));
}

uint32_t SpriteAnimation::GetLoopEndingFrame() const
{
    return engineAnimation ? static_cast<uint32_t>(engineAnimation->GetLoopEndingFrame()) : loopEndingFrame;
}
} // namespace Zemira
