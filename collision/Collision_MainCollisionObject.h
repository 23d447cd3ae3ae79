#pragma once

#include <cstdint>

#include "collision/Collision_Handle.h"
#include "foundation/core/Core_Base.h"

namespace Collision2D
{
// Base of everything a collision layer stores: the kind code and the
// framework object that owns the collision object (never followed here).
// Layers hold each kind in its own typed slot array; the kind is set by the
// derived class's constructor and tells AddCollision which array takes it.
class MainCollisionObject : public Core::Base
{
public:
    MainCollisionObject() = default;
    MainCollisionObject(const MainCollisionObject&) = default;
    MainCollisionObject& operator=(const MainCollisionObject&) = default;

    int32_t GetKind() const { return kind; }
    void* GetOwner() const { return owner; }
    void SetOwner(void* value) { owner = value; }

protected:
    explicit MainCollisionObject(int32_t kindCode) : kind(kindCode) {}
    ~MainCollisionObject() = default;

    int32_t kind = KIND_NONE;
    void* owner = nullptr;
};
} // namespace Collision2D
