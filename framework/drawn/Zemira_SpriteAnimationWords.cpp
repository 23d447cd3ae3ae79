// The script words of sprite animations ("SpriteAnimation"). The table lists
// "SetName" twice, both for the same operation.
#include "framework/drawn/Zemira_SpriteAnimation.h"
#include "framework/objects/Zemira_ScriptWords.h"
#include "framework/scripting/Zemira_ScriptTableLists.h"

namespace Zemira
{
namespace ScriptWords
{
namespace SpriteAnimationWordsLocal
{
namespace
{
using Script::ArgumentCount;

int SetName(lua_State* state, SpriteAnimation& self)
{
    // A call without an argument leaves the name as it was.
    if (ArgumentCount(state) >= 1)
        self.SetName(CheckString(state, 1));
    return 0;
}

int GetName(lua_State* state, SpriteAnimation& self)
{
    PushString(state, self.GetName());
    return 1;
}

// Serves all the plain number getters: the member pointer is a template argument, so each
// instantiation is an ordinary function the table can point to. The cast to double loses nothing,
// as a double holds every 32-bit integer exactly.
template <class R, R (SpriteAnimation::*Get)() const> int GetNumber(lua_State* state, SpriteAnimation& self)
{
    lua_pushnumber(state, static_cast<double>((self.*Get)()));
    return 1;
}

int GetFrameDelay(lua_State* state, SpriteAnimation& self)
{
    // Returning 0 here means no results, so the script gets no value at all; an index that names
    // no frame gets the number 0 instead.
    if (ArgumentCount(state) < 1)
        return 0;
    lua_pushnumber(state, self.GetFrameDelay(Script::CheckUInt32(state, 1)));
    return 1;
}

template <void (SpriteAnimation::*Set)(uint32_t)> int SetFrame(lua_State* state, SpriteAnimation& self)
{
    if (ArgumentCount(state) >= 1)
        (self.*Set)(Script::CheckUInt32(state, 1));
    return 0;
}

// Lets the table entries name just their function, with the class already fixed.
template <int (*F)(lua_State*, SpriteAnimation&)>
constexpr Script::ScriptWord A = &Script::Bound<SpriteAnimation, F>;

// The pair of nulls closes the list, so new words go before it.
const Script::ScriptMethodEntry kSpriteAnimationWords[] = {
    {"SetName", A<SetName>},
    {"SetName", A<SetName>},
    {"GetName", A<GetName>},
    {"GetFrameWidth", A<GetNumber<int32_t, &SpriteAnimation::GetFrameWidth>>},
    {"GetFrameHeight", A<GetNumber<int32_t, &SpriteAnimation::GetFrameHeight>>},
    {"GetFramesCount", A<GetNumber<uint32_t, &SpriteAnimation::GetFramesCount>>},
    {"GetFrameDelay", A<GetFrameDelay>},
    {"SetLoopStartingFrame", A<SetFrame<&SpriteAnimation::SetLoopStartingFrame>>},
    {"GetLoopStartingFrame", A<GetNumber<uint32_t, &SpriteAnimation::GetLoopStartingFrame>>},
    {"SetLoopEndingFrame", A<SetFrame<&SpriteAnimation::SetLoopEndingFrame>>},
    {"GetLoopEndingFrame", A<GetNumber<uint32_t, &SpriteAnimation::GetLoopEndingFrame>>},
    {nullptr, nullptr},
};
} // namespace
} // namespace SpriteAnimationWordsLocal

void AddSpriteAnimationTable()
{
    using namespace SpriteAnimationWordsLocal;
    // Static, so that it is built once and still exists after this function returns.
    static const Script::ScriptClass kClass = {
        "SpriteAnimation", nullptr, &Script::ResolveCounted<SpriteAnimation>, kSpriteAnimationWords, nullptr};
    Script::RegisterScriptClass(kClass);
}
} // namespace ScriptWords
} // namespace Zemira
