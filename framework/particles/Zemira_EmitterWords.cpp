// The script words of particle emitters: one table of the same six words for
// each emitter class ("ParticleEmitter", "PointEmitter", "LineEmitter",
// "CircleEmitter", "DiskEmitter", "RectangleEmitter",
// "FilledRectangleEmitter"), each refusing objects of the other classes.
#include "framework/objects/Zemira_ScriptWords.h"
#include "framework/particles/Zemira_ShapeEmitters.h"
#include "framework/scripting/Zemira_ScriptCalls.h"
#include "framework/scripting/Zemira_ScriptTableLists.h"

namespace Zemira
{
namespace ScriptWords
{
namespace EmitterWordsLocal
{
namespace
{
using Script::ArgumentCount;

// The emitter part of an object of class T (or derived).
template <class T> void* ResolveEmitter(const Core::ScriptUserdata& block, const char*)
{
    T* emitter = block.counted ? dynamic_cast<T*>(block.counted) : nullptr;
    return emitter ? static_cast<ParticleEmitter*>(emitter) : nullptr;
}

int ObjectFunction(lua_State* state, ParticleEmitter& self)
{
    return ScriptCalls::ObjectFunction(state, self.GetScript());
}

// dt -> the position (a point) and the direction (a vector); both start at
// zero, which an emitter without a constructed script leaves as they are.
int GetPositionAndDirection(lua_State* state, ParticleEmitter& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const float dt = Script::CheckFloat(state, 1);
    Math::Point2D position;
    Math::Vector2D direction;
    self.GetPositionAndDirection(dt, position, direction);
    Script::LuaPushPoint(state, position.x, position.y);
    Script::LuaPushVector(state, direction.x, direction.y);
    return 2;
}

int Clone(lua_State* state, ParticleEmitter& self)
{
    self.Clone()->PushToLua(state);
    return 1;
}

int SetScript(lua_State* state, ParticleEmitter& self)
{
    if (ArgumentCount(state) >= 1)
        self.SetScriptName(CheckString(state, 1));
    return 0;
}

int RunScript(lua_State*, ParticleEmitter& self)
{
    self.RunScript();
    return 0;
}

template <int (*F)(lua_State*, ParticleEmitter&)>
constexpr Script::ScriptWord E = &Script::Bound<ParticleEmitter, F>;

const Script::ScriptMethodEntry kEmitterWords[] = {
    {"ObjectFunction", E<ObjectFunction>},
    {"GetPositionAndDirection", E<GetPositionAndDirection>},
    {"Clone", E<Clone>},
    {"SetScript", E<SetScript>},
    {"RunScript", E<RunScript>},
    {"AddManagedObject", E<AddManagedObjectWord<ParticleEmitter>>},
    {nullptr, nullptr},
};

const Script::ScriptClass kEmitterClasses[] = {
    {"ParticleEmitter", nullptr, &ResolveEmitter<ParticleEmitter>, kEmitterWords, nullptr},
    {"PointEmitter", nullptr, &ResolveEmitter<PointEmitter>, kEmitterWords, nullptr},
    {"LineEmitter", nullptr, &ResolveEmitter<LineEmitter>, kEmitterWords, nullptr},
    {"CircleEmitter", nullptr, &ResolveEmitter<CircleEmitter>, kEmitterWords, nullptr},
    {"DiskEmitter", nullptr, &ResolveEmitter<DiskEmitter>, kEmitterWords, nullptr},
    {"RectangleEmitter", nullptr, &ResolveEmitter<RectangleEmitter>, kEmitterWords, nullptr},
    {"FilledRectangleEmitter", nullptr, &ResolveEmitter<FilledRectangleEmitter>, kEmitterWords, nullptr},
};
} // namespace
} // namespace EmitterWordsLocal

void AddEmitterTables()
{
    using namespace EmitterWordsLocal;
    for (const Script::ScriptClass& emitterClass : kEmitterClasses)
        Script::RegisterScriptClass(emitterClass);
}
} // namespace ScriptWords
} // namespace Zemira
