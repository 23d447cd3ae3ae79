/*
 * Turns a sprite frame's column and row into a texture matrix, and streams an animation's frames,
 * name, loop range and cell size. Save and Load must visit the fields in the same order, because
 * nothing in the stream marks which field comes next. The sheet itself is not stored: Load passes
 * its base name to LoadSheet, which looks in the rendering application's animation directory.
 */
#include "render/scene/Engine_SpriteAnimation.h"

#include "foundation/core/Core_File.h"
#include "render/renderer/Internal_TextureOGL.h"
#include "render/scene/Engine_RenderingApplication.h"

namespace Engine
{
namespace
{
// The sheet of that base name in the rendering application's animation
// directory, with mipmaps. An animation saved without a sheet gets none.
Core::Pointer<Renderer::ITexture> LoadSheet(const Core::String& baseName)
{
    if (baseName.empty())
        return nullptr;
    const RenderingApplication* application = RenderingApplication::GetInstance();
    Core::String path = application ? application->GetAnimationDirectory() : Core::String();
    path += "\\";
    path += baseName;
    return Renderer::TextureOGL::Load(path, true);
}
} // namespace

// The loop end is the index of the last frame, so 8 frames give 7; an empty list gives 0 rather
// than -1.
SpriteAnimation::SpriteAnimation(const Core::Pointer<Renderer::ITexture>& texture, int32_t frameWidth,
                                 int32_t frameHeight, const std::vector<SpriteFrame>& frames)
    : frames(frames), texture(texture), loopEnd(frames.empty() ? 0 : static_cast<int32_t>(frames.size()) - 1),
      frameWidth(frameWidth), frameHeight(frameHeight)
{
}

Core::Object* SpriteAnimation::Clone() const
{
    return new (__FILE__, __LINE__) SpriteAnimation(*this);
}

Math::Matrix4 SpriteAnimation::GetTextureMatrix(const SpriteFrame& frame) const
{
    // Without a sheet there is no cell to pick; dividing by its size would
    // give infinities.
    if (!texture || texture->GetWidth() <= 0 || texture->GetHeight() <= 0)
        return Math::Matrix4();
    // With 64 by 64 cells on a 256 by 128 sheet, su is 0.25 and sv 0.5; column 3, row 1 then gives
    // tu 0.75 and tv 0.5.
    const float su = static_cast<float>(static_cast<double>(frameWidth) / texture->GetWidth());
    const float sv = static_cast<float>(static_cast<double>(frameHeight) / texture->GetHeight());
    // The mask wraps the index, so column 256 picks the same cell as column 0.
    const float tu = su * static_cast<float>(frame.column & 0xFF);
    const float tv = sv * static_cast<float>(frame.row & 0xFF);
    return Math::Matrix4::Translation(tu, tv, 0.0f) * Math::Matrix4::Scaling(su, sv, 1.0f);
}

void SpriteAnimation::Save(Core::File& file)
{
    file.WriteUInt32(static_cast<uint32_t>(frames.size()));
    for (const SpriteFrame& frame : frames)
    {
        file.WriteInt32(frame.column);
        file.WriteInt32(frame.row);
        file.WriteFloat(frame.delay);
    }
    Core::WriteCoreString(file, name);
    // The sheet is found again in the animation directory of the loading
    // program, so only its base name is kept.
    Core::WriteCoreString(file, texture ? BaseFileName(texture->GetFileName()) : Core::String());
    file.WriteInt32(loopStart);
    file.WriteInt32(loopEnd);
    file.WriteInt32(frameWidth);
    file.WriteInt32(frameHeight);
}

void SpriteAnimation::Load(Core::File& file)
{
    const uint32_t count = file.ReadUInt32();
    // One frame record takes 12 bytes: two 32-bit integers and a float. The count is checked
    // before the reserve, so a damaged count does not drive the allocation.
    if (file.HasFailed() || !file.CanRead(count, 12))
        return;
    // Frames are appended to those already held, so only an animation with an empty list ends up
    // with just the stored ones.
    frames.reserve(frames.size() + count);
    for (uint32_t i = 0; i < count; ++i)
    {
        SpriteFrame frame;
        frame.column = file.ReadInt32();
        frame.row = file.ReadInt32();
        frame.delay = file.ReadFloat();
        frames.push_back(frame);
    }
    Core::ReadCoreString(file, name);
    Core::String textureName;
    Core::ReadCoreString(file, textureName);
    loopStart = file.ReadInt32();
    loopEnd = file.ReadInt32();
    frameWidth = file.ReadInt32();
    frameHeight = file.ReadInt32();
    if (file.HasFailed())
        return;
    texture = LoadSheet(BaseFileName(textureName));
}

Core::String BaseFileName(const Core::String& path)
{
    // "a\b/c.png" gives "c.png"; a path ending in a separator gives an empty name, which LoadSheet
    // takes as no sheet.
    const size_t last = path.find_last_of("\\/");
    if (last == Core::String::npos)
        return path;
    return Core::String(path.substr(last + 1));
}
} // namespace Engine
