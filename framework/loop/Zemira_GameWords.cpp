// The script words of the game ("Game").
#include <algorithm>
#include <vector>

#include "collision/Collision_Actor.h"
#include "collision/Collision_Engine.h"
#include "foundation/input/Input_Keyboard.h"
#include "foundation/input/Input_Mouse.h"
#include "framework/loop/Zemira_Game.h"
#include "framework/objects/Zemira_ScriptWords.h"
#include "framework/scripting/Zemira_ScriptCalls.h"
#include "framework/scripting/Zemira_ScriptTableLists.h"
#include "physics/Physics_PhysicsEngine.h"
#include "script/Script_RecordList.h"

namespace Zemira
{
namespace ScriptWords
{
namespace GameWordsLocal
{
namespace
{
using Script::ArgumentCount;

// The words below share this form: they take the Lua state and the game, and return how many
// values they leave on the stack for the script. With 0 the script gets nothing, which reads as
// nil.
int ObjectFunction(lua_State* state, Game& self)
{
    return ScriptCalls::ObjectFunction(state, self.GetScript());
}

// The setter is a template argument, so one body serves several words. A call without an argument
// is ignored and raises no error.
template <void (Game::*Set)(const Core::String&)> int SetText(lua_State* state, Game& self)
{
    if (ArgumentCount(state) >= 1)
        (self.*Set)(CheckString(state, 1));
    return 0;
}

template <Core::String (Game::*Get)()> int GetText(lua_State* state, Game& self)
{
    PushTemporaryString(state, (self.*Get)());
    return 1;
}

// For static functions of the game; the unused Game parameter stays because G accepts only this
// signature.
template <Core::String (*Get)()> int GetStaticText(lua_State* state, Game&)
{
    PushTemporaryString(state, Get());
    return 1;
}

// Pushes the object, or nothing when there is none.
template <class T> int PushObject(lua_State* state, T* object)
{
    if (!object)
        return 0;
    object->PushToLua(state);
    return 1;
}

// The getter may return null, as GetCurrentLevel does once EndCurrentLevel has dropped the level;
// scripts must expect nil then.
template <class T, T* (Game::*Get)() const> int GetObject(lua_State* state, Game& self)
{
    return PushObject(state, (self.*Get)());
}

// Separate from GetObject because these getters belong to the base class: a pointer to a base
// member is not converted to a pointer to a Game member when it is a template argument.
// SetAppFlag, GetAppFlag and GetRate name the base class for the same reason.
template <class T, T* (Engine::RenderingApplication::*Get)() const> int GetInput(lua_State* state, Game& self)
{
    return PushObject(state, (self.*Get)());
}

int GetCurrentLevelIndex(lua_State* state, Game& self)
{
    Script::PushUnsigned(state, self.GetCurrentLevelIndex());
    return 1;
}

int GetLevelsCount(lua_State* state, Game& self)
{
    LevelFactory* factory = self.GetLevelFactory();
    // Without a level factory the script sees 0 levels.
    Script::PushUnsigned(state, factory ? factory->GetLevelCount() : 0);
    return 1;
}

// A number is truncated and requested when below the level count (the
// game's own check); a string names the level.
int GoToLevel(lua_State* state, Game& self)
{
    // lua_type looks at the actual type, so the string "3" is taken as a level name, where
    // lua_isnumber would accept it as a number. The number 2.7 asks for index 2, if there are more
    // than 2 levels. Other types are ignored.
    if (lua_type(state, 1) == LUA_TNUMBER)
        self.GoToLevel(lua_tonumber(state, 1));
    else if (lua_type(state, 1) == LUA_TSTRING)
        self.GoToLevel(CheckString(state, 1));
    return 0;
}

template <class Result, Result (Game::*Do)()> int Action(lua_State*, Game& self)
{
    (self.*Do)();
    return 0;
}

// The result is dropped: for Save and Load the script is not told whether the request was refused,
// for example during a network game.
template <class Result, Result (Game::*Do)(const Core::String&)> int WithName(lua_State* state, Game& self)
{
    if (ArgumentCount(state) >= 1)
        (self.*Do)(CheckString(state, 1));
    return 0;
}

// Keeps a name callable that has nothing to give: the script gets nil, where a missing entry would
// make the call itself an error.
int NoValue(lua_State*, Game&)
{
    return 0;
}

int SetMasterVolume(lua_State* state, Game& self)
{
    if (ArgumentCount(state) >= 1)
        self.SetMasterVolume(Script::CheckFloat(state, 1));
    return 0;
}

int GetMasterVolume(lua_State* state, Game& self)
{
    lua_pushnumber(state, self.GetMasterVolume());
    return 1;
}

template <int32_t (Game::*Get)() const> int GetSize(lua_State* state, Game& self)
{
    Script::PushSigned(state, (self.*Get)());
    return 1;
}

// The game frees its assets at a level switch: an actor it holds already is
// not taken twice (it would be freed twice).
int AddCollisionAssets(lua_State* state, Game& self)
{
    auto* actor = Script::ToRecord<Collision2D::CollisionActor>(state, 1, "CollisionActor");
    const std::vector<Collision2D::CollisionActor*>& assets = self.GetCollisionAssets();
    // Once added, the actor belongs to the game: EndCurrentLevel deletes it, with its animations
    // and frames, through FreeCollisionAssets. It must not be deleted elsewhere.
    if (actor && std::find(assets.begin(), assets.end(), actor) == assets.end())
        self.AddCollisionAssets(actor);
    return 0;
}

int GetCollisionAssets(lua_State* state, Game& self)
{
    const std::vector<Collision2D::CollisionActor*>& assets = self.GetCollisionAssets();
    Script::RecordList::Push(state,
                             [&assets](Script::RecordList& list)
                             {
                                 for (Collision2D::CollisionActor* actor : assets)
                                     list.Add(*actor);
                             });
    return 1;
}

template <bool (Game::*Get)() const> int GetGameFlag(lua_State* state, Game& self)
{
    lua_pushboolean(state, (self.*Get)() ? 1 : 0);
    return 1;
}

// Unlike NetworkShutdown, this returns nothing, so a session that fails to start is not reported
// to the script.
int NetworkStart(lua_State* state, Game& self)
{
    if (ArgumentCount(state) >= 1)
        self.NetworkStart(CheckString(state, 1));
    return 0;
}

int NetworkShutdown(lua_State* state, Game& self)
{
    lua_pushboolean(state, self.NetworkShutdown() ? 1 : 0);
    return 1;
}

// Start name, session name, password, maximum players: all four needed.
int HostNetworkGame(lua_State* state, Game& self)
{
    // Too few arguments give nil, while false means that hosting was tried and failed.
    if (ArgumentCount(state) < 4)
        return 0;
    // The game takes the first text as the session name and the second as the player name. They
    // stay plain pointers until all four checks are done, because a failed check can leave by a
    // jump that would skip the destructor of a Core::String.
    const char* first = luaL_checkstring(state, 1);
    const char* second = luaL_checkstring(state, 2);
    const char* password = luaL_checkstring(state, 3);
    const uint32_t maxPlayers = Script::CheckUInt32(state, 4);
    const bool hosted =
        self.HostNetworkGame(Core::String(first), Core::String(second), Core::String(password), maxPlayers);
    lua_pushboolean(state, hosted ? 1 : 0);
    return 1;
}

// Player name, session announcement, password: all three needed.
int JoinNetworkGame(lua_State* state, Game& self)
{
    if (ArgumentCount(state) < 3)
        return 0;
    const char* playerName = luaL_checkstring(state, 1);
    const ZemBroadcast* session = Script::ToRecord<ZemBroadcast>(state, 2, "ZemBroadcast");
    const char* password = luaL_checkstring(state, 3);
    // Tested only after the password, so a wrong password argument still raises its error, while a
    // wrong session quietly gives nil.
    if (!session)
        return 0;
    const bool joined = self.JoinNetworkGame(Core::String(playerName), *session, Core::String(password));
    lua_pushboolean(state, joined ? 1 : 0);
    return 1;
}

// UpdateOnlineSessions empties and refills this list, so a count or an index holds only until the
// next refresh.
int GetOnlineSessionsCount(lua_State* state, Game& self)
{
    Script::PushUnsigned(state, self.GetOnlineSessionsCount());
    return 1;
}

// A copy of the entry, owned by the script; nothing past the list. The
// entry is copied outside the word's frame, so that a script error while
// pushing skips no destructor.
int GetOnlineSession(lua_State* state, Game& self)
{
    size_t index = 0;
    if (!Script::ToListIndex(state, 1, self.GetOnlineSessionsCount(), index))
        return 0;
    // Created on the first call, reused by later ones and not deleted. Each call overwrites the
    // entry before it is pushed.
    static auto* entry = new ZemBroadcast();
    *entry = self.GetOnlineSession(static_cast<uint32_t>(index));
    Core::PushValueToScript(state, *entry, "ZemBroadcast");
    return 1;
}

int SetDesiredFrameRate(lua_State* state, Game& self)
{
    if (ArgumentCount(state) >= 1)
        self.SetDesiredFrameRate(luaL_checknumber(state, 1));
    return 0;
}

// Without an argument nothing changes, and that includes ToggleFullScreen; AutoToggleFullScreen is
// the word that needs none.
template <void (Engine::RenderingApplication::*Set)(bool)> int SetAppFlag(lua_State* state, Game& self)
{
    if (ArgumentCount(state) >= 1)
        (self.*Set)(Script::ToBool(state, 1));
    return 0;
}

template <bool (Engine::RenderingApplication::*Get)() const> int GetAppFlag(lua_State* state, Game& self)
{
    lua_pushboolean(state, (self.*Get)() ? 1 : 0);
    return 1;
}

template <double (Engine::RenderingApplication::*Get)() const> int GetRate(lua_State* state, Game& self)
{
    lua_pushnumber(state, (self.*Get)());
    return 1;
}

int AutoToggleFullScreen(lua_State*, Game& self)
{
    self.AutoToggleFullScreen();
    return 0;
}

int Exit(lua_State*, Game&)
{
    Engine::Application::Exit();
    return 0;
}

// A listing of the saves folder as a new table; nothing when it is empty.
// The names are kept outside the word's frame, so that a script error while
// pushing skips no destructor.
template <void (*List)(std::vector<Core::String>&)> int PushListing(lua_State* state, Game&)
{
    static auto* names = new std::vector<Core::String>();
    // The vector still holds the names of the previous call. Both listing functions clear it
    // first, and a new one used here must do the same.
    List(*names);
    // A script must test for nil before it walks the result, as no empty table is returned.
    if (names->empty())
        return 0;
    lua_createtable(state, static_cast<int>(names->size()), 0);
    for (size_t i = 0; i < names->size(); ++i)
    {
        PushString(state, (*names)[i]);
        // Lua lists begin at 1, so names[0] goes to slot 1. The string just pushed is on top and
        // the table below it at -2; lua_rawseti pops the string, which leaves the table on top for
        // the return.
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
    return 1;
}

// The setting is static: it is shared by the whole program and not kept in a game object, so the
// Game parameter goes unused.
int SetOneWayCollision(lua_State* state, Game&)
{
    if (ArgumentCount(state) >= 1)
        Game::SetOneWayCollision(Script::ToBool(state, 1));
    return 0;
}

using App = Engine::RenderingApplication;
// Turns a function of the form above into the plain ScriptWord the table stores. The function is a
// template argument, so each word gets its own instance and nothing has to be looked up at run
// time.
template <int (*F)(lua_State*, Game&)> constexpr Script::ScriptWord G = &Script::Bound<Game, F>;

// The strings are the names scripts call, so changing one breaks the scripts that use it. The pair
// of null pointers marks the end, and new words must go before it.
const Script::ScriptMethodEntry kGameWords[] = {
    {"ObjectFunction", G<ObjectFunction>},
    {"SetTitle", G<SetText<&Game::SetTitle>>},
    {"GetTitle", G<GetText<&Game::GetTitle>>},
    {"SetIcon", G<SetText<&Game::SetIcon>>},
    {"GetIcon", G<GetText<&Game::GetIcon>>},
    {"GetDirectory", G<GetStaticText<&Game::GetDirectory>>},
    {"GetExecutableName", G<GetStaticText<&Game::GetExecutableName>>},
    {"GetExecutableNameNoExtension", G<GetStaticText<&Game::GetExecutableNameNoExtension>>},
    {"GetCurrentLevel", G<GetObject<Level, &Game::GetCurrentLevel>>},
    {"GetCurrentLevelIndex", G<GetCurrentLevelIndex>},
    {"GetLevelsCount", G<GetLevelsCount>},
    {"GoToLevel", G<GoToLevel>},
    {"GoToNextLevel", G<Action<void, &Game::GoToNextLevel>>},
    {"GoToPreviousLevel", G<Action<void, &Game::GoToPreviousLevel>>},
    {"GoToLastLevel", G<Action<void, &Game::GoToLastLevel>>},
    {"GoToFirstLevel", G<Action<void, &Game::GoToFirstLevel>>},
    {"GoToStartingLevel", G<Action<void, &Game::GoToStartingLevel>>},
    {"RestartLevel", G<Action<void, &Game::RestartLevel>>},
    {"Save", G<WithName<bool, &Game::RequestSave>>},
    {"Load", G<WithName<bool, &Game::RequestLoad>>},
    {"GetCollisionEngine", G<GetObject<Collision2D::CollisionEngine, &Game::GetCollisionEngine>>},
    {"GetPhysicsEngine", G<GetObject<Physics2D::PhysicsEngine, &Game::GetPhysicsEngine>>},
    {"GetSoundEngine", G<NoValue>},
    {"GetNetworkEngine", G<GetObject<ZemNet, &Game::GetNetworkEngine>>},
    {"GetSceneGraph", G<NoValue>},
    {"SetMasterVolume", G<SetMasterVolume>},
    {"GetMasterVolume", G<GetMasterVolume>},
    {"GetResolutionWidth", G<GetSize<&Game::GetWidth>>},
    {"GetResolutionHeight", G<GetSize<&Game::GetHeight>>},
    {"AddCollisionAssets", G<AddCollisionAssets>},
    {"GetCollisionAssets", G<GetCollisionAssets>},
    {"NetworkStart", G<NetworkStart>},
    {"NetworkShutdown", G<NetworkShutdown>},
    {"HostNetworkGame", G<HostNetworkGame>},
    {"JoinNetworkGame", G<JoinNetworkGame>},
    {"IsNetworkGame", G<GetGameFlag<&Game::IsNetworkGame>>},
    {"IsServer", G<GetGameFlag<&Game::IsServer>>},
    {"GetOnlineSessionsCount", G<GetOnlineSessionsCount>},
    {"GetOnlineSession", G<GetOnlineSession>},
    {"ReplayRecordingStart", G<WithName<void, &Game::ReplayRecordingStart>>},
    {"ReplayRecordingStop", G<Action<void, &Game::ReplayRecordingStop>>},
    {"ReplayStart", G<WithName<void, &Game::ReplayStart>>},
    {"ReplayStop", G<Action<void, &Game::ReplayStop>>},
    {"SetDesiredFrameRate", G<SetDesiredFrameRate>},
    {"LockFrameRate", G<SetAppFlag<&App::LockFrameRate>>},
    {"IsFrameRateLocked", G<GetAppFlag<&App::IsFrameRateLocked>>},
    {"GetDesiredFrameRate", G<GetRate<&App::GetDesiredFrameRate>>},
    {"GetCurrentFrameRate", G<GetRate<&App::GetCurrentFrameRate>>},
    {"GetKeyboard", G<GetInput<Input::Keyboard, &App::GetKeyboard>>},
    {"GetMouse", G<GetInput<Input::Mouse, &App::GetMouse>>},
    {"SetVSync", G<SetAppFlag<&App::SetVSync>>},
    {"IsVSync", G<GetAppFlag<&App::IsVSync>>},
    {"ToggleFullScreen", G<SetAppFlag<&App::ToggleFullScreen>>},
    {"IsFullScreen", G<GetAppFlag<&App::IsFullScreen>>},
    {"AutoToggleFullScreen", G<AutoToggleFullScreen>},
    {"Exit", G<Exit>},
    {"GetReplayFiles", G<PushListing<&Game::GetReplayFiles>>},
    {"GetSavedGames", G<PushListing<&Game::GetSavedGames>>},
    {"SetOneWayCollision", G<SetOneWayCollision>},
    {"AddManagedObject", G<AddManagedObjectWord<Game>>},
    {nullptr, nullptr},
};
} // namespace
} // namespace GameWordsLocal

void AddGameTable()
{
    using namespace GameWordsLocal;
    // Static, so that the address handed to the registration stays valid after this function
    // returns.
    static const Script::ScriptClass kClass = {"Game", nullptr, &Script::ResolveCounted<Game>, kGameWords,
                                               nullptr};
    Script::RegisterScriptClass(kClass);
}
} // namespace ScriptWords
} // namespace Zemira
