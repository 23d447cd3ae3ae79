#pragma once

#include <cstdint>

#include "collision/Collision_Handle.h"
#include "foundation/core/Core_Base.h"
#include "foundation/core/Core_ScriptLifetime.h"

namespace Collision2D
{
// Base of everything a collision layer stores: the kind code and the
// framework object that owns the collision object (never followed here).
// Layers hold each kind in its own typed slot array; the kind is set by the
// derived class's constructor and tells AddCollision which array takes it.
// Scripts that hold the object find out when it is deleted (its script
// lifetime, foundation/core/Core_ScriptLifetime.h).
class MainCollisionObject : public Core::Base
{
public:
    MainCollisionObject() = default;
    MainCollisionObject(const MainCollisionObject&) = default;
    MainCollisionObject& operator=(const MainCollisionObject&) = default;

    int32_t GetKind() const { return kind; }
    void* GetOwner() const { return owner; }
    void SetOwner(void* value) { owner = value; }

    Core::ScriptLifetime& GetScriptLifetime() { return scriptLifetime; }

protected:
    explicit MainCollisionObject(int32_t kindCode) : kind(kindCode), scriptLifetime(KindName(kindCode)) {}
    ~MainCollisionObject() = default;

    int32_t kind = KIND_NONE;
    void* owner = nullptr;

private:
    // The object as a script's error names it.
    static const char* KindName(int32_t kindCode)
    {
        switch (kindCode)
        {
        case KIND_STATIC_CIRCLE:
            return "static circle";
        case KIND_STATIC_LINE_SEGMENT:
            return "static line segment";
        case KIND_TILE_MAP:
            return "tile map";
        default:
            return "collision object";
        }
    }

    Core::ScriptLifetime scriptLifetime{"collision object"};
};
} // namespace Collision2D
