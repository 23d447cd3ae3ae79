// Script words of the session layer: "ZemPlayer", "ZemGroup" (counted
// objects), "ZemBroadcast" (a copy owned by the script) and "ZemNet" (the
// game's session object, by address). Ids given as numbers are truncated
// toward zero; a word that needs an object argument returns nothing when it
// is missing or of another class.
#include "network/Zemira_ZemNet.h"
#include "script/Script_Arguments.h"
#include "script/Script_ClassTable.h"
#include "script/Script_TableLists.h"

namespace Script
{
namespace NetworkTablesLocal
{
namespace
{
using Zemira::ZemBroadcast;
using Zemira::ZemGroup;
using Zemira::ZemNet;
using Zemira::ZemPlayer;

// The counted object of class T at index, or null (no error).
template <class T> T* CountedAt(lua_State* state, int index)
{
    // Three cases give null: no script userdata at the index, one that holds no counted object (a
    // broadcast copy, for instance), and an object of another class, which dynamic_cast rejects.
    // The pointer is borrowed; no reference is taken here.
    Core::ScriptUserdata* block = Core::ToScriptUserdata(state, index);
    return block && block->counted ? dynamic_cast<T*>(block->counted) : nullptr;
}

void PushText(lua_State* state, const Core::String& text)
{
    // Passing the length keeps text with zero bytes whole, where lua_pushstring would cut it at
    // the first one.
    lua_pushlstring(state, text.data(), text.size());
}

// ZemPlayer
int PlayerGetName(lua_State* state, ZemPlayer& self)
{
    PushText(state, self.GetName());
    return 1;
}

template <bool (ZemPlayer::*Get)() const> int PlayerFlag(lua_State* state, ZemPlayer& self)
{
    lua_pushboolean(state, (self.*Get)());
    return 1;
}

int PlayerGetID(lua_State* state, ZemPlayer& self)
{
    PushUnsigned(state, self.GetID());
    return 1;
}

int PlayerGetPingTime(lua_State* state, ZemPlayer& self)
{
    lua_pushnumber(state, self.GetPingTime());
    return 1;
}

template <int (*F)(lua_State*, ZemPlayer&)> constexpr ScriptWord P = &Bound<ZemPlayer, F>;

const ScriptMethodEntry kPlayerWords[] = {
    {"GetName", P<PlayerGetName>},
    {"IsLocal", P<PlayerFlag<&ZemPlayer::IsLocal>>},
    {"IsHost", P<PlayerFlag<&ZemPlayer::IsHost>>},
    {"GetID", P<PlayerGetID>},
    {"GetPingTime", P<PlayerGetPingTime>},
    {nullptr, nullptr},
};

// ZemGroup
int GroupGetName(lua_State* state, ZemGroup& self)
{
    PushText(state, self.GetName());
    return 1;
}

int GroupGetID(lua_State* state, ZemGroup& self)
{
    PushUnsigned(state, self.GetID());
    return 1;
}

int GroupGetOwner(lua_State* state, ZemGroup& self)
{
    PushObjectOrNil(state, self.GetOwner());
    return 1;
}

int GroupAddPlayer(lua_State* state, ZemGroup& self)
{
    ZemPlayer* player = CountedAt<ZemPlayer>(state, 1);
    // A missing player gives no result at all, as against false, which is the answer of AddPlayer
    // itself.
    if (!player)
        return 0;
    lua_pushboolean(state, self.AddPlayer(player));
    return 1;
}

int GroupRemovePlayer(lua_State* state, ZemGroup& self)
{
    bool removed = false;
    // The type is compared because lua_isnumber would also accept a numeric string. So 12 removes
    // the player with id 12, while "12" removes the player of that name.
    if (lua_type(state, 1) == LUA_TNUMBER)
    {
        removed = self.RemovePlayer(CheckUInt32(state, 1));
    }
    else if (lua_type(state, 1) == LUA_TSTRING)
    {
        const char* name = lua_tostring(state, 1);
        removed = self.RemovePlayer(Core::String(name));
    }
    else
    {
        return 0;
    }
    lua_pushboolean(state, removed);
    return 1;
}

// The member named by an id (number) or a name (text) at index 1; given is
// false when the argument is neither.
ZemPlayer* QueryIn(lua_State* state, const ZemGroup& group, bool& given)
{
    // This flag separates two kinds of null: an argument that is no id or name makes the callers
    // return nothing, while a search that finds no one gives the script nil.
    given = true;
    if (lua_type(state, 1) == LUA_TNUMBER)
        return group.FindPlayerByID(CheckUInt32(state, 1));
    if (lua_type(state, 1) == LUA_TSTRING)
    {
        const char* name = lua_tostring(state, 1);
        return group.FindPlayerByName(Core::String(name));
    }
    given = false;
    return nullptr;
}

int GroupQueryPlayer(lua_State* state, ZemGroup& self)
{
    bool given = false;
    ZemPlayer* found = QueryIn(state, self, given);
    if (!given)
        return 0;
    PushObjectOrNil(state, found);
    return 1;
}

int GroupGetSize(lua_State* state, ZemGroup& self)
{
    PushUnsigned(state, self.GetSize());
    return 1;
}

template <int (*F)(lua_State*, ZemGroup&)> constexpr ScriptWord G = &Bound<ZemGroup, F>;

const ScriptMethodEntry kGroupWords[] = {
    {"GetName", G<GroupGetName>},           {"GetID", G<GroupGetID>},
    {"GetOwner", G<GroupGetOwner>},         {"AddPlayer", G<GroupAddPlayer>},
    {"RemovePlayer", G<GroupRemovePlayer>}, {"QueryPlayer", G<GroupQueryPlayer>},
    {"GetSize", G<GroupGetSize>},           {nullptr, nullptr},
};

// ZemBroadcast
template <const Core::String& (ZemBroadcast::*Get)() const>
int BroadcastText(lua_State* state, ZemBroadcast& self)
{
    PushText(state, (self.*Get)());
    return 1;
}

template <uint32_t (ZemBroadcast::*Get)() const> int BroadcastNumber(lua_State* state, ZemBroadcast& self)
{
    PushUnsigned(state, (self.*Get)());
    return 1;
}

int BroadcastIsPasswordProtected(lua_State* state, ZemBroadcast& self)
{
    lua_pushboolean(state, self.IsPasswordProtected());
    return 1;
}

template <int (*F)(lua_State*, ZemBroadcast&)> constexpr ScriptWord B = &Bound<ZemBroadcast, F>;

// The script names do not all match the getters behind them: GetHostName returns the session name,
// GetSessionMaxPlayers reads GetMaxPlayers and GetSessionPlayersNumber reads GetPlayerCount.
const ScriptMethodEntry kBroadcastWords[] = {
    {"GetNetworkID", B<BroadcastText<&ZemBroadcast::GetNetworkID>>},
    {"GetHostName", B<BroadcastText<&ZemBroadcast::GetSessionName>>},
    {"GetSessionMaxPlayers", B<BroadcastNumber<&ZemBroadcast::GetMaxPlayers>>},
    {"GetSessionPlayersNumber", B<BroadcastNumber<&ZemBroadcast::GetPlayerCount>>},
    {"IsPasswordProtected", B<BroadcastIsPasswordProtected>},
    {nullptr, nullptr},
};

// ZemNet
template <bool (ZemNet::*Change)(ZemGroup*)> int NetGroupChange(lua_State* state, ZemNet& self)
{
    // One body serves CreateGroup and DestroyGroup, chosen by the member pointer. Both take an
    // existing ZemGroup object, not a name, and return the session's answer.
    ZemGroup* group = CountedAt<ZemGroup>(state, 1);
    if (!group)
        return 0;
    lua_pushboolean(state, (self.*Change)(group));
    return 1;
}

// (reliable, text), (reliable, text, echo) or (reliable, text, group, echo).
int NetSendTextMessage(lua_State* state, ZemNet& self)
{
    const bool reliable = ToBool(state, 1);
    // The text is checked before the String is built: luaL_checkstring can leave by a Lua error,
    // which may be a longjmp that runs no destructors.
    const char* text = luaL_checkstring(state, 2);
    ZemGroup* group = CountedAt<ZemGroup>(state, 3);
    // The echo flag moves with the form. In (true, "hi", true) index 3 is no group, so echo is
    // read there; in (true, "hi", group, true) it is read at 4. An object of another class at 3
    // counts as no group, so the message goes through SendTextMessage.
    const bool echo = ToBool(state, group ? 4 : 3);
    bool sent;
    {
        // The inner block ends the life of the String before the result is pushed and control goes
        // back to Lua.
        Core::String message(text);
        sent = group ? self.SendTextMessageToGroup(reliable, message, group, echo)
                     : self.SendTextMessage(reliable, message, echo);
    }
    lua_pushboolean(state, sent);
    return 1;
}

int NetSendTextMessageToPlayer(lua_State* state, ZemNet& self)
{
    const bool reliable = ToBool(state, 1);
    const char* text = luaL_checkstring(state, 2);
    ZemPlayer* player = CountedAt<ZemPlayer>(state, 3);
    // Without a ZemPlayer at index 3 nothing is sent and nothing returned; there is no fallback to
    // a wider send.
    if (!player)
        return 0;
    const bool echo = ToBool(state, 4);
    bool sent;
    {
        Core::String message(text);
        sent = self.SendTextMessageToPlayer(reliable, message, player, echo);
    }
    lua_pushboolean(state, sent);
    return 1;
}

int NetQueryPlayer(lua_State* state, ZemNet& self)
{
    bool given = false;
    // This is the lookup of a group's QueryPlayer, run on the group of all players. The group is
    // dereferenced untested, so GetAllPlayers must not give null while scripts can reach the
    // session.
    ZemPlayer* found = QueryIn(state, *self.GetAllPlayers(), given);
    if (!given)
        return 0;
    PushObjectOrNil(state, found);
    return 1;
}

int NetQueryGroup(lua_State* state, ZemNet& self)
{
    // The owner is optional: when index 2 is missing or holds no ZemPlayer, null is passed on to
    // the search rather than refused.
    ZemPlayer* owner = CountedAt<ZemPlayer>(state, 2);
    ZemGroup* found = nullptr;
    if (lua_type(state, 1) == LUA_TNUMBER)
    {
        found = self.FindGroupByID(CheckUInt32(state, 1), owner);
    }
    else if (lua_type(state, 1) == LUA_TSTRING)
    {
        const char* name = lua_tostring(state, 1);
        found = self.FindGroupByName(Core::String(name), owner);
    }
    else
    {
        return 0;
    }
    PushObjectOrNil(state, found);
    return 1;
}

// The players of "All_Players" in ascending id order at keys 1 to n; nil
// when there are none.
int NetGetSessionPlayers(lua_State* state, ZemNet& self)
{
    ZemGroup* everyone = self.GetAllPlayers();
    // The size is read once and then both sizes the table and bounds the loop, so the group must
    // not shrink while the loop runs.
    const uint32_t count = everyone->GetSize();
    if (count == 0)
    {
        lua_pushnil(state);
        return 1;
    }
    lua_createtable(state, static_cast<int>(count), 0);
    for (uint32_t i = 0; i < count; ++i)
    {
        // PushToLua has to leave the player on top with the table below it at -2; lua_rawseti then
        // pops the player. Lua lists start at 1, so with three players indices 0 to 2 go to keys 1
        // to 3.
        everyone->GetPlayerAt(i)->PushToLua(state);
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
    return 1;
}

int NetGetSessionPlayersNumber(lua_State* state, ZemNet& self)
{
    PushUnsigned(state, self.GetAllPlayers()->GetSize());
    return 1;
}

int NetGetLocalPlayer(lua_State* state, ZemNet& self)
{
    PushObjectOrNil(state, self.GetLocalPlayer());
    return 1;
}

// (game object, network type name): both needed.
int NetAddBaseNetObject(lua_State* state, ZemNet& self)
{
    Core::Object* object = CountedAt<Core::Object>(state, 1);
    // Comparing the type rejects numbers too, so the network type name has to be a real string.
    if (!object || lua_type(state, 2) != LUA_TSTRING)
        return 0;
    const bool added = self.AddBaseNetObject(object, Core::String(lua_tostring(state, 2)));
    lua_pushboolean(state, added);
    return 1;
}

int NetRemoveNetObjectsControlledBy(lua_State* state, ZemNet& self)
{
    // There is no result either way, so a script cannot tell whether its argument was recognised
    // as a player.
    if (ZemPlayer* player = CountedAt<ZemPlayer>(state, 1))
        self.RemoveNetObjectsControlledBy(player);
    return 0;
}

int NetGetBroadcastTimeOut(lua_State* state, ZemNet& self)
{
    lua_pushnumber(state, self.GetBroadcastTimeOut());
    return 1;
}

template <int (*F)(lua_State*, ZemNet&)> constexpr ScriptWord N = &Bound<ZemNet, F>;

const ScriptMethodEntry kNetWords[] = {
    {"AddBaseNetObject", N<NetAddBaseNetObject>},
    {"RemoveNetObjectsControlledBy", N<NetRemoveNetObjectsControlledBy>},
    {"CreateGroup", N<NetGroupChange<&ZemNet::CreateGroup>>},
    {"DestroyGroup", N<NetGroupChange<&ZemNet::DestroyGroup>>},
    {"SendTextMessage", N<NetSendTextMessage>},
    {"SendTextMessageToPlayer", N<NetSendTextMessageToPlayer>},
    {"SendDataMessage", &ScriptReturnZero},
    {"SendDataMessageToPlayer", &ScriptReturnZero},
    {"QueryPlayer", N<NetQueryPlayer>},
    {"QueryGroup", N<NetQueryGroup>},
    {"GetSessionPlayers", N<NetGetSessionPlayers>},
    {"GetSessionPlayersNumber", N<NetGetSessionPlayersNumber>},
    {"GetLocalPlayer", N<NetGetLocalPlayer>},
    {"GetBroadcastTimeOut", N<NetGetBroadcastTimeOut>},
    {nullptr, nullptr},
};

// The resolver has to fit how each type is held: players and groups as counted objects, which
// CountedAt can also find as arguments, broadcasts and the session as records. None has
// properties, so assigning to a field raises an error.
const ScriptClass kNetworkClasses[] = {
    {"ZemPlayer", nullptr, &ResolveCounted<ZemPlayer>, kPlayerWords, nullptr},
    {"ZemGroup", nullptr, &ResolveCounted<ZemGroup>, kGroupWords, nullptr},
    {"ZemBroadcast", nullptr, &ResolveRecord<ZemBroadcast>, kBroadcastWords, nullptr},
    {"ZemNet", nullptr, &ResolveRecord<ZemNet>, kNetWords, nullptr},
};
} // namespace
} // namespace NetworkTablesLocal

void AddNetworkTables()
{
    using namespace NetworkTablesLocal;
    // RegisterMetatables builds the Lua side by walking the registered classes, so this has to
    // come first.
    for (const ScriptClass& scriptClass : kNetworkClasses)
        RegisterScriptClass(scriptClass);
}
} // namespace Script
