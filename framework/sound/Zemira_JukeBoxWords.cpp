// The script words of jukeboxes ("JukeBox").
#include "framework/objects/Zemira_ScriptWords.h"
#include "framework/scripting/Zemira_ScriptTableLists.h"
#include "framework/sound/Zemira_Jukebox.h"

namespace Zemira
{
namespace ScriptWords
{
namespace JukeBoxWordsLocal
{
namespace
{
using Script::ArgumentCount;

// A track index, -1 (a track chosen as the jukebox chooses) when left out.
int PlayMusic(lua_State* state, JukeBox& self)
{
    // The default of -1 lies outside every list, so JukeBox::PlayMusic picks track 0, or a random
    // unplayed one with shuffle. Its success flag is not passed on to the script.
    self.PlayMusic(lua_isnoneornil(state, 1) ? -1 : Script::CheckInt32(state, 1));
    return 0;
}

int SetCurrentPlaylist(lua_State* state, JukeBox& self)
{
    // Without an argument the script gets no result at all, which differs from the false it gets
    // for an unknown list.
    if (ArgumentCount(state) < 1)
        return 0;
    const bool found = self.SetCurrentPlaylist(CheckString(state, 1));
    lua_pushboolean(state, found ? 1 : 0);
    return 1;
}

// Makes a word from a method that takes and returns nothing. The method is a template argument, so
// each use becomes a plain function that fits the word table.
template <void (JukeBox::*Do)()> int Action(lua_State*, JukeBox& self)
{
    (self.*Do)();
    return 0;
}

template <bool (JukeBox::*Get)() const> int GetFlag(lua_State* state, JukeBox& self)
{
    lua_pushboolean(state, (self.*Get)() ? 1 : 0);
    return 1;
}

// A call without an argument leaves the flag as it was instead of clearing it.
template <void (JukeBox::*Set)(bool)> int SetFlag(lua_State* state, JukeBox& self)
{
    if (ArgumentCount(state) >= 1)
        (self.*Set)(Script::ToBool(state, 1));
    return 0;
}

// volume, time (0 when left out)
int SetMusicVolume(lua_State* state, JukeBox& self)
{
    // The volume is required, the time is not: a time of 0 makes the gain reach the volume at the
    // next Update.
    if (ArgumentCount(state) < 1)
        return 0;
    const float volume = Script::CheckFloat(state, 1);
    const float time = Script::OptionalFloat(state, 2);
    self.SetMusicVolume(volume, time);
    return 0;
}

template <float (JukeBox::*Get)() const> int GetNumber(lua_State* state, JukeBox& self)
{
    lua_pushnumber(state, (self.*Get)());
    return 1;
}

int SetFadeTime(lua_State* state, JukeBox& self)
{
    if (ArgumentCount(state) >= 1)
        self.SetFadeTime(Script::CheckFloat(state, 1));
    return 0;
}

// Counts from 0 like PlayMusic, and gives -1 after StopMusic. It stands apart from GetNumber
// because that template takes float getters only.
int GetCurrentTrack(lua_State* state, JukeBox& self)
{
    lua_pushnumber(state, self.GetCurrentTrack());
    return 1;
}

// Wraps a function that takes the jukebox into the form the word table needs. The functions above
// get the jukebox as a parameter, so they read the script's own arguments from 1 on.
template <int (*F)(lua_State*, JukeBox&)> constexpr Script::ScriptWord J = &Script::Bound<JukeBox, F>;

// The pair of nulls marks the end of the table and has to stay last.
const Script::ScriptMethodEntry kJukeBoxWords[] = {
    {"PlayMusic", J<PlayMusic>},
    {"SetCurrentPlaylist", J<SetCurrentPlaylist>},
    {"StopMusic", J<Action<&JukeBox::StopMusic>>},
    {"PauseMusic", J<Action<&JukeBox::PauseMusic>>},
    {"RewindMusic", J<Action<&JukeBox::RewindMusic>>},
    {"IsPlaying", J<GetFlag<&JukeBox::IsPlaying>>},
    {"SetMusicVolume", J<SetMusicVolume>},
    {"GetMusicVolume", J<GetNumber<&JukeBox::GetMusicVolume>>},
    {"SetRepeat", J<SetFlag<&JukeBox::SetRepeat>>},
    {"GetRepeat", J<GetFlag<&JukeBox::GetRepeat>>},
    {"SetShuffle", J<SetFlag<&JukeBox::SetShuffle>>},
    {"GetShuffle", J<GetFlag<&JukeBox::GetShuffle>>},
    {"SetFadeTime", J<SetFadeTime>},
    {"GetFadeTime", J<GetNumber<&JukeBox::GetFadeTime>>},
    {"GetCurrentTrack", J<GetCurrentTrack>},
    {"NextTrack", J<Action<&JukeBox::NextTrack>>},
    {"PreviousTrack", J<Action<&JukeBox::PreviousTrack>>},
    {nullptr, nullptr},
};
} // namespace
} // namespace JukeBoxWordsLocal

void AddJukeBoxTable()
{
    using namespace JukeBoxWordsLocal;
    // The description is static, so it outlives this call, as does the word table it points to.
    static const Script::ScriptClass kClass = {"JukeBox", nullptr, &Script::ResolveCounted<JukeBox>,
                                               kJukeBoxWords, nullptr};
    Script::RegisterScriptClass(kClass);
}
} // namespace ScriptWords
} // namespace Zemira
