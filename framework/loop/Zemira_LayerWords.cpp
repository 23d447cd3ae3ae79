// The script words of layers ("Layer").
#include "collision/Collision_Engine.h"
#include "collision/Collision_Layer.h"
#include "foundation/core/Core_Pointer.h"
#include "framework/loop/Zemira_Layer.h"
#include "framework/objects/Zemira_EngineAccess.h"
#include "framework/objects/Zemira_ScriptWords.h"
#include "framework/scripting/Zemira_ScriptTableLists.h"

namespace Zemira
{
namespace ScriptWords
{
namespace LayerWordsLocal
{
namespace
{
using Script::ArgumentCount;
using Script::CheckFloat;
using Script::CheckUInt32;

// Returns 1 because the colour reaches the script as one value, whatever its four parts are.
int PushColor(lua_State* state, const Math::Vector4D& color)
{
    Script::LuaPushColor(state, color.x, color.y, color.z, color.w);
    return 1;
}

// As in the other handlers here, index 1 is the first script argument, since the layer arrives
// already resolved as self. A call with no argument leaves the name as it was and raises no error.
int SetName(lua_State* state, Layer& self)
{
    if (ArgumentCount(state) >= 1)
        self.SetName(CheckString(state, 1));
    return 0;
}

int GetName(lua_State* state, Layer& self)
{
    PushString(state, self.GetName());
    return 1;
}

int SetZOrder(lua_State* state, Layer& self)
{
    if (ArgumentCount(state) >= 1)
        self.SetZOrder(CheckFloat(state, 1));
    return 0;
}

int GetZOrder(lua_State* state, Layer& self)
{
    // PushNumber's return value is passed on as the handler's count of results.
    return PushNumber(state, self.GetZOrder());
}

int SetScale(lua_State* state, Layer& self)
{
    // Both factors are needed: a call with one number changes nothing, rather than scaling x
    // alone.
    if (ArgumentCount(state) < 2)
        return 0;
    const float x = CheckFloat(state, 1);
    const float y = CheckFloat(state, 2);
    self.SetScale(x, y);
    return 0;
}

// Gives back one vector value where SetScale wants two numbers, so a script must split the result
// before passing it on; handed over whole it counts as one argument and SetScale ignores it.
int GetScale(lua_State* state, Layer& self)
{
    float x, y;
    self.GetScale(x, y);
    Script::LuaPushVector(state, x, y);
    return 1;
}

int SetRotation(lua_State* state, Layer& self)
{
    if (ArgumentCount(state) >= 1)
        self.SetRotation(CheckFloat(state, 1));
    return 0;
}

int GetRotation(lua_State* state, Layer& self)
{
    return PushNumber(state, self.GetRotation());
}

int GetIndex(lua_State* state, Layer& self)
{
    return PushNumber(state, self.GetIndex());
}

// Looks the collision layer up by the layer's collision id on every call. With no collision
// engine, or no layer under that id, it returns no values, which a script reads as nil.
int GetLayerCollision(lua_State* state, Layer& self)
{
    Collision2D::CollisionEngine* collision = CurrentCollisionEngine();
    Collision2D::CollisionLayer* layer = collision ? collision->GetLayer(self.GetCollisionId()) : nullptr;
    if (!layer)
        return 0;
    layer->PushToLua(state);
    return 1;
}

// A network id is the number of the player to own the object; its object
// id is the host's to give.
Core::Pointer<NetObjectID> ReadNetworkId(lua_State* state, int index)
{
    // Missing and nil both mean "no id", so a script can pass nil as a placeholder.
    if (lua_isnoneornil(state, index))
        return nullptr;
    const uint32_t owner = CheckUInt32(state, index);
    // For example, a script argument of 2 gives owner 2 with object id 0.
    return new (__FILE__, __LINE__) NetObjectID(owner, 0);
}

// object, [networked = false], [network id]
int AddGameObject(lua_State* state, Layer& self)
{
    GameObject* object = ToCounted<GameObject>(state, 1);
    if (!object)
        return 0;
    // Asked before anything is changed or allocated, so a refused object raises a script error
    // with the layer as it was.
    if (const char* refusal = LayerRefusal(object))
        return RaiseRefusal(state, "AddGameObject", object, refusal);
    const bool networked = Script::ToBool(state, 2);
    // The id is read while the call's arguments are built, so a bad one raises before the layer is
    // touched. The temporary pointer holds its reference until the statement ends; a callee that
    // keeps the id needs a reference of its own.
    self.AddGameObject(object, networked, ReadNetworkId(state, 3).Get());
    return 0;
}

// type name, [network id] -> the new object
int AddNetworkGameObject(lua_State* state, Layer& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    // Both checked first: neither argument may raise once the other is made.
    luaL_checkstring(state, 1);
    // CheckUInt32 is called only for its error here; the value is read again below.
    if (!lua_isnoneornil(state, 2))
        CheckUInt32(state, 2);
    // C++ leaves open which of these two arguments is built first, so the checks above have to
    // cover both of them.
    GameObject* object = self.AddNetworkGameObject(CheckString(state, 1), ReadNetworkId(state, 2).Get());
    if (!object)
        return 0;
    object->PushToLua(state);
    return 1;
}

int RemoveGameObject(lua_State* state, Layer& self)
{
    // An argument that doesn't resolve to a game object is ignored without an error.
    if (GameObject* object = ToCounted<GameObject>(state, 1))
        self.RemoveGameObject(object);
    return 0;
}

// centre table, radius, z, [user id]: a static circle; point table, point
// table, z, [user id]: a static segment. z keeps its low byte.
int AddCollisionData(lua_State* state, Layer& self)
{
    // The count guarantees a z argument, and the first argument must be a table for either shape;
    // otherwise nothing is added.
    if (ArgumentCount(state) < 3 || !lua_istable(state, 1))
        return 0;
    const Math::Point2D first = Script::LuaGetPoint(state, 1);
    // The cast wraps instead of clamping: a z of 300 becomes 44 (300 - 256).
    const auto z = static_cast<uint8_t>(CheckUInt32(state, 3));
    const uint32_t userId = lua_isnoneornil(state, 4) ? 0 : CheckUInt32(state, 4);
    // The type of the second argument picks the shape. lua_type is strict where lua_isnumber is
    // not, so the string "5" is no radius; it matches neither branch and nothing is added.
    if (lua_type(state, 2) == LUA_TNUMBER)
        self.AddStaticCircle(first, CheckFloat(state, 2), z, userId);
    else if (lua_istable(state, 2))
        self.AddStaticLineSegment(first, Script::LuaGetPoint(state, 2), z, userId);
    return 0;
}

int ReadInformationStaticCollision(lua_State* state, Layer& self)
{
    if (ArgumentCount(state) >= 1)
        self.ReadInformation_StaticCollision(luaL_checkstring(state, 1));
    return 0;
}

// origin table, width, height; the cell size is always 100.
int SetCollisionProperties(lua_State* state, Layer& self)
{
    // All three arguments are required; a short call leaves the present collision properties
    // alone.
    if (ArgumentCount(state) < 3 || !lua_istable(state, 1))
        return 0;
    const Math::Vector2D origin = Script::LuaGetVector(state, 1);
    const int32_t width = Script::CheckInt32(state, 2);
    const int32_t height = Script::CheckInt32(state, 3);
    self.SetCollisionProperties(origin, width, height, 100);
    return 0;
}

int GetCollisionId(lua_State* state, Layer& self)
{
    return PushNumber(state, self.GetCollisionId());
}

int GetGameObjects(lua_State* state, Layer& self)
{
    // The scratch list is shared between calls, so leftovers of an earlier call must go before the
    // layer fills it. PushObjectList is given no list and depends on this one having just been
    // filled.
    ObjectListScratch().clear();
    self.GetGameObjects(ObjectListScratch());
    return PushObjectList(state);
}

int GetGameObjectsCount(lua_State* state, Layer& self)
{
    return PushNumber(state, static_cast<double>(self.GetGameObjectCount()));
}

// Serves two script names, SetVisibleCollisionData and SetVisibleLayerPartition, so either one
// switches the same flag.
int SetVisibleCollisionData(lua_State* state, Layer& self)
{
    if (ArgumentCount(state) >= 1)
        self.SetVisibleCollisionData(Script::ToBool(state, 1));
    return 0;
}

int GetVisibleCollisionData(lua_State* state, Layer& self)
{
    lua_pushboolean(state, self.GetVisibleCollisionData() ? 1 : 0);
    return 1;
}

// The setter is a template argument, so each colour word becomes its own plain function with the
// signature L expects. A colour ReadColor can't read leaves the layer's colour unchanged.
template <void (Layer::*Set)(const Math::Vector4D&)> int SetColor(lua_State* state, Layer& self)
{
    Math::Vector4D color;
    if (ReadColor(state, color))
        (self.*Set)(color);
    return 0;
}

int GetCollisionDataColor(lua_State* state, Layer& self)
{
    return PushColor(state, self.GetCollisionDataColor());
}

// Wraps a handler taking (state, layer) into the form the word table stores. The handler is fixed
// at compile time, so a table entry needs no data besides its name and this pointer.
template <int (*F)(lua_State*, Layer&)> constexpr Script::ScriptWord L = &Script::Bound<Layer, F>;

// The partition words answer with the collision-data display and colour.
const Script::ScriptMethodEntry kLayerWords[] = {
    {"SetName", L<SetName>},
    {"GetName", L<GetName>},
    {"SetZOrder", L<SetZOrder>},
    {"GetZOrder", L<GetZOrder>},
    {"SetScale", L<SetScale>},
    {"GetScale", L<GetScale>},
    {"SetRotation", L<SetRotation>},
    {"GetRotation", L<GetRotation>},
    {"GetIndex", L<GetIndex>},
    {"GetLayerCollision", L<GetLayerCollision>},
    {"AddGameObject", L<AddGameObject>},
    {"AddNetworkGameObject", L<AddNetworkGameObject>},
    {"RemoveGameObject", L<RemoveGameObject>},
    {"AddCollisionData", L<AddCollisionData>},
    {"ReadInformation_StaticCollision", L<ReadInformationStaticCollision>},
    {"SetCollisionProperties", L<SetCollisionProperties>},
    {"GetCollisionId", L<GetCollisionId>},
    {"GetGameObjects", L<GetGameObjects>},
    {"GetGameObjectsCount", L<GetGameObjectsCount>},
    {"SetVisibleCollisionData", L<SetVisibleCollisionData>},
    {"GetVisibleCollisionData", L<GetVisibleCollisionData>},
    {"SetCollisionDataColor", L<SetColor<&Layer::SetCollisionDataColor>>},
    {"GetCollisionDataColor", L<GetCollisionDataColor>},
    {"SetVisibleLayerPartition", L<SetVisibleCollisionData>},
    {"GetVisibleLayerPartition", L<GetVisibleCollisionData>},
    {"SetLayerPartitionColor", L<SetColor<&Layer::SetLayerPartitionColor>>},
    {"GetLayerPartitionColor", L<GetCollisionDataColor>},
    {nullptr, nullptr},
};
} // namespace
} // namespace LayerWordsLocal

// Registers the "Layer" class with its words. The description is static, so its address stays
// valid after this returns. kLayerWords carries no length: the null entry at its end must stay
// last, and new words go before it.
void AddLayerTable()
{
    using namespace LayerWordsLocal;
    static const Script::ScriptClass kClass = {"Layer", nullptr, &Script::ResolveCounted<Layer>, kLayerWords,
                                               nullptr};
    Script::RegisterScriptClass(kClass);
}
} // namespace ScriptWords
} // namespace Zemira
