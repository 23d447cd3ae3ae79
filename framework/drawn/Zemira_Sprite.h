#pragma once

#include <array>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include "foundation/core/Core_Pointer.h"
#include "foundation/math/Math_Vector4D.h"
#include "framework/drawn/Zemira_SpriteAnimation.h"
#include "framework/objects/Zemira_GameObject.h"
#include "render/scene/Engine_Sprite.h"

namespace Zemira
{
class Circle;
class Level;
class Line;
class Viewport;

// The framework's animated game object: a game object whose scene node is
// an engine sprite holding a list of animations. The animation controls
// forward to the node, but only when they change something, so asking for
// the current animation or frame again does nothing, even with force. Every
// internal update first hands the collision object the frame and flips that
// were drawn in the previous frame (the node steps its frames later, in the
// scene update, at most one per update), then refreshes the debug display of
// the collision shapes, then ages, updates and copies its look to the node.
class Sprite : public GameObject
{
public:
    // No node: the class registry's sprite, which a load fills.
    Sprite();
    // A node over the drawable animations of the list, in order, stopped on
    // animation 0, frame 0.
    explicit Sprite(const std::vector<Core::Pointer<SpriteAnimation>>& animations);
    // The game object copy with a clone of the node; the display settings
    // and colours are copied, the display objects are not (the copy makes
    // its own at its first internal update).
    Sprite(const Sprite& source);
    ~Sprite() override;

    void PushToLua(lua_State* state) override;
    Core::Object* Clone() const override;
    // The animations, the play state, the flips, the HUD flag, the collision
    // actor and the display settings follow the game object's part. A load
    // makes a new node over the animations read and binds the collision
    // actor again.
    void Save(Core::File& file) override;
    void Load(Core::File& file) override;
    const char* GetClassName() const override { return "Zemira::Sprite"; }
    uint32_t GetSize() const override { return sizeof(Sprite); }
    void UpdateInternal(float dt) override;
    // The node's opacity and colour become the object's.
    void ApplyAppearance(float dt) override;
    // Updates carry the animation, frame, flips and HUD flag; a copy
    // receiving one stops animating by itself and shows what the host shows.
    void NetworkSyncSend(Core::File& file) override;
    void NetworkSyncReceive(Core::File& file) override;

    // Null for the registry's sprite until a load gives it one.
    Engine::Sprite* GetNode() const { return node.Get(); }

    // True plays (an animation that ended restarts at frame 0, a paused one
    // resumes); false stops and rewinds to frame 0.
    void Play(bool flag);
    void SetLoop(bool flag);
    // A negative speed becomes 0.
    void SetAnimationSpeed(float speed);
    // Forwarded only when the index differs from the current one.
    void SetCurrentAnimationIndex(uint32_t index, bool force);
    uint32_t GetCurrentAnimationIndex() const;
    void SetCurrentFrameIndex(uint32_t index, bool force);
    uint32_t GetCurrentFrameIndex() const;
    void SetFlipHorizontal(bool flag);
    void SetFlipVertical(bool flag);
    bool GetFlipHorizontal() const;
    bool GetFlipVertical() const;
    // Drawn over the scene of the level's last viewport, never culled.
    void SetHUDObject(bool flag);
    bool IsHUDObject() const;

    // The sizes and delays of an animation; 0 for an index that names no
    // animation (or frame).
    uint32_t GetAnimationsCount() const;
    uint32_t GetFramesCount(uint32_t animation) const;
    int32_t GetFrameWidth(uint32_t animation) const;
    int32_t GetFrameHeight(uint32_t animation) const;
    float GetFrameDelay(uint32_t animation, uint32_t frame) const;

    // The position in the game's collision assets of the actor whose frames
    // the collision object uses; -1 for none. The collision object is not
    // touched.
    void SetCollisionActorIndex(int32_t index) { collisionActorIndex = index; }
    int32_t GetCollisionActorIndex() const { return collisionActorIndex; }
    // Makes this object the owner of its collision object and binds the
    // actor at the collision actor index, on the node's current animation
    // and frame. An index outside the asset list binds nothing.
    void BindCollisionActor();

