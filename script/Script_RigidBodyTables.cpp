// Script words of rigid bodies ("RigidBody") and their mass properties
// ("MassProperties"). Angles are degrees, angular velocities degrees per
// second. A word given fewer arguments than it takes does nothing and
// returns nothing.
#include "foundation/core/Core_ScriptObject.h"
#include "physics/Physics_Force.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_RigidBody.h"
#include "script/Script_Arguments.h"
#include "script/Script_ClassTable.h"
#include "script/Script_Conversions.h"
#include "script/Script_TableLists.h"

namespace Script
{
namespace RigidBodyTablesLocal
{
namespace
{
using namespace Physics2D;

// Shared by the argument check, the push and the class row, so the three can't come to disagree on
// the name.
const char* const kMassProperties = "MassProperties";

// ---- RigidBody

int BodySetMassProperties(lua_State* state, RigidBody& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    self.SetMassProperties(*CheckRecord<MassProperties>(state, 1, kMassProperties));
    return 0;
}

// A copy owned by the script (inverses recomputed).
int BodyGetMassProperties(lua_State* state, RigidBody& self)
{
    // Changing the pushed object leaves the body as it is; a script has to pass it back through
    // SetMassProperties for the change to count.
    Core::PushValueToScript(state, self.GetMassProperties(), kMassProperties);
    return 1;
}

// The argument must be a table; anything else changes nothing.
int BodySetVelocity(lua_State* state, RigidBody& self)
{
    // A missing argument fails this test too, so no ArgumentCount check is needed. No error is
    // raised, unlike the luaL_checktype used by PhysicsEngine's words that fill a table.
    if (!lua_istable(state, 1))
        return 0;
    self.SetVelocity(LuaGetVector(state, 1));
    return 0;
}

// Keeps the rule of SetVelocity: without a table the position stays as it is and the script gets
// no error.
int BodySetPosition(lua_State* state, RigidBody& self)
{
    if (!lua_istable(state, 1))
        return 0;
    self.SetPosition(LuaGetPoint(state, 1));
    return 0;
}

int BodyGetVelocity(lua_State* state, RigidBody& self)
{
    // Both coordinates are read before the push begins, so script code run by the push can't come
    // between the two reads.
    LuaPushVector(state, self.GetVelocity().x, self.GetVelocity().y);
    return 1;
}

int BodyGetPosition(lua_State* state, RigidBody& self)
{
    LuaPushPoint(state, self.GetPosition().x, self.GetPosition().y);
    return 1;
}

int BodyGetCenterOfMass(lua_State* state, RigidBody& self)
{
    LuaPushPoint(state, self.GetCenterOfMass().x, self.GetCenterOfMass().y);
    return 1;
}

// "CreateMatrix" with the nine elements under "Ma00" to "Ma22" (row, column).
template <const Math::Matrix3& (RigidBody::*Get)() const> int BodyGetMatrix(lua_State* state, RigidBody& self)
{
    // The order must match matrix.m, which is read row by row: element 5 is row 1, column 2 (5 = 1
    // * 3 + 2) and goes under "Ma12".
    static const char* const kKeys[9] = {"Ma00", "Ma01", "Ma02", "Ma10", "Ma11",
                                         "Ma12", "Ma20", "Ma21", "Ma22"};
    // The table is made before the matrix is looked up, as the constructor is a script function
    // and may run code. Its index is used with a number pushed above it, and each lua_setfield
    // pops that number, so the table is on top again at the end.
    const int table = LuaPushConstructed(state, "CreateMatrix");
    const Math::Matrix3& matrix = (self.*Get)();
    for (int i = 0; i < 9; ++i)
    {
        lua_pushnumber(state, matrix.m[i]);
        lua_setfield(state, table, kKeys[i]);
    }
    return 1;
}

// One body for both the orientation and the angular velocity setter. The number is passed on
// without unit conversion.
template <void (RigidBody::*Set)(float)> int BodySetAngle(lua_State* state, RigidBody& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    (self.*Set)(CheckFloat(state, 1));
    return 0;
}

template <float (RigidBody::*Get)() const> int BodyGetAngle(lua_State* state, RigidBody& self)
{
    lua_pushnumber(state, (self.*Get)());
    return 1;
}

// The number returned is the handle a script keeps for RemoveForce, which takes a number and not
// the force object.
int BodyAddForce(lua_State* state, RigidBody& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    PushUnsigned(state, self.AddForce(CheckCounted<Force>(state, 1, "Force")));
    return 1;
}

int BodyRemoveForce(lua_State* state, RigidBody& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    lua_pushnumber(state, self.RemoveForce(CheckUInt32(state, 1)) ? 1 : 0);
    return 1;
}

int BodyRemoveAllForces(lua_State* state, RigidBody& self)
{
    lua_pushnumber(state, self.RemoveAllForces() ? 1 : 0);
    return 1;
}

// Wraps a word that takes a RigidBody as a ScriptWord, so the words above deal only with a
// resolved body.
template <int (*F)(lua_State*, RigidBody&)> constexpr ScriptWord B = &Bound<RigidBody, F>;

// The null row marks the end, so new words go above it. The angle and matrix words differ only in
// the member function given to their template.
const ScriptMethodEntry kBodyWords[] = {
    {"SetMassProperties", B<BodySetMassProperties>},
    {"GetMassProperties", B<BodyGetMassProperties>},
    {"SetVelocity", B<BodySetVelocity>},
    {"GetVelocity", B<BodyGetVelocity>},
    {"SetAngularVelocity", B<BodySetAngle<&RigidBody::SetAngularVelocity>>},
    {"GetAngularVelocity", B<BodyGetAngle<&RigidBody::GetAngularVelocity>>},
    {"SetPosition", B<BodySetPosition>},
    {"GetPosition", B<BodyGetPosition>},
    {"SetOrientation", B<BodySetAngle<&RigidBody::SetOrientation>>},
    {"GetOrientation", B<BodyGetAngle<&RigidBody::GetOrientation>>},
    {"GetMatrix", B<BodyGetMatrix<&RigidBody::GetMatrix>>},
    {"GetRotationMatrix", B<BodyGetMatrix<&RigidBody::GetRotationMatrix>>},
    {"GetInverseMatrix", B<BodyGetMatrix<&RigidBody::GetInverseMatrix>>},
    {"GetCenterOfMass", B<BodyGetCenterOfMass>},
    {"SetData", &ScriptReturnZero},
    {"GetData", &ScriptReturnZero},
    {"AddForce", B<BodyAddForce>},
    {"RemoveForce", B<BodyRemoveForce>},
    {"RemoveAllForces", B<BodyRemoveAllForces>},
    {nullptr, nullptr},
};

// ---- MassProperties

template <void (MassProperties::*Set)(float)> int MassSet(lua_State* state, MassProperties& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    (self.*Set)(CheckFloat(state, 1));
    return 0;
}

// Also serves the inverse mass and inverse inertia, which scripts can read but have no word to
// set.
template <float (MassProperties::*Get)() const> int MassGet(lua_State* state, MassProperties& self)
{
    lua_pushnumber(state, (self.*Get)());
    return 1;
}

int MassSetCenterOfMass(lua_State* state, MassProperties& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    // Only the argument count is checked before this, so unlike the body's SetPosition, a value
    // that is not a table still reaches LuaGetPoint.
    self.SetCenterOfMass(LuaGetPoint(state, 1));
    return 0;
}

int MassGetCenterOfMass(lua_State* state, MassProperties& self)
{
    LuaPushPoint(state, self.GetCenterOfMass().x, self.GetCenterOfMass().y);
    return 1;
}

template <int (*F)(lua_State*, MassProperties&)> constexpr ScriptWord M = &Bound<MassProperties, F>;

const ScriptMethodEntry kMassWords[] = {
    {"SetMass", M<MassSet<&MassProperties::SetMass>>},
    {"GetMass", M<MassGet<&MassProperties::GetMass>>},
    {"GetInverseMass", M<MassGet<&MassProperties::GetInverseMass>>},
    {"SetInertia", M<MassSet<&MassProperties::SetInertia>>},
    {"GetInertia", M<MassGet<&MassProperties::GetInertia>>},
    {"GetInverseInertia", M<MassGet<&MassProperties::GetInverseInertia>>},
    {"SetCenterOfMass", M<MassSetCenterOfMass>},
    {"GetCenterOfMass", M<MassGetCenterOfMass>},
    {nullptr, nullptr},
};

// The resolver must fit how the object is held: bodies are counted objects, while mass properties
// are plain records, the same split as CheckCounted and CheckRecord make for arguments.
const ScriptClass kBodyClasses[] = {
    {"RigidBody", nullptr, &ResolveCounted<RigidBody>, kBodyWords, nullptr},
    {kMassProperties, nullptr, &ResolveRecord<MassProperties>, kMassWords, nullptr},
};
} // namespace
} // namespace RigidBodyTablesLocal

void AddRigidBodyTables()
{
    using namespace RigidBodyTablesLocal;
    // Goes through the whole array, so a class added there as a row needs no change here.
    for (const ScriptClass& scriptClass : kBodyClasses)
        RegisterScriptClass(scriptClass);
}
} // namespace Script
