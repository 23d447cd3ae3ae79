/*
 * Puts an animated engine sprite under a game object and links it to the collision system. Most
 * methods forward to the node and fall back to zero, false or no action when there is none. On
 * each internal update of a sprite with a collision id, the node's current animation, frame and
 * flips go to the collision body, so that the collision shape follows the picture. The file also
 * tests a sprite against a viewport's camera and finds sprites by id in the current level.
 */
#include "framework/drawn/Zemira_Sprite.h"

#include <algorithm>

#include "collision/Collision_DynamicObject.h"
#include "foundation/math/Math_ClassificationResult.h"
#include "foundation/math/Math_Frustum.h"
#include "framework/drawn/Zemira_Camera.h"
#include "framework/drawn/Zemira_Circle.h"
#include "framework/drawn/Zemira_Line.h"
#include "framework/drawn/Zemira_Viewport.h"
#include "framework/loop/Zemira_Game.h"

namespace Zemira
{
Sprite::Sprite() = default;

Sprite::Sprite(const std::vector<Core::Pointer<SpriteAnimation>>& animations)
{
    std::vector<Core::Pointer<Engine::SpriteAnimation>> drawable;
    drawable.reserve(animations.size());
    // The order is kept, so an animation index means the same entry in the list passed in and in
    // the node. Every entry is dereferenced and must not be null.
    for (const Core::Pointer<SpriteAnimation>& animation : animations)
        drawable.push_back(animation->GetEngineAnimation());
    node = new (__FILE__, __LINE__) Engine::Sprite(drawable);
    AttachNode();
}

Sprite::Sprite(const Sprite& source)
    : GameObject(source), collisionActorIndex(source.collisionActorIndex),
      visibleCollisionData(source.visibleCollisionData),
      visibleBoundingRectangle(source.visibleBoundingRectangle),
      collisionDataColor(source.collisionDataColor), boundingRectangleColor(source.boundingRectangleColor)
{
    // A source without a node gives a copy without one; the collision index, display flags and
    // colours are copied in both cases.
    if (source.node)
    {
        node = static_cast<Engine::Sprite*>(source.node->Clone());
        AttachNode();
    }
    // Comes last, so the script's hook sees a copy whose node is already attached.
    if (IsScriptEnabled() && GetScript() && IsScriptCloned())
        CallOnCloneHook(source);
}

void Sprite::PushToLua(lua_State* state)
{
    PushToScriptAs(state, "Sprite");
}

// The display objects belong to the layer: only the references go.
Sprite::~Sprite() = default;

Core::Object* Sprite::Clone() const
{
    return new (__FILE__, __LINE__) Sprite(*this);
}

void Sprite::AttachNode()
{
    GetSceneNode()->AddChild(node);
}

void Sprite::UpdateInternal(float dt)
{
    // A collision id of 0 skips both the frame hand-over and the collision display; the base
    // update below runs either way.
    if (GetCollisionId() != 0)
    {
        // The node steps its frames in the scene update, later in the frame:
        // this is the frame that was drawn in the previous one.
        if (Collision2D::DynamicObject* body = GetCollisionObject(); body && node)
            body->SetCurrentCollisionFrame(node->GetCurrentAnimationIndex(), node->GetCurrentFrameIndex(),
                                           node->GetFlipHorizontal(), node->GetFlipVertical());
        UpdateCollisionDisplay();
    }
    GameObject::UpdateInternal(dt);
}

void Sprite::ApplyAppearance(float)
{
    if (!node)
        return;
    node->SetOpacity(GetOpacity());
    node->SetColor(GetModulationColor());
}

void Sprite::Play(bool flag)
{
    if (node)
        node->Play(flag);
}

void Sprite::SetLoop(bool flag)
{
    if (node)
        node->SetLoop(flag);
}

void Sprite::SetAnimationSpeed(float speed)
{
    // A negative speed becomes 0: -2 is passed on as 0, while 1.5 stays 1.5.
    if (node)
        node->SetAnimationSpeed(std::max(speed, 0.0f));
}

void Sprite::SetCurrentAnimationIndex(uint32_t index, bool force)
{
    // Asking for the animation that is already current does nothing, even with force set, so this
    // call can't be used to restart it.
    if (node && index != GetCurrentAnimationIndex())
        node->SetCurrentAnimationIndex(static_cast<int32_t>(index), force);
}

uint32_t Sprite::GetCurrentAnimationIndex() const
{
    return node ? static_cast<uint32_t>(node->GetCurrentAnimationIndex()) : 0;
}

void Sprite::SetCurrentFrameIndex(uint32_t index, bool force)
{
    // As with animations, the current frame's index is ignored whatever force says.
    if (node && index != GetCurrentFrameIndex())
        node->SetCurrentFrameIndex(static_cast<int32_t>(index), force);
}

uint32_t Sprite::GetCurrentFrameIndex() const
{
    return node ? static_cast<uint32_t>(node->GetCurrentFrameIndex()) : 0;
}

void Sprite::SetFlipHorizontal(bool flag)
{
    if (node && flag != node->GetFlipHorizontal())
        node->SetFlipHorizontal(flag);
}

void Sprite::SetFlipVertical(bool flag)
{
    if (node && flag != node->GetFlipVertical())
        node->SetFlipVertical(flag);
}

bool Sprite::GetFlipHorizontal() const
{
    return node && node->GetFlipHorizontal();
}

bool Sprite::GetFlipVertical() const
{
    return node && node->GetFlipVertical();
}

void Sprite::SetHUDObject(bool flag)
{
    if (node)
        node->screenSpace = flag;
}

bool Sprite::IsHUDObject() const
{
    return node && node->screenSpace;
}

uint32_t Sprite::GetAnimationsCount() const
{
    return node ? static_cast<uint32_t>(node->GetAnimationsCount()) : 0;
}

uint32_t Sprite::GetFramesCount(uint32_t animation) const
{
    // This also covers a missing node: the count is then 0, no index is below it, and the node is
    // never dereferenced. With 3 animations, index 2 passes and index 3 returns 0.
    if (animation >= GetAnimationsCount())
        return 0;
    return static_cast<uint32_t>(node->GetAnimation(static_cast<int32_t>(animation))->GetFramesCount());
}

int32_t Sprite::GetFrameWidth(uint32_t animation) const
{
    // The count is 0 without a node, so the right-hand branch is taken before the node is used.
    return animation < GetAnimationsCount() ? node->GetAnimation(static_cast<int32_t>(animation))->frameWidth
                                            : 0;
}

int32_t Sprite::GetFrameHeight(uint32_t animation) const
{
    return animation < GetAnimationsCount() ? node->GetAnimation(static_cast<int32_t>(animation))->frameHeight
                                            : 0;
}

float Sprite::GetFrameDelay(uint32_t animation, uint32_t frame) const
{
    // One test guards both indices: a bad animation has 0 frames, so every frame number fails. For
    // an animation of 4 frames, frame 3 is read and frame 4 gives 0.
    if (frame >= GetFramesCount(animation))
        return 0.0f;
    return node->GetAnimation(static_cast<int32_t>(animation))->GetFrame(static_cast<int32_t>(frame)).delay;
}

void Sprite::BindCollisionActor()
{
    Collision2D::DynamicObject* body = GetCollisionObject();
    if (!body)
        return;
    // Set before the early returns below, so the body knows its sprite even when no collision
    // actor gets bound.
    body->SetOwner(this);
    const Game* game = Game::GetInstance();
    // A negative index means the sprite has no collision actor. It must be ruled out before the
    // cast to size_t below, which would turn -1 into a huge number.
    if (!game || collisionActorIndex < 0)
        return;
    const std::vector<Collision2D::CollisionActor*>& assets = game->GetCollisionAssets();
    // An index past the list names no actor: the object stays unbound.
    if (static_cast<size_t>(collisionActorIndex) >= assets.size())
        return;
    // The binding starts at the animation and frame the sprite shows now; UpdateInternal keeps
    // them in step from then on.
    body->AddCollisionData(assets[static_cast<size_t>(collisionActorIndex)],
                           static_cast<int32_t>(GetCurrentAnimationIndex()),
                           static_cast<int32_t>(GetCurrentFrameIndex()));
}

bool Sprite::IsInViewport(const Viewport* viewport) const
{
    // Without a viewport, a camera or a node there is nothing to test, and the sprite counts as
    // not in view.
    if (!viewport || !viewport->GetCamera() || !node)
        return false;
    const int32_t width = viewport->GetWidth();
    const int32_t height = viewport->GetHeight();
    // An empty rectangle shows nothing (and has no aspect ratio).
    if (width <= 0 || height <= 0)
        return false;
    Math::Frustum frustum;
    viewport->GetCamera()->ComputeFrustum(frustum, width, height);
    // Anything but fully outside counts as in view, so a sprite whose box only crosses the edge is
    // still reported.
    return frustum.Classify(node->GetWorldBoundingBox()) != Math::OUTSIDE;
}

Sprite* FindSpriteById(uint32_t id)
{
    const Game* game = Game::GetInstance();
    const Level* level = game ? game->GetCurrentLevel() : nullptr;
    if (!level)
        return nullptr;
    for (uint32_t i = 0; i < level->GetLayersCount(); ++i)
    {
        // Layers are searched from index 0 up, and the first one that knows the id decides. If its
        // object is not a sprite, the cast gives null and later layers are not tried.
        if (GameObject* object = level->GetLayer(i)->GetGameObject(id))
            return dynamic_cast<Sprite*>(object);
    }
    return nullptr;
}
} // namespace Zemira
