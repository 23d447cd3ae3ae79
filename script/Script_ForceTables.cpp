// Script words of forces ("Force", answered also by "ConstantForce",
// "GravityForce" and "DragForce") and of a body's force list ("Forces"). A
// word given fewer arguments than it takes does nothing and returns nothing.
// Bodies are returned as "RigidBody", or nil where there is none.
#include "physics/Physics_ConstantForce.h"
#include "physics/Physics_DragForce.h"
#include "physics/Physics_Force.h"
#include "physics/Physics_Forces.h"
#include "physics/Physics_GravityForce.h"
#include "physics/Physics_RigidBody.h"
#include "script/Script_Arguments.h"
#include "script/Script_ClassTable.h"
#include "script/Script_Conversions.h"
#include "script/Script_TableLists.h"

namespace Script
{
namespace ForceTablesLocal
{
namespace
{
using namespace Physics2D;

// ---- Force

int ForceInitialize(lua_State* state, Force& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    // Index 1 is the first argument, since the object itself arrives as self. An explicit nil goes
    // on as a null body, whereas leaving the argument out returns above without calling
    // Initialize.
    self.Initialize(lua_isnil(state, 1) ? nullptr : CheckCounted<RigidBody>(state, 1, "RigidBody"));
    return 0;
}

// Evaluate and Update return nothing, not even whether the force lives on.
int ForceEvaluate(lua_State* state, Force& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    self.Evaluate(CheckFloat(state, 1));
    return 0;
}

int ForceUpdate(lua_State* state, Force& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    self.Update(CheckFloat(state, 1));
    return 0;
}

// The application point; the local point is not recomputed.
int ForceSetPosition(lua_State* state, Force& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    // LuaGetPoint turns anything that is not a table into (0, 0), so a plain number here puts the
    // application point at the origin instead of raising an error.
    self.SetApplicationPoint(LuaGetPoint(state, 1));
    return 0;
}

int ForceGetPosition(lua_State* state, Force& self)
{
    // Reading the position runs the script's CreatePoint and raises its error if that fails. The
    // returned index is not needed, because the new table is already on top where the return count
    // expects it.
    LuaPushPoint(state, self.GetApplicationPoint().x, self.GetApplicationPoint().y);
    return 1;
}

int ForceGetVector(lua_State* state, Force& self)
{
    LuaPushVector(state, self.GetVector().x, self.GetVector().y);
    return 1;
}

int ForceGetEvaluatedForce(lua_State* state, Force& self)
{
    // Goes through CreateVector, unlike the position above, so the script receives the kind of
    // table its vector constructor makes.
    LuaPushVector(state, self.GetEvaluatedForce().x, self.GetEvaluatedForce().y);
    return 1;
}

int ForceGetBody(lua_State* state, Force& self)
{
    PushObjectOrNil(state, self.GetBody());
    return 1;
}

// The getter is a template argument, so each one yields its own plain function with the signature
// F_ needs; a captured member pointer could not be stored in the word table.
template <float (Force::*Get)() const> int ForceGetNumber(lua_State* state, Force& self)
{
    lua_pushnumber(state, (self.*Get)());
    return 1;
}

int ForceSetTimeToLive(lua_State* state, Force& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    self.SetTimeToLive(CheckFloat(state, 1));
    return 0;
}

// Turns a function with a typed self into the ScriptWord the table holds, so the words above never
// look up their object themselves.
template <int (*F)(lua_State*, Force&)> constexpr ScriptWord F_ = &Bound<Force, F>;

// The table reaches its ScriptClass as a bare pointer without a length, and the null pair marks
// its end; new words go before it.
const ScriptMethodEntry kForceWords[] = {
    {"Initialize", F_<ForceInitialize>},
    {"Evaluate", F_<ForceEvaluate>},
    {"Update", F_<ForceUpdate>},
    {"SetPosition", F_<ForceSetPosition>},
    {"GetPosition", F_<ForceGetPosition>},
    {"GetVector", F_<ForceGetVector>},
    {"GetBody", F_<ForceGetBody>},
    {"GetTime", F_<ForceGetNumber<&Force::GetTime>>},
    {"SetTimeToLive", F_<ForceSetTimeToLive>},
    {"GetTimeToLive", F_<ForceGetNumber<&Force::GetTimeToLive>>},
    {"GetEvaluatedForce", F_<ForceGetEvaluatedForce>},
    {"GetEvaluatedTorque", F_<ForceGetNumber<&Force::GetEvaluatedTorque>>},
    {nullptr, nullptr},
};

// ---- Forces

int ListSetBody(lua_State* state, Forces& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    // As with Force's Initialize, nil must be given explicitly to set a null body.
    self.SetBody(lua_isnil(state, 1) ? nullptr : CheckCounted<RigidBody>(state, 1, "RigidBody"));
    return 0;
}

int ListGetBody(lua_State* state, Forces& self)
{
    PushObjectOrNil(state, self.GetBody());
    return 1;
}

int ListAddForce(lua_State* state, Forces& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    // The result of AddForce goes out as an unsigned number, and RemoveForce below reads its
    // argument as unsigned too.
    PushUnsigned(state, self.AddForce(CheckCounted<Force>(state, 1, "Force")));
    return 1;
}

int ListRemoveForce(lua_State* state, Forces& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    // The answer is the number 1 or 0, not a boolean. Lua treats 0 as true, so a script has to
    // compare the result with 0 rather than test it directly.
    lua_pushnumber(state, self.RemoveForce(CheckUInt32(state, 1)) ? 1 : 0);
    return 1;
}

int ListRemoveAllForces(lua_State* state, Forces& self)
{
    lua_pushnumber(state, self.RemoveAllForces() ? 1 : 0);
    return 1;
}

template <int (*F)(lua_State*, Forces&)> constexpr ScriptWord L = &Bound<Forces, F>;

const ScriptMethodEntry kForcesWords[] = {
    {"SetBody", L<ListSetBody>},
    {"GetBody", L<ListGetBody>},
    {"AddForce", L<ListAddForce>},
    {"RemoveForce", L<ListRemoveForce>},
    {"RemoveAllForces", L<ListRemoveAllForces>},
    {"UpdateForces", &ScriptReturnZero},
    {nullptr, nullptr},
};

// The second entry names the class whose words are shared. The three kinds of force bring no table
// of their own, yet each resolves self with its own type.
const ScriptClass kForceClasses[] = {
    {"Force", nullptr, &ResolveCounted<Force>, kForceWords, nullptr},
    {"ConstantForce", "Force", &ResolveCounted<ConstantForce>, nullptr, nullptr},
    {"GravityForce", "Force", &ResolveCounted<GravityForce>, nullptr, nullptr},
    {"DragForce", "Force", &ResolveCounted<DragForce>, nullptr, nullptr},
    {"Forces", nullptr, &ResolveRecord<Forces>, kForcesWords, nullptr},
};
} // namespace
} // namespace ForceTablesLocal

void AddForceTables()
{
    using namespace ForceTablesLocal;
    // The references handed over point into a constant array of static storage, so they stay valid
    // after this function returns.
    for (const ScriptClass& scriptClass : kForceClasses)
        RegisterScriptClass(scriptClass);
}
} // namespace Script
