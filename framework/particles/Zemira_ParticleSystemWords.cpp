// The script words of particle systems ("ParticleSystem"): the game-object
// words, the drawing words of the base, then the emitter, the ranges the
// particles are drawn from, "Reset", "Clone" and "WarmUp". A range is set
// from two values and comes back as two.
#include "framework/drawn/Zemira_Viewport.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/objects/Zemira_ScriptWords.h"
#include "framework/particles/Zemira_ParticleSystem.h"
#include "framework/scripting/Zemira_ScriptTableLists.h"

namespace Zemira
{
namespace ScriptWords
{
namespace ParticleSystemWordsLocal
{
namespace
{
using Script::ArgumentCount;
using Script::CheckFloat;

// WarmUp runs 100 whole updates per second asked for; a script may ask for
// at most this much, so that one word cannot stall the frame for good.
constexpr float kLongestWarmUp = 10.0f;

// Turns a base setter that takes an integer into a script word, the setter being fixed at compile
// time as a template argument. Called without an argument, the word changes nothing.
template <void (ParticleSystemBase::*Set)(int32_t)> int SetCode(lua_State* state, ParticleSystem& self)
{
    if (ArgumentCount(state) >= 1)
        (self.*Set)(Script::CheckInt32(state, 1));
    return 0;
}

// The reading side of SetCode: the integer goes to the script as a Lua number, the one result.
template <int32_t (ParticleSystemBase::*Get)() const> int GetCode(lua_State* state, ParticleSystem& self)
{
    lua_pushnumber(state, (self.*Get)());
    return 1;
}

// A viewport object, or the index of a viewport of the current level (none
// past them); anything else answers nothing.
int IsInViewport(lua_State* state, ParticleSystem& self)
{
    // The type itself is tested, so a string such as "1" is not taken as an index although Lua
    // could convert it.
    if (lua_type(state, 1) == LUA_TNUMBER)
    {
        const uint32_t index = Script::CheckUInt32(state, 1);
        const Game* game = Game::GetInstance();
        const Level* level = game ? game->GetCurrentLevel() : nullptr;
        // Without a game or a current level the answer is false, so an index gets a boolean either
        // way, unlike an argument that is neither a number nor a viewport.
        return PushBool(state, level && self.IsInViewport(level->GetViewport(index)));
    }
    if (Viewport* viewport = ToCounted<Viewport>(state, 1))
        return PushBool(state, self.IsInViewport(viewport));
    return 0;
}

// The class is a template parameter because some flags belong to ParticleSystemBase and others to
// ParticleSystem, and a pointer to a base member does not convert to one of the derived class as a
// template argument.
template <class T, void (T::*Set)(bool)> int SetFlag(lua_State* state, ParticleSystem& self)
{
    if (ArgumentCount(state) >= 1)
        (self.*Set)(Script::ToBool(state, 1));
    return 0;
}

// Takes the class as SetFlag does, and for the same reason.
template <class T, bool (T::*Get)() const> int GetFlag(lua_State* state, ParticleSystem& self)
{
    return PushBool(state, (self.*Get)());
}

// An argument that gives no emitter is ignored, so a script cannot clear the emitter with nil.
int SetEmitter(lua_State* state, ParticleSystem& self)
{
    if (ParticleEmitter* emitter = ToCounted<ParticleEmitter>(state, 1))
        self.SetEmitter(emitter);
    return 0;
}

// Without an emitter the word returns no value at all, which a script that assigns the result sees
// as nil. Otherwise the emitter pushes itself, so that its own class decides how the script sees
// it.
int GetEmitter(lua_State* state, ParticleSystem& self)
{
    ParticleEmitter* emitter = self.GetEmitter();
    if (!emitter)
        return 0;
    emitter->PushToLua(state);
    return 1;
}

// Gravity changes only when ReadVector reports that it got a vector; otherwise the call has no
// effect.
int SetGravity(lua_State* state, ParticleSystem& self)
{
    Math::Vector2D gravity;
    if (ReadVector(state, gravity))
        self.SetGravity(gravity);
    return 0;
}

int GetGravity(lua_State* state, ParticleSystem& self)
{
    Script::LuaPushVector(state, self.GetGravity().x, self.GetGravity().y);
    return 1;
}

// Serves the ranges made of two plain numbers: emission rate, life time, rotation speed and
// particle speed. With fewer than two arguments the range stays as it was, so one bound cannot be
// set alone.
template <void (ParticleSystem::*Set)(float, float)>
int SetNumberRange(lua_State* state, ParticleSystem& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    // Both bounds are read before the setter runs, and they are passed on in the order given: this
    // word neither sorts nor clamps them.
    const float min = CheckFloat(state, 1);
    const float max = CheckFloat(state, 2);
    (self.*Set)(min, max);
    return 0;
}

// The getter fills both bounds by reference, and they are pushed minimum first, so a script reads
// them as local min, max = ...
template <void (ParticleSystem::*Get)(float&, float&) const>
int GetNumberRange(lua_State* state, ParticleSystem& self)
{
    float min = 0.0f, max = 0.0f;
    (self.*Get)(min, max);
    lua_pushnumber(state, min);
    lua_pushnumber(state, max);
    return 2;
}

// Two tables: the fields of each are read from it.
template <void (ParticleSystem::*Set)(const Math::Vector4D&, const Math::Vector4D&)>
int SetColorRange(lua_State* state, ParticleSystem& self)
{
    // Both tables must be there: if either is missing the whole call is dropped, rather than half
    // the range being set.
    if (!lua_istable(state, 1) || !lua_istable(state, 2))
        return 0;
    const Math::Vector4D min = Script::LuaGetColor(state, 1);
    const Math::Vector4D max = Script::LuaGetColor(state, 2);
    (self.*Set)(min, max);
    return 0;
}

// Returns two results, one for each colour and not one for each component, in the order
// SetColorRange takes them. What a script gets here can be passed straight back to the matching
// setter.
template <void (ParticleSystem::*Get)(Math::Vector4D&, Math::Vector4D&) const>
int GetColorRange(lua_State* state, ParticleSystem& self)
{
    Math::Vector4D min, max;
    (self.*Get)(min, max);
    Script::LuaPushColor(state, min.x, min.y, min.z, min.w);
    Script::LuaPushColor(state, max.x, max.y, max.z, max.w);
    return 2;
}

// The same all-or-nothing rule as SetColorRange, with vectors in place of colours.
template <void (ParticleSystem::*Set)(const Math::Vector2D&, const Math::Vector2D&)>
int SetScaleRange(lua_State* state, ParticleSystem& self)
{
    if (!lua_istable(state, 1) || !lua_istable(state, 2))
        return 0;
    const Math::Vector2D min = Script::LuaGetVector(state, 1);
    const Math::Vector2D max = Script::LuaGetVector(state, 2);
    (self.*Set)(min, max);
    return 0;
}

// Gives the minimum and then the maximum, each as one vector, to match the arguments of
// SetScaleRange.
template <void (ParticleSystem::*Get)(Math::Vector2D&, Math::Vector2D&) const>
int GetScaleRange(lua_State* state, ParticleSystem& self)
{
    Math::Vector2D min, max;
    (self.*Get)(min, max);
    Script::LuaPushVector(state, min.x, min.y);
    Script::LuaPushVector(state, max.x, max.y);
    return 2;
}

// Written out rather than made from SetCode, whose template argument must be a member of
// ParticleSystemBase; the direction is a member of ParticleSystem.
int SetParticleDirection(lua_State* state, ParticleSystem& self)
{
    if (ArgumentCount(state) >= 1)
        self.SetParticleDirection(Script::CheckInt32(state, 1));
    return 0;
}

int GetParticleDirection(lua_State* state, ParticleSystem& self)
{
    lua_pushnumber(state, self.GetParticleDirection());
    return 1;
}

int Reset(lua_State*, ParticleSystem& self)
{
    self.Reset();
    return 0;
}

// A call without a number of seconds does nothing; there is no default length.
int WarmUp(lua_State* state, ParticleSystem& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const float seconds = CheckFloat(state, 1);
    // Caps the length: 3 passes as 3, while 60 becomes 10, which is 1000 updates at 100 a second.
    // The comparison is written so that a NaN, for which it is false, also becomes 10. There is no
    // lower bound here, so a negative number goes on as it is.
    self.WarmUp(seconds < kLongestWarmUp ? seconds : kLongestWarmUp);
    return 0;
}

// Wraps a word that takes the system itself into the plain form the script table holds.
// OnGameObject stands between the Lua call and the word, so the words above receive a
// ParticleSystem reference and start their arguments at index 1.
template <int (*F)(lua_State*, ParticleSystem&)>
constexpr Script::ScriptWord P = &OnGameObject<ParticleSystem, F>;

using Base = ParticleSystemBase;
using System = ParticleSystem;

// The names scripts call, each tied to its word at compile time. "Clone" is the one entry bound
// through GameObject instead of P, since CloneWord is not written for ParticleSystem. The pair of
// nulls closes the list and must stay last; new words go before it.
const Script::ScriptMethodEntry kParticleSystemWords[] = {
    {"SetSrcBlendFactor", P<SetCode<&Base::SetSrcBlendFactor>>},
    {"GetSrcBlendFactor", P<GetCode<&Base::GetSrcBlendFactor>>},
    {"SetDstBlendFactor", P<SetCode<&Base::SetDstBlendFactor>>},
    {"GetDstBlendFactor", P<GetCode<&Base::GetDstBlendFactor>>},
    {"IsInViewport", P<IsInViewport>},
    {"SetHUDObject", P<SetFlag<Base, &Base::SetHUDObject>>},
    {"IsHUDObject", P<GetFlag<Base, &Base::IsHUDObject>>},
    {"SetUseLocalCoordinates", P<SetFlag<Base, &Base::SetUseLocalCoordinates>>},
    {"GetUseLocalCoordinates", P<GetFlag<Base, &Base::GetUseLocalCoordinates>>},
    {"SetEmitter", P<SetEmitter>},
    {"GetEmitter", P<GetEmitter>},
    {"SetGravity", P<SetGravity>},
    {"GetGravity", P<GetGravity>},
    {"SetEmissionRate", P<SetNumberRange<&System::SetEmissionRate>>},
    {"GetEmissionRate", P<GetNumberRange<&System::GetEmissionRate>>},
    {"SetRecycleParticles", P<SetFlag<System, &System::SetRecycleParticles>>},
    {"GetRecycleParticles", P<GetFlag<System, &System::GetRecycleParticles>>},
    {"SetDestroyIfNotRecycling", P<SetFlag<System, &System::SetDestroyIfNotRecycling>>},
    {"GetDestroyIfNotRecycling", P<GetFlag<System, &System::GetDestroyIfNotRecycling>>},
    {"SetParticleStartingColor", P<SetColorRange<&System::SetParticleStartingColor>>},
    {"GetParticleStartingColor", P<GetColorRange<&System::GetParticleStartingColor>>},
    {"SetParticleEndingColor", P<SetColorRange<&System::SetParticleEndingColor>>},
    {"GetParticleEndingColor", P<GetColorRange<&System::GetParticleEndingColor>>},
    {"SetParticleLifeTime", P<SetNumberRange<&System::SetParticleLifeTime>>},
    {"GetParticleLifeTime", P<GetNumberRange<&System::GetParticleLifeTime>>},
    {"SetParticleRotationSpeed", P<SetNumberRange<&System::SetParticleRotationSpeed>>},
    {"GetParticleRotationSpeed", P<GetNumberRange<&System::GetParticleRotationSpeed>>},
    {"SetParticleSpeed", P<SetNumberRange<&System::SetParticleSpeed>>},
    {"GetParticleSpeed", P<GetNumberRange<&System::GetParticleSpeed>>},
    {"SetParticleStartingScale", P<SetScaleRange<&System::SetParticleStartingScale>>},
    {"GetParticleStartingScale", P<GetScaleRange<&System::GetParticleStartingScale>>},
    {"SetParticleEndingScale", P<SetScaleRange<&System::SetParticleEndingScale>>},
    {"GetParticleEndingScale", P<GetScaleRange<&System::GetParticleEndingScale>>},
    {"SetParticleDirection", P<SetParticleDirection>},
    {"GetParticleDirection", P<GetParticleDirection>},
    {"Reset", P<Reset>},
    {"Clone", &OnGameObject<GameObject, CloneWord>},
    {"WarmUp", P<WarmUp>},
    {nullptr, nullptr},
};
} // namespace
} // namespace ParticleSystemWordsLocal

// Joins the words above to those shared by game objects, less the group named by LeftOut, and
// registers the result under the name scripts use.
void AddParticleSystemTable()
{
    using namespace ParticleSystemWordsLocal;
    // Static, so that the class description is built once and outlives this call, whatever the
    // registry keeps of it.
    static const Script::ScriptClass kClass = {
        "ParticleSystem", nullptr, &ResolveGameObject<ParticleSystem>,
        ComposeGameObjectTable(LeftOut::NetworkOwnerAndCollidedData, kParticleSystemWords), nullptr};
    Script::RegisterScriptClass(kClass);
}
} // namespace ScriptWords
} // namespace Zemira
