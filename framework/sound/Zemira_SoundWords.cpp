// The script words of sounds ("Sound"): the game-object words, then the
// file, playing, the source's settings and "Clone".
#include "framework/objects/Zemira_ScriptWords.h"
#include "framework/scripting/Zemira_ScriptTableLists.h"
#include "framework/sound/Zemira_Sound.h"

namespace Zemira
{
namespace ScriptWords
{
namespace SoundWordsLocal
{
namespace
{
using Script::ArgumentCount;

int GetFileName(lua_State* state, Sound& self)
{
    PushString(state, self.GetFileName());
    return 1;
}

// Without an argument, a playing sound is not restarted.
int Play(lua_State* state, Sound& self)
{
    self.Play(Script::ToBool(state, 1));
    return 0;
}

// Serves the methods that take and return nothing. The method is a template argument, so each use
// becomes a plain function of the shape S expects.
template <void (Sound::*Do)()> int Action(lua_State*, Sound& self)
{
    (self.*Do)();
    return 0;
}

int IsPlaying(lua_State* state, Sound& self)
{
    lua_pushboolean(state, self.IsPlaying() ? 1 : 0);
    return 1;
}

// Called without an argument, the word changes nothing. The setter's own rules still hold: a
// volume of -1 or a pitch of 0 is passed over.
template <void (Sound::*Set)(float)> int SetNumber(lua_State* state, Sound& self)
{
    if (ArgumentCount(state) >= 1)
        (self.*Set)(Script::CheckFloat(state, 1));
    return 0;
}

template <float (Sound::*Get)() const> int GetNumber(lua_State* state, Sound& self)
{
    // PushNumber's result is passed on as the count of values returned to Lua.
    return PushNumber(state, (self.*Get)());
}

int SetLooping(lua_State* state, Sound& self)
{
    // A missing argument would read as false and turn looping off, so it is left alone instead.
    if (ArgumentCount(state) >= 1)
        self.SetLooping(Script::ToBool(state, 1));
    return 0;
}

int GetLooping(lua_State* state, Sound& self)
{
    lua_pushboolean(state, self.GetLooping() ? 1 : 0);
    return 1;
}

// Makes a script word of a function that takes the sound, with OnGameObject supplying that sound
// from the Lua state.
template <int (*F)(lua_State*, Sound&)> constexpr Script::ScriptWord S = &OnGameObject<Sound, F>;

// The null entry closes the table, so new words go before it.
const Script::ScriptMethodEntry kSoundWords[] = {
    {"GetFileName", S<GetFileName>},
    {"Play", S<Play>},
    {"Stop", S<Action<&Sound::Stop>>},
    {"Pause", S<Action<&Sound::Pause>>},
    {"Rewind", S<Action<&Sound::Rewind>>},
    {"IsPlaying", S<IsPlaying>},
    {"SetVolume", S<SetNumber<&Sound::SetVolume>>},
    {"GetVolume", S<GetNumber<&Sound::GetVolume>>},
    {"SetPitch", S<SetNumber<&Sound::SetPitch>>},
    {"GetPitch", S<GetNumber<&Sound::GetPitch>>},
    {"SetIntensity", S<SetNumber<&Sound::SetIntensity>>},
    {"GetIntensity", S<GetNumber<&Sound::GetIntensity>>},
    {"SetLooping", S<SetLooping>},
    {"GetLooping", S<GetLooping>},
    {"Clone", &OnGameObject<GameObject, CloneWord>},
    {nullptr, nullptr},
};
} // namespace
} // namespace SoundWordsLocal

void AddSoundTable()
{
    using namespace SoundWordsLocal;
    // Static, so the table is composed on the first call only and stays alive after this function
    // returns, when scripts use it.
    static const Script::ScriptClass kClass = {
        "Sound", nullptr, &ResolveGameObject<Sound>,
        ComposeGameObjectTable(LeftOut::NetworkOwnerAndCollidedData, kSoundWords), nullptr};
    Script::RegisterScriptClass(kClass);
}
} // namespace ScriptWords
} // namespace Zemira