    // The extra record of a level save, which turns the collision results'
    // references to other objects into ids and back once every object
    // exists: for each current bounding-rectangle result, then each current
    // dynamic-geometry result, the id of the object it names; kGoneObjectId
    // for one that is not among the live objects (given by address). No
    // count: a load takes the counts from the results the collision world
    // restored. Reading maps a bounding-rectangle id to the sprite of that
    // id in the level's layers, a dynamic-geometry id to the sprite of that
    // id in this sprite's own layer, and anything else to none.
    using LiveObjectIds = std::unordered_map<const void*, uint32_t>;
    static constexpr uint32_t kGoneObjectId = 0xFFFFFFFFu;
    void WriteCollidedSpriteIds(Core::File& file, const LiveObjectIds& live) const;
    void ReadCollidedSpriteIds(Core::File& file, const Level& level);

    // False without a viewport, a camera or a node, and for an empty
    // viewport; otherwise whether the current frame's world box is not
    // wholly outside the camera's frustum for the viewport's size.
    bool IsInViewport(const Viewport* viewport) const;

    // The debug display of the collision shapes and of the bounding
    // rectangle: line and circle objects in the sprite's layer that follow
    // the shapes the collision engine computed in its last update. Turning a
    // display on makes its objects at the next internal update; turning it
    // off destroys them.
    void SetVisibleCollisionData(bool flag);
    bool GetVisibleCollisionData() const { return visibleCollisionData; }
    void SetVisibleBoundingRectangle(bool flag);
    bool GetVisibleBoundingRectangle() const { return visibleBoundingRectangle; }
    void SetCollisionDataColor(const Math::Vector4D& value) { collisionDataColor = value; }
    const Math::Vector4D& GetCollisionDataColor() const { return collisionDataColor; }
    void SetBoundingRectangleColor(const Math::Vector4D& value) { boundingRectangleColor = value; }
    const Math::Vector4D& GetBoundingRectangleColor() const { return boundingRectangleColor; }
    void UpdateCollisionDisplay();
    const std::vector<Core::Pointer<Line>>& GetCollisionLines() const { return collisionLines; }
    const std::vector<Core::Pointer<Circle>>& GetCollisionCircles() const { return collisionCircles; }
    uint32_t GetShownLineCount() const { return shownLineCount; }
    uint32_t GetShownCircleCount() const { return shownCircleCount; }
    // Edges 1 to 4: top, right, bottom, left; null while not shown.
    Line* GetBoundingRectangleLine(size_t edge) const { return boundingRectangleLines[edge].Get(); }

private:
    void AttachNode();
    // Shows a display object in a colour; new ones also get their z-order
    // and join the sprite's layer.
    void ShowDisplayObject(GameObject& object, const Math::Vector4D& color, bool isNew);
    void UpdateShapeDisplay(const Collision2D::DynamicObject& body);
    void UpdateRectangleDisplay(const Collision2D::DynamicObject& body);

    Core::Pointer<Engine::Sprite> node;
    int32_t collisionActorIndex = -1;
    // Counted, so that a display object that left the layer some other way
    // is never reached after it was freed; the layer owns them all the same.
    std::vector<Core::Pointer<Line>> collisionLines;
    std::vector<Core::Pointer<Circle>> collisionCircles;
    uint32_t shownLineCount = 0;
    uint32_t shownCircleCount = 0;
    bool visibleCollisionData = false;
    std::array<Core::Pointer<Line>, 4> boundingRectangleLines;
    bool visibleBoundingRectangle = false;
    Math::Vector4D collisionDataColor;
    Math::Vector4D boundingRectangleColor;
};

// The sprite of that id in the current level: the first layer, in order,
// whose live objects hold the id; null without a level, when no layer holds
// the id, or when the object found is no sprite.
Sprite* FindSpriteById(uint32_t id);
} // namespace Zemira
