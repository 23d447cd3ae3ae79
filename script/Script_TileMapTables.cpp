// Script words and properties of tile maps ("CollisionTileMap"), their cells
// ("Cell") and tiles ("Tile"). Numbers standing for integers are truncated;
// a word given fewer arguments than it needs does nothing and returns
// nothing. A cell's "myTileIndex" and "MyTile" move it to another tile of
// its own map: its tile always is the one at its index.
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_TileMap.h"
#include "script/Script_Arguments.h"
#include "script/Script_ClassTable.h"
#include "script/Script_Conversions.h"
#include "script/Script_TableLists.h"

namespace Script
{
namespace
{
using namespace Collision2D;

// ---- CollisionTileMap

int ReadInformation(lua_State* state, TileMap& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    const char* fileName = luaL_checkstring(state, 1);
    self.ReadInformation(fileName);
    return 0;
}

int SetPosition(lua_State* state, TileMap& self)
{
    if (!lua_istable(state, 1))
        return 0;
    self.SetPosition(LuaGetPoint(state, 1));
    return 0;
}

int SetZCollision(lua_State* state, TileMap& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    self.SetZCollision(static_cast<uint8_t>(CheckUInt32(state, 1)));
    return 0;
}

template <int32_t (TileMap::*Get)() const> int PushSize(lua_State* state, TileMap& self)
{
    PushSigned(state, (self.*Get)());
    return 1;
}

int SetBoundingRectangle(lua_State* state, TileMap& self)
{
    if (ArgumentCount(state) < 4)
        return 0;
    const float top = CheckFloat(state, 1);
    const float left = CheckFloat(state, 2);
    const float right = CheckFloat(state, 3);
    const float bottom = CheckFloat(state, 4);
    self.SetBoundingRectangle(ZemRect(top, left, right, bottom));
    return 0;
}

template <const ZemRect& (TileMap::*Get)() const> int PushRectangle(lua_State* state, TileMap& self)
{
    Core::PushValueToScript(state, (self.*Get)(), "ZemRect");
    return 1;
}

int GetCell(lua_State* state, TileMap& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    const int32_t column = CheckInt32(state, 1);
    const int32_t row = CheckInt32(state, 2);
    Cell* cell = self.GetCell(column, row);
    if (!cell)
        return 0;
    cell->PushToLua(state);
    return 1;
}

int GetCellUsed(lua_State* state, TileMap& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    const int32_t column = CheckInt32(state, 1);
    const int32_t row = CheckInt32(state, 2);
    lua_pushboolean(state, self.GetCellUsed(column, row));
    return 1;
}

int GetCollidedCellId(lua_State* state, TileMap& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    const Math::Point2D point = LuaGetPoint(state, 1);
    const int32_t direction = CheckInt32(state, 2);
    PushUnsigned(state, self.GetCollidedCellId(point, direction));
    return 1;
}

// The ids from key 1 upward. The list lives in static storage: the pushes
// may raise, and a Lua error would skip a local list's destructor.
template <void (TileMap::*Query)(const DynamicObject&, int32_t, std::vector<uint8_t>&) const>
int PushCellIds(lua_State* state, TileMap& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    const DynamicObject& object = *CheckRecord<DynamicObject>(state, 1, "DynamicObject");
    const int32_t direction = CheckInt32(state, 2);
    static std::vector<uint8_t> ids;
    (self.*Query)(object, direction, ids);
    lua_createtable(state, static_cast<int>(ids.size()), 0);
    for (size_t i = 0; i < ids.size(); ++i)
    {
        PushUnsigned(state, ids[i]);
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
    return 1;
}

template <int (*F)(lua_State*, TileMap&)> constexpr ScriptWord Map = &Bound<TileMap, F>;

const ScriptMethodEntry kTileMapWords[] = {
    {"ReadInformation", Map<ReadInformation>},
    {"SetPosition", Map<SetPosition>},
    {"SetZCollision", Map<SetZCollision>},
    {"Dimension", Map<PushSize<&TileMap::GetDimension>>},
    {"Width", Map<PushSize<&TileMap::GetWidth>>},
    {"Height", Map<PushSize<&TileMap::GetHeight>>},
    {"NumberOfRows", Map<PushSize<&TileMap::GetRows>>},
    {"NumberOfColumns", Map<PushSize<&TileMap::GetColumns>>},
    {"SetBoundingRectangle", Map<SetBoundingRectangle>},
    {"GetBoundingRectangle", Map<PushRectangle<&TileMap::GetBoundingRectangle>>},
    {"GetCell", Map<GetCell>},
    {"GetCellUsed", Map<GetCellUsed>},
    {"GetCollidedCellId", Map<GetCollidedCellId>},
    {"GetCollidedCellsIDWithBoundingRectangle",
     Map<PushCellIds<&TileMap::GetCollidedCellsIDWithBoundingRectangle>>},
    {"GetCollidedCellsIDWithHotSpots", Map<PushCellIds<&TileMap::GetCollidedCellsIDWithHotSpots>>},
    {"GetCurrentBoundingRectangle", Map<PushRectangle<&TileMap::GetCurrentRectangle>>},
    {nullptr, nullptr},
};

// ---- Cell

int CellId(lua_State* state, Cell& self)
{
    PushUnsigned(state, self.GetId());
    return 1;
}

int CellImage(lua_State* state, Cell& self)
{
    PushSigned(state, self.GetImage());
    return 1;
}

const ScriptMethodEntry kCellWords[] = {
    {"Id", &Bound<Cell, CellId>},
    {"MyImage", &Bound<Cell, CellImage>},
    {nullptr, nullptr},
};

void* CellItself(void* self)
{
    return self;
}

void* CellUsed(void* self)
{
    return &static_cast<Cell*>(self)->isUsed;
}

void* CellTileIndex(void* self)
{
    return &static_cast<Cell*>(self)->myTileIndex;
}

// The cell's tile, or nil without one.
int PushCellTile(lua_State* state, void* field)
{
    if (Tile* tile = static_cast<Cell*>(field)->GetTile())
        tile->PushToLua(state);
    else
        lua_pushnil(state);
    return 1;
}

// Only a tile of the cell's own map: the cell then shows it. The frames are
// never copied.
int StoreCellTile(lua_State* state, void* field)
{
    Cell& cell = *static_cast<Cell*>(field);
    const Tile* tile = CheckRecord<Tile>(state, 3, "Tile");
    const std::vector<Tile>* tiles = cell.content ? &cell.content->tiles : nullptr;
    if (!tiles || tiles->empty() || tile < tiles->data() || tile >= tiles->data() + tiles->size())
        return luaL_argerror(state, 3, "a tile of the cell's own map");
    cell.myTileIndex = static_cast<int32_t>(tile - tiles->data());
    return 0;
}

const ScriptPropertyEntry kCellProperties[] = {
    {"MyTile", &StoreCellTile, &PushCellTile, &CellItself},
    {"isUsed", &LuaStoreBool, &LuaPushBool, &CellUsed},
    {"myTileIndex", &LuaStoreInteger, &LuaPushInteger, &CellTileIndex},
    {nullptr, nullptr, nullptr, nullptr},
};

// ---- Tile

int CurrentId(lua_State* state, Tile& self)
{
    PushUnsigned(state, self.GetCurrentId());
    return 1;
}

int CurrentImage(lua_State* state, Tile& self)
{
    PushSigned(state, self.GetCurrentImage());
    return 1;
}

const ScriptMethodEntry kTileWords[] = {
    {"CurrentId", &Bound<Tile, CurrentId>},
    {"CurrentImage", &Bound<Tile, CurrentImage>},
    {nullptr, nullptr},
};

void* TileAnimated(void* self)
{
    return &static_cast<Tile*>(self)->animated;
}

const ScriptPropertyEntry kTileProperties[] = {
    {"isActivated", &LuaStoreBool, &LuaPushBool, &TileAnimated},
    {nullptr, nullptr, nullptr, nullptr},
};

const ScriptClass kTileMapClasses[] = {
    {"Cell", nullptr, &ResolveRecord<Cell>, kCellWords, kCellProperties},
    {"Tile", nullptr, &ResolveRecord<Tile>, kTileWords, kTileProperties},
    {"CollisionTileMap", nullptr, &ResolveRecord<TileMap>, kTileMapWords, nullptr},
};
} // namespace

void AddTileMapTables()
{
    for (const ScriptClass& scriptClass : kTileMapClasses)
        RegisterScriptClass(scriptClass);
}
} // namespace Script
