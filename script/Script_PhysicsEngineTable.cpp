// Script words of the physics engine ("PhysicsEngine"). Ids and indices are
// numbers truncated toward zero; "1/0" words return the operation's outcome
// as the number 1 or 0. A word given fewer arguments than it takes does
// nothing and returns nothing unless noted. Bodies are returned as
// "RigidBody", or nil where there is none.
#include "foundation/core/Core_ScriptObject.h"
#include "physics/Physics_Contact.h"
#include "physics/Physics_Joint.h"
#include "physics/Physics_MassProperties.h"
#include "physics/Physics_PhysicsEngine.h"
#include "physics/Physics_RigidBody.h"
#include "script/Script_Arguments.h"
#include "script/Script_ClassTable.h"
#include "script/Script_Conversions.h"
#include "script/Script_TableLists.h"

namespace Script
{
namespace PhysicsEngineTableLocal
{
namespace
{
using namespace Physics2D;

// The most solver iterations a script may ask for: the same bound as an
// accuracy read from a saved game, so a script cannot stall every frame.
constexpr uint32_t kMaxAccuracy = 10000;

// Scripts must compare the result with 1 or 0 and not test it directly, because Lua treats the
// number 0 as true.
int PushOutcome(lua_State* state, bool ok)
{
    lua_pushnumber(state, ok ? 1 : 0);
    return 1;
}

// Sets the number fields of the table at index (a vector or point the caller handed in).
void FillTable(lua_State* state, int index, float x, float y)
{
    // Each lua_setfield runs with the number already on top of the stack and pops it. The index
    // must therefore be an absolute position such as 2; a negative one would be counted from the
    // new top and miss the table.
    lua_pushnumber(state, x);
    lua_setfield(state, index, "X");
    lua_pushnumber(state, y);
    lua_setfield(state, index, "Y");
}

// The script gets no result, not even an id, so it can't tell from this call where the body went.
int AddRigidBody(lua_State* state, PhysicsEngine& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    self.AddRigidBody(CheckCounted<RigidBody>(state, 1, "RigidBody"));
    return 0;
}

// A missing id reads as 0.
int RemoveRigidBody(lua_State* state, PhysicsEngine& self)
{
    // An explicit nil counts as missing too. Unlike the words guarded by ArgumentCount, this one
    // still calls the engine, with id 0.
    self.RemoveRigidBody(lua_isnoneornil(state, 1) ? 0 : CheckUInt32(state, 1));
    return 0;
}

// The arguments are all read into locals before the engine is called, so an argument that raises a
// Lua error stops the word while the engine is still unchanged.
int AddJoint(lua_State* state, PhysicsEngine& self)
{
    if (ArgumentCount(state) < 3)
        return 0;
    const uint32_t id1 = CheckUInt32(state, 1);
    const uint32_t id2 = CheckUInt32(state, 2);
    Joint* joint = CheckCounted<Joint>(state, 3, "Joint");
    // What goes back is the joint the engine returns, which need not be the argument, so a script
    // should keep the result and not assume that its own object was taken.
    Core::PushCountedToScript(state, self.AddJoint(id1, id2, joint), "Joint");
    return 1;
}

// The joint is named by the object itself, not by a number, so a script has to hold on to it in
// order to remove it.
int RemoveJoint(lua_State* state, PhysicsEngine& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    self.RemoveJoint(CheckCounted<Joint>(state, 1, "Joint"));
    return 0;
}

// Works as AddJoint does: two body ids and then the object, with the engine's returned contact
// handed to the script.
int AddContact(lua_State* state, PhysicsEngine& self)
{
    if (ArgumentCount(state) < 3)
        return 0;
    const uint32_t id1 = CheckUInt32(state, 1);
    const uint32_t id2 = CheckUInt32(state, 2);
    Contact* contact = CheckCounted<Contact>(state, 3, "Contact");
    Core::PushCountedToScript(state, self.AddContact(id1, id2, contact), "Contact");
    return 1;
}

int RemoveContact(lua_State* state, PhysicsEngine& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    self.RemoveContact(CheckCounted<Contact>(state, 1, "Contact"));
    return 0;
}

int GetRigidBody(lua_State* state, PhysicsEngine& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    PushObjectOrNil(state, self.GetRigidBody(CheckUInt32(state, 1)));
    return 1;
}

// Ids as keys, bodies as values; freed ids are absent.
int GetRigidBodyList(lua_State* state, PhysicsEngine& self)
{
    lua_newtable(state);
    const std::vector<Core::Pointer<RigidBody>>& bodies = self.GetRigidBodyList();
    for (size_t i = 0; i < bodies.size(); ++i)
        if (RigidBody* body = bodies[i].Get())
        {
            body->PushToLua(state);
            // PushToLua must leave exactly one value, so that -2 is the table here. The key is the
            // slot plus one whether or not earlier slots are filled: slots A, empty, C give keys 1
            // and 3. Scripts should walk the result with pairs, since the length operator is
            // unreliable with gaps.
            lua_rawseti(state, -2, static_cast<int>(i + 1));
        }
    return 1;
}

int SetMassProperties(lua_State* state, PhysicsEngine& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    const uint32_t id = CheckUInt32(state, 1);
    // This refers to the script's own object and makes no copy. The engine call has finished by
    // the time PushOutcome touches the stack.
    const MassProperties& properties = *CheckRecord<MassProperties>(state, 2, "MassProperties");
    return PushOutcome(state, self.SetMassProperties(id, properties));
}

// Fills the mass properties object given.
int GetMassProperties(lua_State* state, PhysicsEngine& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    const uint32_t id = CheckUInt32(state, 1);
    // The engine writes straight into the script's object, with no local in between as
    // GetRigidBodyVelocity has.
    MassProperties& properties = *CheckRecord<MassProperties>(state, 2, "MassProperties");
    return PushOutcome(state, self.GetMassProperties(id, properties));
}

int SetRigidBodyOrientation(lua_State* state, PhysicsEngine& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    const uint32_t id = CheckUInt32(state, 1);
    return PushOutcome(state, self.SetRigidBodyOrientation(id, CheckFloat(state, 2)));
}

int SetRigidBodyVelocity(lua_State* state, PhysicsEngine& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    const uint32_t id = CheckUInt32(state, 1);
    return PushOutcome(state, self.SetRigidBodyVelocity(id, LuaGetVector(state, 2)));
}

// Fills the vector table given; only on success.
int GetRigidBodyVelocity(lua_State* state, PhysicsEngine& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    const uint32_t id = CheckUInt32(state, 1);
    // Raises a Lua error for anything but a table before the engine is asked, so FillTable can
    // rely on position 2 holding one.
    luaL_checktype(state, 2, LUA_TTABLE);
    Math::Vector2D velocity;
    const bool ok = self.GetRigidBodyVelocity(id, velocity);
    if (ok)
        FillTable(state, 2, velocity.x, velocity.y);
    return PushOutcome(state, ok);
}

int SetRigidBodyAngularVelocity(lua_State* state, PhysicsEngine& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    const uint32_t id = CheckUInt32(state, 1);
    return PushOutcome(state, self.SetRigidBodyAngularVelocity(id, CheckFloat(state, 2)));
}

// Follows GetRigidBodyVelocity: the point is read into a local first, and the caller's X and Y are
// written only on success. On failure the script gets 0 and its table is as it was.
int GetRigidBodyCenterOfMass(lua_State* state, PhysicsEngine& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    const uint32_t id = CheckUInt32(state, 1);
    luaL_checktype(state, 2, LUA_TTABLE);
    Math::Point2D center;
    const bool ok = self.GetRigidBodyCenterOfMass(id, center);
    if (ok)
        FillTable(state, 2, center.x, center.y);
    return PushOutcome(state, ok);
}

// The force is named by a number, unlike joints and contacts, which are removed by passing the
// object.
int RemoveRigidBodyForce(lua_State* state, PhysicsEngine& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    const uint32_t id = CheckUInt32(state, 1);
    return PushOutcome(state, self.RemoveRigidBodyForce(id, CheckUInt32(state, 2)));
}

int RemoveAllRigidBodyForces(lua_State* state, PhysicsEngine& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    return PushOutcome(state, self.RemoveAllRigidBodyForces(CheckUInt32(state, 1)));
}

// The number is handed on as a float and this word adds no range check of its own, so zero or
// negative values are left to the engine.
int Update(lua_State* state, PhysicsEngine& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    self.Update(CheckFloat(state, 1));
    return 0;
}

int PostCollisionUpdate(lua_State* state, PhysicsEngine& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    self.PostCollisionUpdate(CheckFloat(state, 1));
    return 0;
}

int Reset(lua_State*, PhysicsEngine& self)
{
    self.Reset();
    return 0;
}

// One body serves the static getters that return a float. The getter is a template argument, so
// each use becomes a separate function that P can wrap. The engine parameter is unused but keeps
// the signature P needs.
template <float (*Get)()> int PushSetting(lua_State* state, PhysicsEngine&)
{
    lua_pushnumber(state, Get());
    return 1;
}

// A missing argument reads as 0, which the engine ignores.
int SetMaximumSimulationStep(lua_State* state, PhysicsEngine&)
{
    // This is a static function, so the call is not tied to the engine object on which the script
    // used the word. The same holds for SetScale.
    PhysicsEngine::SetMaximumSimulationStep(OptionalFloat(state, 1));
    return 0;
}

int SetScale(lua_State* state, PhysicsEngine&)
{
    PhysicsEngine::SetScale(OptionalFloat(state, 1));
    return 0;
}

// A missing or negative count reads as 0, which sets the minimum of 10.
int SetAccuracy(lua_State* state, PhysicsEngine& self)
{
    const lua_Number count = lua_isnoneornil(state, 1) ? 0.0 : luaL_checknumber(state, 1);
    uint32_t iterations = 0;
    // The range is checked while the count is still a lua_Number, because converting a negative or
    // too large value to uint32_t is undefined. So 50000 gives 10000, 12.9 gives 12, and 0.5 or -3
    // gives 0. NaN fails both comparisons and also stays 0.
    if (count >= static_cast<lua_Number>(kMaxAccuracy))
        iterations = kMaxAccuracy;
    else if (count >= 1.0)
        iterations = static_cast<uint32_t>(count);
    self.SetAccuracy(iterations);
    return 0;
}

// Reports the count the engine holds, which can differ from the one a script asked for, since
// SetAccuracy limits it first.
int GetAccuracy(lua_State* state, PhysicsEngine& self)
{
    PushUnsigned(state, self.GetAccuracy());
    return 1;
}

// The body comes from the class, not from self, so asking through another engine object makes the
// same call.
int GetStaticBody(lua_State* state, PhysicsEngine&)
{
    PushObjectOrNil(state, PhysicsEngine::GetStaticBody());
    return 1;
}

// Adapts a word that takes a PhysicsEngine to the plain ScriptWord type. The words count their
// arguments from 1 without the object, so index 1 is the first value inside the script's
// parentheses.
template <int (*F)(lua_State*, PhysicsEngine&)> constexpr ScriptWord P = &Bound<PhysicsEngine, F>;

// The null row ends the list and must stay last. Names mapped to ScriptReturnZero can be called by
// scripts but reach no function of this table's own.
const ScriptMethodEntry kEngineWords[] = {
    {"AddRigidBody", P<AddRigidBody>},
    {"CloneRigidBody", &ScriptReturnZero},
    {"RemoveRigidBody", P<RemoveRigidBody>},
    {"AddJoint", P<AddJoint>},
    {"RemoveJoint", P<RemoveJoint>},
    {"AddContact", P<AddContact>},
    {"RemoveContact", P<RemoveContact>},
    {"GetRigidBody", P<GetRigidBody>},
    {"GetRigidBodyList", P<GetRigidBodyList>},
    {"SetMassProperties", P<SetMassProperties>},
    {"GetMassProperties", P<GetMassProperties>},
    {"SetRigidBodyOrientation", P<SetRigidBodyOrientation>},
    {"GetRigidBodyOrientation", &ScriptReturnZero},
    {"SetRigidBodyVelocity", P<SetRigidBodyVelocity>},
    {"GetRigidBodyVelocity", P<GetRigidBodyVelocity>},
    {"SetRigidBodyAngularVelocity", P<SetRigidBodyAngularVelocity>},
    {"GetRigidBodyAngularVelocity", &ScriptReturnZero},
    {"GetRigidBodyCenterOfMass", P<GetRigidBodyCenterOfMass>},
    {"AddRigidBodyForce", &ScriptReturnZero},
    {"RemoveRigidBodyForce", P<RemoveRigidBodyForce>},
    {"RemoveAllRigidBodyForces", P<RemoveAllRigidBodyForces>},
    {"Update", P<Update>},
    {"PostCollisionUpdate", P<PostCollisionUpdate>},
    {"SetContactListUpdate", &ScriptReturnZero},
    {"SetContactListUpdateData", &ScriptReturnZero},
    {"GetContactListUpdateData", &ScriptReturnZero},
    {"Reset", P<Reset>},
    {"GetPlusInfinity", P<PushSetting<&PhysicsEngine::GetPlusInfinity>>},
    {"GetMinusInfinity", P<PushSetting<&PhysicsEngine::GetMinusInfinity>>},
    {"GetSimulationStep", P<PushSetting<&PhysicsEngine::GetSimulationStep>>},
    {"GetSimulationInverseStep", P<PushSetting<&PhysicsEngine::GetSimulationInverseStep>>},
    {"SetMaximumSimulationStep", P<SetMaximumSimulationStep>},
    {"GetMaximumSimulationStep", P<PushSetting<&PhysicsEngine::GetMaximumSimulationStep>>},
    {"SetAccuracy", P<SetAccuracy>},
    {"GetAccuracy", P<GetAccuracy>},
    {"SetScale", P<SetScale>},
    {"GetScale", P<PushSetting<&PhysicsEngine::GetScale>>},
    {"GetEpsilon", P<PushSetting<&PhysicsEngine::GetEpsilon>>},
    {"GetStaticBody", P<GetStaticBody>},
    {nullptr, nullptr},
};

// Joins the script name, the resolver that finds the engine object and the word list into the one
// record that is registered.
const ScriptClass kEngineClass = {"PhysicsEngine", nullptr, &ResolveCounted<PhysicsEngine>, kEngineWords,
                                  nullptr};
} // namespace
} // namespace PhysicsEngineTableLocal

// Called by RegisterScriptTables, so the class is known before a host makes its shared state.
void AddPhysicsEngineTable()
{
    using namespace PhysicsEngineTableLocal;
    RegisterScriptClass(kEngineClass);
}
} // namespace Script
