#pragma once

#include <cstdint>
#include <deque>
#include <vector>

#include "foundation/core/Core_Pointer.h"
#include "foundation/math/Math_Vector2D.h"
#include "physics/Physics_Force.h"

struct lua_State;

namespace Core
{
class File;
}

namespace Physics2D
{
class RigidBody;

// The forces acting on one body, addressed by 0-based indices that stay
// stable while a force lives. A freed index is reused by the next addition,
// the most recently freed first; the slot vector never shrinks.
class Forces
{
public:
    Forces() = default;
    Forces(const Forces&) = delete;
    Forces& operator=(const Forces&) = delete;
    virtual ~Forces();

    virtual void* GetScriptEngine();
    virtual void PushToLua(lua_State* state);

    // The owning body; setting it leaves the forces already held alone.
    void SetBody(RigidBody* value) { body = value; }
    RigidBody* GetBody() const { return body; }

    // Binds the force to the owning body and stores it; returns its index.
    uint32_t AddForce(Force* force);
    bool RemoveForce(uint32_t index);
    bool RemoveAllForces();
    // Adds every force's evaluation to force and torque; expired forces leave
    // the list after contributing to this step.
    void UpdateForces(float step, Math::Vector2D& force, float& torque);

    const std::vector<Core::Pointer<Force>>& GetSlots() const { return slots; }
    const std::deque<uint32_t>& GetFreeIndices() const { return freeIndices; }

    // Free indices (most recently freed first), then the slots as object
    // references, an empty slot a null one. Loaded forces have no body.
    void Save(Core::File& file) const;
    // Fails the stream on a slot that is no force, or on a free index that
    // is out of range, repeated, or names an occupied slot.
    void Load(Core::File& file);

private:
    // Empties a slot; a force that outlives the list forgets the body.
    void Drop(uint32_t index);

    std::vector<Core::Pointer<Force>> slots;
    std::deque<uint32_t> freeIndices;
    RigidBody* body = nullptr;
};
} // namespace Physics2D
