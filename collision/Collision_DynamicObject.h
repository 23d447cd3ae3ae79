#pragma once

#include <cstdint>

#include "collision/Collision_MainCollisionObject.h"
#include "collision/Collision_Results.h"
#include "collision/Collision_ScriptHooks.h"
#include "foundation/math/Math_Point2D.h"

namespace Collision2D
{
// The collision body of one moving game object in a collision layer: its
// slot, z, pose at the start and end of the step, and its results. Stored
// poses are collision origins: the owner's position minus its centre.
//
// This holds what the engine's by-handle operations reach; the frame
// shapes, the per-step geometry, the candidates and the saved record are
// built on top of it.
class DynamicObject : public MainCollisionObject
{
public:
    DynamicObject();
    // Copies the source with kind 0 and slot 0; the owner stays the
    // source's until the engine sets it; the results are a fresh container.
    DynamicObject(const DynamicObject& other);
    DynamicObject& operator=(const DynamicObject&) = delete;
    virtual ~DynamicObject() = default;

    virtual void* GetScriptEngine() { return nullptr; }
    virtual void PushToLua(lua_State*) {}

    DynamicObject* Clone() const;

    // The slot in the layer's list; its handle index is listIndex + 9535.
    int32_t GetListIndex() const { return listIndex; }
    void SetListIndex(int32_t value) { listIndex = value; }

    uint8_t GetZCollision() const { return zCollision; }
    // -1 (the byte 255) is stored as 254: no object has z 255.
    void SetZCollision(int8_t z);

    // position := p - center.
    void SetPosition(const Math::Point2D& p);
    // oldPosition := p - center.
    void SetOldPosition(const Math::Point2D& p);
    // position moves by (old centre - c), so position + centre stays; the
    // old position does not change.
    void SetCenter(const Math::Point2D& c);
    void SetOrientation(float degrees) { orientation = degrees; }
    void SetOldOrientation(float degrees) { oldOrientation = degrees; }

    const Math::Point2D& GetPosition() const { return position; }
    const Math::Point2D& GetOldPosition() const { return oldPosition; }
    const Math::Point2D& GetCenter() const { return center; }
    float GetOrientation() const { return orientation; }
    float GetOldOrientation() const { return oldOrientation; }

    CollisionResults* GetCollisionResults() { return &collisionResults; }
    const CollisionResults* GetCollisionResults() const { return &collisionResults; }

private:
    int32_t listIndex = 0;
    uint8_t zCollision = 0;
    Math::Point2D oldPosition;
    Math::Point2D position;
    Math::Point2D center;
    float oldOrientation = 0.0f;
    float orientation = 0.0f;
    CollisionResults collisionResults;
};
} // namespace Collision2D
