// The script words of levels ("Level").
#include <vector>

#include "framework/loop/Zemira_Level.h"
#include "framework/objects/Zemira_ScriptWords.h"
#include "framework/scripting/Zemira_ScriptCalls.h"
#include "framework/scripting/Zemira_ScriptTableLists.h"
#include "framework/sound/Zemira_Jukebox.h"

namespace Zemira
{
namespace ScriptWords
{
// Objects of a list handed to a script as a new table, keys 1 to n in order.
// The list is filled here, outside the word's frame: pushing may raise a
// script error, which must not skip a destructor.
std::vector<GameObject*>& ObjectListScratch()
{
    // The list is made on first use and never deleted. Every word that returns objects shares it,
    // so it still holds the last call's pointers, which are plain pointers that keep no object
    // alive: clear it before filling and read it at once.
    static auto* objects = new std::vector<GameObject*>();
    return *objects;
}

int PushObjectList(lua_State* state)
{
    // Turns what the caller left in the scratch list into one table. An empty list gives an empty
    // table, not nil, so a script can loop over the result without a check.
    const std::vector<GameObject*>& objects = ObjectListScratch();
    lua_createtable(state, static_cast<int>(objects.size()), 0);
    for (size_t i = 0; i < objects.size(); ++i)
    {
        objects[i]->PushToLua(state);
        // Takes the object just pushed off the stack and stores it in the table now below it at
        // -2. Lua counts from 1, so three objects at 0, 1 and 2 get the keys 1, 2 and 3.
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
    return 1;
}

namespace LevelWordsLocal
{
namespace
{
using Script::ArgumentCount;

int ObjectFunction(lua_State* state, Level& self)
{
    return ScriptCalls::ObjectFunction(state, self.GetScript());
}

int SetName(lua_State* state, Level& self)
{
    // Called without an argument, the word leaves the name as it is and raises no error.
    if (ArgumentCount(state) >= 1)
        self.SetName(CheckString(state, 1));
    return 0;
}

int GetName(lua_State* state, Level& self)
{
    PushString(state, self.GetName());
    return 1;
}

int AddLayer(lua_State* state, Level& self)
{
    if (Layer* layer = ToCounted<Layer>(state, 1))
        self.AddLayer(layer);
    return 0;
}

int GetLayersCount(lua_State* state, Level& self)
{
    lua_pushnumber(state, self.GetLayersCount());
    return 1;
}

// By number (truncated) the entry at that index, by string the first of
// that name; nothing when there is none.
template <class T, T* (Level::*ByIndex)(uint32_t) const, T* (Level::*ByName)(const Core::String&) const>
int GetByIndexOrName(lua_State* state, Level& self)
{
    T* found = nullptr;
    // The exact type is tested because lua_isnumber and lua_isstring accept each other's
    // convertible values. The number 2 is an index, while the string "2" is looked up as a name.
    if (lua_type(state, 1) == LUA_TNUMBER)
        found = (self.*ByIndex)(Script::CheckUInt32(state, 1));
    else if (lua_type(state, 1) == LUA_TSTRING)
        found = (self.*ByName)(CheckString(state, 1));
    // Returning no value reads as nil when the script assigns the result.
    if (!found)
        return 0;
    found->PushToLua(state);
    return 1;
}

int AddViewport(lua_State* state, Level& self)
{
    if (Viewport* viewport = ToCounted<Viewport>(state, 1))
        self.AddViewport(viewport);
    return 0;
}

int RemoveViewport(lua_State* state, Level& self)
{
    if (Viewport* viewport = ToCounted<Viewport>(state, 1))
        self.RemoveViewport(viewport);
    return 0;
}

int GetViewportsCount(lua_State* state, Level& self)
{
    lua_pushnumber(state, self.GetViewportsCount());
    return 1;
}

int CreateJukeBox(lua_State* state, Level& self)
{
    if (JukeBox* jukeBox = ToCounted<JukeBox>(state, 1))
        self.SetJukeBox(jukeBox);
    return 0;
}

int GetJukeBox(lua_State* state, Level& self)
{
    Script::PushObjectOrNil(state, self.GetJukeBox());
    return 1;
}

int SetClearBackBuffer(lua_State* state, Level& self)
{
    if (ArgumentCount(state) >= 1)
        self.SetClearBackBuffer(Script::ToBool(state, 1));
    return 0;
}

int GetClearBackBuffer(lua_State* state, Level& self)
{
    lua_pushboolean(state, self.GetClearBackBuffer() ? 1 : 0);
    return 1;
}

int SetClearColor(lua_State* state, Level& self)
{
    // Anything but a table leaves the colour unchanged.
    if (lua_istable(state, 1))
        self.SetClearColor(Script::LuaGetColor(state, 1));
    return 0;
}

int GetClearColor(lua_State* state, Level& self)
{
    const Math::Vector4D& color = self.GetClearColor();
    Script::LuaPushColor(state, color.x, color.y, color.z, color.w);
    return 1;
}

// Without an argument every live object, with a string those of that name.
int GetGameObjects(lua_State* state, Level& self)
{
    // Cleared first, or the objects of an earlier call could come back in this table. An explicit
    // nil counts as no argument and asks for all objects.
    ObjectListScratch().clear();
    if (lua_isnoneornil(state, 1))
        self.GetGameObjects(ObjectListScratch());
    else
        self.GetGameObjectsByName(CheckString(state, 1), ObjectListScratch());
    return PushObjectList(state);
}

int GetGameObjectsByName(lua_State* state, Level& self)
{
    // Unlike GetGameObjects, a call without a name returns nothing instead of the whole list.
    if (ArgumentCount(state) < 1)
        return 0;
    ObjectListScratch().clear();
    self.GetGameObjectsByName(CheckString(state, 1), ObjectListScratch());
    return PushObjectList(state);
}

int SetScript(lua_State* state, Level& self)
{
    if (ArgumentCount(state) >= 1)
        self.SetScriptFile(CheckString(state, 1));
    return 0;
}

int RunScript(lua_State*, Level& self)
{
    self.RunScript();
    return 0;
}

// Makes a script word out of a function that takes the level as a reference. The function is a
// template argument, so each word is its own plain function pointer and the table below needs no
// further data.
template <int (*F)(lua_State*, Level&)> constexpr Script::ScriptWord L = &Script::Bound<Level, F>;

// The strings are what scripts call, so renaming one breaks the scripts that use it. The pair of
// nulls ends the table and must stay last. GetLayer and GetViewport name the same member twice:
// the template's parameter types pick the overload by index first, then the one by name.
const Script::ScriptMethodEntry kLevelWords[] = {
    {"ObjectFunction", L<ObjectFunction>},
    {"AddManagedObject", L<AddManagedObjectWord<Level>>},
    {"SetName", L<SetName>},
    {"GetName", L<GetName>},
    {"AddLayer", L<AddLayer>},
    {"GetLayersCount", L<GetLayersCount>},
    {"GetLayer", L<GetByIndexOrName<Layer, &Level::GetLayer, &Level::GetLayer>>},
    {"AddViewport", L<AddViewport>},
    {"RemoveViewport", L<RemoveViewport>},
    {"GetViewportsCount", L<GetViewportsCount>},
    {"GetViewport", L<GetByIndexOrName<Viewport, &Level::GetViewport, &Level::GetViewport>>},
    {"CreateJukeBox", L<CreateJukeBox>},
    {"GetJukeBox", L<GetJukeBox>},
    {"SetClearBackBuffer", L<SetClearBackBuffer>},
    {"GetClearBackBuffer", L<GetClearBackBuffer>},
    {"SetClearColor", L<SetClearColor>},
    {"GetClearColor", L<GetClearColor>},
    {"GetGameObjects", L<GetGameObjects>},
    {"GetGameObjectsByName", L<GetGameObjectsByName>},
    {"SetScript", L<SetScript>},
    {"RunScript", L<RunScript>},
    {nullptr, nullptr},
};
} // namespace
} // namespace LevelWordsLocal

void AddLevelTable()
{
    using namespace LevelWordsLocal;
    // Static, so the record outlives this call, as the word table it points to does.
    static const Script::ScriptClass kClass = {"Level", nullptr, &Script::ResolveCounted<Level>, kLevelWords,
                                               nullptr};
    Script::RegisterScriptClass(kClass);
}
} // namespace ScriptWords
} // namespace Zemira
