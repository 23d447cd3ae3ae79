#pragma once

#include <cstdint>
#include <vector>

#include "collision/Collision_Frame.h"
#include "collision/Collision_ScriptHooks.h"
#include "foundation/core/Core_Base.h"

namespace Core
{
class File;
}

namespace Collision2D
{
// The frames of one sprite animation, in order. An animation does not delete
// its frames: the owner of the collision assets deletes actors, animations
// and frames one by one.
class CollisionAnimation : public Core::Base
{
public:
    std::vector<CollisionFrame*> frames;

    CollisionAnimation() = default;
    CollisionAnimation(const CollisionAnimation&) = delete;
    CollisionAnimation& operator=(const CollisionAnimation&) = delete;
    virtual ~CollisionAnimation() = default;

    virtual void* GetScriptEngine() { return nullptr; }
    virtual void PushToLua(lua_State* state)
    {
        Core::PushRecordToScript(state, this, "CollisionAnimation", scriptLifetime);
    }
    Core::ScriptLifetime& GetScriptLifetime() { return scriptLifetime; }

    void AddCollisionFrame(CollisionFrame* frame) { frames.push_back(frame); }

    // A frame count, then the frame records.
    void Write(Core::File& file) const;
    // Reads into an empty animation only (its frames belong to someone
    // else, so a non-empty one is refused). The frames made belong to the
    // caller like built ones; on failure they are deleted again and the
    // animation is left empty.
    bool Read(Core::File& file);

private:
    Core::ScriptLifetime scriptLifetime{"collision animation"};
};

// The collision asset of one kind of sprite: every animation's frames with
// their hit boxes. An actor does not delete its animations.
class CollisionActor : public Core::Base
{
public:
    std::vector<CollisionAnimation*> animations;

    CollisionActor() = default;
    CollisionActor(const CollisionActor&) = delete;
    CollisionActor& operator=(const CollisionActor&) = delete;
    virtual ~CollisionActor() = default;

    virtual void* GetScriptEngine() { return nullptr; }
    virtual void PushToLua(lua_State* state)
    {
        Core::PushRecordToScript(state, this, "CollisionActor", scriptLifetime);
    }
    Core::ScriptLifetime& GetScriptLifetime() { return scriptLifetime; }

    void AddCollisionAnimation(CollisionAnimation* animation) { animations.push_back(animation); }

    // The frame at the two indices, or null when either lies outside.
    CollisionFrame* GetFrame(int32_t animationIndex, int32_t frameIndex) const;

    // An animation count, then per animation its frame count and frames.
    void Write(Core::File& file) const;
    // Reads into an empty actor only; on failure every animation and frame
    // made by the read is deleted and the actor is left empty.
    bool Read(Core::File& file);

private:
    Core::ScriptLifetime scriptLifetime{"collision actor"};
};
} // namespace Collision2D
