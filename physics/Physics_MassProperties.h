#pragma once

#include "foundation/math/Math_Point2D.h"

struct lua_State;

namespace Core
{
class File;
}

namespace Physics2D
{
// Mass, moment of inertia about the centre of mass, their inverses (0 for a
// zero value, never a division by zero) and the centre of mass in the body's
// local frame. Assignment copies all five values unchanged; copy construction
// recomputes the inverses from the copied mass and inertia.
class MassProperties
{
public:
    MassProperties() = default;
    MassProperties(float mass, float inertia, const Math::Point2D& centerOfMass);
    MassProperties(const MassProperties& other);
    MassProperties& operator=(const MassProperties& other) = default;
    virtual ~MassProperties() = default;

    virtual void* GetScriptEngine();
    virtual void PushToLua(lua_State* state);

    void SetMass(float value);
    float GetMass() const { return mass; }
    float GetInverseMass() const { return inverseMass; }
    void SetInertia(float value);
    float GetInertia() const { return inertia; }
    float GetInverseInertia() const { return inverseInertia; }
    void SetCenterOfMass(const Math::Point2D& point) { centerOfMass = point; }
    const Math::Point2D& GetCenterOfMass() const { return centerOfMass; }

    // Six floats: mass, inverse mass, inertia, inverse inertia, centre x, y.
    // The inverses are read as stored.
    void Save(Core::File& file) const;
    void Load(Core::File& file);

private:
    float mass = 0.0f;
    float inverseMass = 0.0f;
    float inertia = 0.0f;
    float inverseInertia = 0.0f;
    Math::Point2D centerOfMass;
};
} // namespace Physics2D
