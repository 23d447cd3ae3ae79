/*
 * Plays frame animations and draws the current frame as one textured quad under the parent's world
 * matrix. Update advances the clock through StepAnimation; Draw has BuildRenderItem fill in
 * matrices, color and texture, culls the quad's box and queues the item. Both depend on the
 * current animation and frame indices, which the setters, Play and the stepping change. Save and
 * Load must handle the fields in the same order.
 */
#include "render/scene/Engine_Sprite.h"

#include "foundation/core/Core_File.h"
#include "foundation/math/Math_ClassificationResult.h"
#include "render/scene/Engine_BoxCorners.h"
#include "render/scene/Engine_Group.h"
#include "render/scene/Engine_SceneGraph.h"
#include "render/scene/Internal_RenderQueue.h"

namespace Engine
{
Sprite::Sprite() : color(0, 0, 0, 1) {}

Sprite::Sprite(const std::vector<Core::Pointer<SpriteAnimation>>& animations) : animations(animations)
{
    // A box of size 1 in x and y, centered on the origin; QuadMatrix scales it, so a frame of 64
    // by 32 gives a box of 64 by 32 before the parent's matrix.
    boundingVolume.SetBox(BoxFromExtents(-0.5f, 0.5f, -0.5f, 0.5f, -1.0f, 0.0f));
}

Core::Object* Sprite::Clone() const
{
    return new (__FILE__, __LINE__) Sprite(*this);
}

void Sprite::Save(Core::File& file)
{
    Node::Save(file);
    file.WriteUInt32(static_cast<uint32_t>(animations.size()));
    for (const auto& animation : animations)
        file.WriteObject(animation.Get());
    Math::WriteVector4D(file, color);
    file.WriteFloat(opacity);
    file.WriteFloat(frameTime);
    file.WriteFloat(speed);
    file.WriteInt32(currentFrame);
    file.WriteInt32(currentAnimation);
    file.WriteBool(endOfAnimation);
    file.WriteBool(loop);
    file.WriteBool(playing);
    file.WriteBool(paused);
    file.WriteBool(flipHorizontal);
    file.WriteBool(flipVertical);
}

void Sprite::Load(Core::File& file)
{
    Node::Load(file);
    const uint32_t count = file.ReadUInt32();
    // Every reference takes at least one byte.
    if (file.HasFailed() || !file.CanRead(count))
        return;
    for (uint32_t i = 0; i < count && !file.HasFailed(); ++i)
        animations.push_back(file.ReadObjectAs<SpriteAnimation>());
    Math::ReadVector4D(file, color);
    opacity = file.ReadFloat();
    frameTime = file.ReadFloat();
    speed = file.ReadFloat();
    currentFrame = file.ReadInt32();
    currentAnimation = file.ReadInt32();
    endOfAnimation = file.ReadBool();
    loop = file.ReadBool();
    playing = file.ReadBool();
    paused = file.ReadBool();
    flipHorizontal = file.ReadBool();
    flipVertical = file.ReadBool();
    if (file.HasFailed())
        return;
    // Drawing and stepping index the current animation and frame unchecked.
    bool valid = true;
    // A null entry fails the load, because FindAnimationIndex dereferences each entry it visits
    // without a test.
    for (const auto& animation : animations)
        valid = valid && animation;
    if (animations.empty())
        valid = valid && currentAnimation == 0 && currentFrame == 0;
    else if (valid && !HasCurrentAnimation())
        valid = false;
    else if (valid)
    {
        const int32_t frames = GetCurrentAnimation()->GetFramesCount();
        // With 8 frames the indices 0 to 7 pass; an animation without frames accepts only 0.
        valid = frames == 0 ? currentFrame == 0 : currentFrame >= 0 && currentFrame < frames;
    }
    if (!valid)
        file.SetFailed();
}

void Sprite::Update(float dt)
{
    CallUpdateCallback(dt);
    StepAnimation(dt);
}

// Moves on by one frame at most per call, however large dt is; time beyond the delay is dropped
// and not carried over.
void Sprite::StepAnimation(float dt)
{
    if (!playing || !HasCurrentAnimation())
        return;
    const SpriteAnimation& animation = *GetCurrentAnimation();
    const int32_t frameCount = animation.GetFramesCount();
    if (frameCount == 0 || currentFrame < 0 || currentFrame >= frameCount)
        return;
    // In a loop the flag thus lasts until the next step. After a run without looping, playing is
    // off and the return above keeps the flag set for Play to see.
    endOfAnimation = false;
    frameTime += speed * dt;
    // The delay must be exceeded, not just reached: with a delay of 0.1, a speed of 1 and steps of
    // 0.04, the third step changes the frame.
    if (!(animation.GetFrame(currentFrame).delay < frameTime))
        return;
    frameTime = 0.0f;
    ++currentFrame;
    // The loop includes loopEnd: with loopStart 2 and loopEnd 5, frame 6 becomes 2. Without
    // looping, 8 frames end at frame 7, which stays shown.
    const int32_t limit = loop ? animation.loopEnd + 1 : frameCount;
    const int32_t restart = loop ? animation.loopStart : frameCount - 1;
    if (currentFrame >= limit)
    {
        currentFrame = restart;
        endOfAnimation = true;
        if (!loop)
            playing = false;
    }
}

void Sprite::Play(bool flag)
{
    if (flag)
    {
        // Only a run that reached its end starts over; after a pause the frame is kept.
        if (!playing && !paused && endOfAnimation)
            currentFrame = 0;
        playing = true;
        paused = false;
        return;
    }
    playing = false;
    paused = false;
    // Stopping rewinds, unlike Pause, which keeps the frame.
    currentFrame = 0;
}

void Sprite::Pause()
{
    playing = false;
    paused = true;
}

// An index outside the animation is ignored. Choosing the frame already shown keeps its elapsed
// time unless forced, but endOfAnimation is cleared either way, so Play then goes on from this
// frame.
void Sprite::SetCurrentFrameIndex(int32_t index, bool force)
{
    if (!HasCurrentAnimation() || index < 0 || index >= GetCurrentAnimation()->GetFramesCount())
        return;
    if (force || index != currentFrame)
    {
        currentFrame = index;
        frameTime = 0.0f;
    }
    endOfAnimation = false;
}

void Sprite::GoToFirstFrame(bool force)
{
    if (!HasCurrentAnimation() || GetCurrentAnimation()->GetFramesCount() == 0)
        return;
    SetCurrentFrameIndex(0, force);
}

void Sprite::GoToLastFrame(bool force)
{
    if (!HasCurrentAnimation() || GetCurrentAnimation()->GetFramesCount() == 0)
        return;
    SetCurrentFrameIndex(GetCurrentAnimation()->GetFramesCount() - 1, force);
}

void Sprite::SetCurrentAnimationIndex(int32_t index, bool force)
{
    if (index < 0 || index >= GetAnimationsCount() || (index == currentAnimation && !force))
        return;
    currentAnimation = index;
    // An animation without frames leaves the old frame index in place; stepping and drawing check
    // it against the frame count before use.
    if (GetCurrentAnimation()->GetFramesCount() > 0)
    {
        currentFrame = 0;
        frameTime = 0.0f;
        endOfAnimation = false;
    }
}

// The first of several equal names wins. An unknown name gives 0, so SetCurrentAnimationName then
// picks the first animation.
int32_t Sprite::FindAnimationIndex(const Core::String& wanted) const
{
    for (size_t i = 0; i < animations.size(); ++i)
        if (animations[i]->name == wanted)
            return static_cast<int32_t>(i);
    return 0;
}

void Sprite::SetCurrentAnimationName(const Core::String& wanted, bool force)
{
    SetCurrentAnimationIndex(FindAnimationIndex(wanted), force);
}

// Callers check HasCurrentAnimation first. Flipping negates the scale, which mirrors the quad
// about its origin: a frame 64 wide gets an x scale of -64.
Math::Matrix4 Sprite::QuadMatrix(const Math::Matrix4& parentWorld) const
{
    const SpriteAnimation& animation = *GetCurrentAnimation();
    const float sx = flipHorizontal ? -1.0f : 1.0f;
    const float sy = flipVertical ? -1.0f : 1.0f;
    return parentWorld * Math::Matrix4::Scaling(sx * static_cast<float>(animation.frameWidth),
                                                sy * static_cast<float>(animation.frameHeight), 1.0f);
}

// Without a current animation there is no frame size to scale by, so the box is returned as it
// last was.
Math::BoundingBox Sprite::GetWorldBoundingBox()
{
    if (HasCurrentAnimation())
        boundingVolume.Transform(QuadMatrix(parent ? parent->GetWorldMatrix() : Math::Matrix4()));
    return boundingVolume.GetBox();
}

bool Sprite::BuildRenderItem(RenderItem& item) const
{
    if (!visible || !HasCurrentAnimation())
        return false;
    const SpriteAnimation& animation = *GetCurrentAnimation();
    item.worldMatrix = QuadMatrix(parent ? parent->worldMatrix : Math::Matrix4());
    // A frame index out of range gets the identity instead of reading past the frames.
    item.textureMatrix = currentFrame >= 0 && currentFrame < animation.GetFramesCount()
                             ? animation.GetTextureMatrix(animation.GetFrame(currentFrame))
                             : Math::Matrix4();
    // Alpha comes from opacity; the fourth component of color is not used here.
    item.color = Math::Vector4D(color.x, color.y, color.z, opacity);
    item.texture = animation.texture;
    item.range = 0;
    item.primitiveType = 4;
    item.spriteQuad = true;
    item.overlay = screenSpace;
    return true;
}

void Sprite::Draw()
{
    RenderItem item;
    if (!BuildRenderItem(item))
        return;
    if (!screenSpace)
    {
        // The item's matrix already holds the frame size, so the box comes out as large as the
        // quad.
        boundingVolume.Transform(item.worldMatrix);
        const SceneGraph* sceneGraph = SceneGraph::GetCurrent();
        if (sceneGraph && sceneGraph->viewFrustum.Classify(boundingVolume.GetBox()) == Math::OUTSIDE)
            return;
    }
    if (RenderQueue* queue = RenderQueue::GetInstance())
        queue->Add(item);
}
} // namespace Engine
