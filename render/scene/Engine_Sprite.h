#pragma once

#include <cstdint>
#include <vector>

#include "foundation/core/Core_Pointer.h"
#include "foundation/math/Math_BoundingBox.h"
#include "foundation/math/Math_Vector4D.h"
#include "render/scene/Engine_Node.h"
#include "render/scene/Engine_RenderItem.h"
#include "render/scene/Engine_SpriteAnimation.h"

namespace Engine
{
// A scene-graph leaf drawing one textured quad: the current frame of its
// current animation. Its position is its parent's translation and its size
// the frame size in world units; its own world matrix is not used.
class Sprite : public Node
{
public:
    // Made by name, to be filled by Load: no animations, colour black.
    Sprite();
    // Shares the animations; the box is the unit square, z from -1 to 0.
    explicit Sprite(const std::vector<Core::Pointer<SpriteAnimation>>& animations);
    Sprite(const Sprite& other) = default;

    Core::Object* Clone() const override;
    void Save(Core::File& file) override;
    // Fails the stream when the current animation or frame it reads does not
    // exist, since drawing indexes them.
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Engine::Sprite"; }
    uint32_t GetSize() const override { return sizeof(Sprite); }

    // The update callback, then one animation step.
    void Update(float dt) override;
    void Render(const Math::Frustum&) override { Draw(); }
    void RenderTree() override { Draw(); }
    void Draw() override;

    // Advances at most one frame: when the current frame's delay is strictly
    // less than the time gathered on it. Left-over time is dropped.
    void StepAnimation(float dt);
    // The item the sprite would submit, culling aside; false when there is
    // nothing to draw.
    bool BuildRenderItem(RenderItem& item) const;

    // True plays (a stopped sprite whose animation ended restarts at frame
    // 0); false stops and rewinds to frame 0.
    void Play(bool flag);
    void Pause();
    bool IsPlaying() const { return playing; }
    bool IsPaused() const { return paused; }
    bool IsEndOfAnimation() const { return endOfAnimation; }
    void SetLoop(bool flag) { loop = flag; }
    bool GetLoop() const { return loop; }
    void SetAnimationSpeed(float value) { speed = value; }
    float GetAnimationSpeed() const { return speed; }
    void SetFlipHorizontal(bool flag) { flipHorizontal = flag; }
    bool GetFlipHorizontal() const { return flipHorizontal; }
    void SetFlipVertical(bool flag) { flipVertical = flag; }
    bool GetFlipVertical() const { return flipVertical; }
    void SetOpacity(float value) { opacity = value; }
    void SetColor(const Math::Vector4D& value) { color = value; }

    int32_t GetCurrentFrameIndex() const { return currentFrame; }
    const SpriteFrame& GetCurrentFrame() const { return GetCurrentAnimation()->GetFrame(currentFrame); }
    void SetCurrentFrameIndex(int32_t index, bool force);
    void GoToFirstFrame(bool force);
    void GoToLastFrame(bool force);

    int32_t GetAnimationsCount() const { return static_cast<int32_t>(animations.size()); }
    // No range check.
    const Core::Pointer<SpriteAnimation>& GetAnimation(int32_t index) const
    {
        return animations[static_cast<size_t>(index)];
    }
    int32_t GetCurrentAnimationIndex() const { return currentAnimation; }
    Core::String GetCurrentAnimationName() const { return GetCurrentAnimation()->name; }
    void SetCurrentAnimationIndex(int32_t index, bool force);
    // The first animation of that name, byte for byte; 0 when none has it.
    int32_t FindAnimationIndex(const Core::String& name) const;
    // An unknown name therefore selects animation 0.
    void SetCurrentAnimationName(const Core::String& name, bool force);

    // The current frame's box in world space, through the parent's world
    // matrix as the parent computes it.
    Math::BoundingBox GetWorldBoundingBox();

    std::vector<Core::Pointer<SpriteAnimation>> animations;
    Math::Vector4D color{1, 1, 1, 1};
    float opacity = 1.0f;
    float frameTime = 0.0f;
    float speed = 1.0f;
    int32_t currentFrame = 0;
    int32_t currentAnimation = 0;
    bool endOfAnimation = false;
    bool loop = true;
    bool playing = false;
    bool paused = false;
    bool flipHorizontal = false;
    bool flipVertical = false;

private:
    const Core::Pointer<SpriteAnimation>& GetCurrentAnimation() const
    {
        return GetAnimation(currentAnimation);
    }
    bool HasCurrentAnimation() const
    {
        return currentAnimation >= 0 && currentAnimation < GetAnimationsCount();
    }
    // Parent world x scaling by the signed frame size.
    Math::Matrix4 QuadMatrix(const Math::Matrix4& parentWorld) const;
};
} // namespace Engine
