// Script words and properties of tile maps ("CollisionTileMap"), their cells
// ("Cell") and tiles ("Tile"). Numbers standing for integers are truncated; a
// word given fewer arguments than it needs does nothing and returns nothing.
// A cell's tile is the one at its index: "myTileIndex" and "MyTile" move it
// to another tile of its own map.
//
// A map replaces all its cells and tiles when it reads a file, so a script
// never holds a cell or tile by address: it holds the map and the cell's
// column and row (the tile's index), found again at every use. A cell or tile
// that no longer exists answers nothing, reads its properties as nil and
// refuses writes. A cell or tile carries its map's life: once the map itself
// is gone, every word and property of it raises, like the map's own.
#include <vector>

#include "collision/Collision_Cell.h"
#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Tile.h"
#include "collision/Collision_TileMap.h"
#include "script/Script_Arguments.h"
#include "script/Script_ClassTable.h"
#include "script/Script_Conversions.h"
#include "script/Script_ProtectedPush.h"
#include "script/Script_TableLists.h"

namespace Script
{
namespace TileMapTablesLocal
{
namespace
{
using namespace Collision2D;

const char* const kCell = "Cell";
const char* const kTile = "Tile";

struct CellReference
{
    TileMap* map;
    int32_t column;
    int32_t row;

    Cell* Get() const { return map->GetCell(column, row); }
};

struct TileReference
{
    TileMap* map;
    int32_t index;

    Tile* Get() const { return map->GetTile(index); }
};

// ---- Tile

int TileCurrentId(lua_State* state, TileReference& self)
{
    const Tile* tile = self.Get();
    if (!tile)
        return 0;
    PushUnsigned(state, tile->GetCurrentId());
    return 1;
}

int TileCurrentImage(lua_State* state, TileReference& self)
{
    const Tile* tile = self.Get();
    if (!tile)
        return 0;
    PushSigned(state, tile->GetCurrentImage());
    return 1;
}

const ScriptMethodEntry kTileWords[] = {
    {"CurrentId", &Bound<TileReference, TileCurrentId>},
    {"CurrentImage", &Bound<TileReference, TileCurrentImage>},
    {nullptr, nullptr},
};

void* TileAnimated(void* self)
{
    Tile* tile = static_cast<TileReference*>(self)->Get();
    return tile ? &tile->animated : nullptr;
}

const ScriptPropertyEntry kTileProperties[] = {
    {"isActivated", &LuaStoreBool, &LuaPushBool, &TileAnimated},
    {nullptr, nullptr, nullptr, nullptr},
};

// ---- Cell

int CellId(lua_State* state, CellReference& self)
{
    const Cell* cell = self.Get();
    if (!cell)
        return 0;
    PushUnsigned(state, cell->GetId());
    return 1;
}

int CellImage(lua_State* state, CellReference& self)
{
    const Cell* cell = self.Get();
    if (!cell)
        return 0;
    PushSigned(state, cell->GetImage());
    return 1;
}

const ScriptMethodEntry kCellWords[] = {
    {"Id", &Bound<CellReference, CellId>},
    {"MyImage", &Bound<CellReference, CellImage>},
    {nullptr, nullptr},
};

// The cell reference at stack index 1, where every property call has it.
const CellReference& ReferenceAtOne(lua_State* state)
{
    return *CheckRecord<CellReference>(state, 1, kCell);
}

// "MyTile": the cell's tile, or nil. Writing takes a tile of the same map and
// shows it in the cell; the tile's frames are never copied.
int PushCellTile(lua_State* state, void*)
{
    const CellReference& cell = ReferenceAtOne(state);
    const int32_t index = cell.Get()->myTileIndex;
    if (!cell.map->GetTile(index))
    {
        lua_pushnil(state);
        return 1;
    }
    Core::PushValueToScript(state, TileReference{cell.map, index}, kTile, LifeAt(state, 1));
    return 1;
}

int StoreCellTile(lua_State* state, void*)
{
    const CellReference& cell = ReferenceAtOne(state);
    const TileReference* tile = ToRecord<TileReference>(state, 3, kTile);
    if (!tile || tile->map != cell.map || !tile->Get())
        luaL_typerror(state, 3, "Tile of this cell's map");
    cell.Get()->myTileIndex = tile->index;
    return 0;
}

void* CellItself(void* self)
{
    return static_cast<CellReference*>(self)->Get();
}

void* CellUsed(void* self)
{
    Cell* cell = static_cast<CellReference*>(self)->Get();
    return cell ? &cell->isUsed : nullptr;
}

void* CellTileIndex(void* self)
{
    Cell* cell = static_cast<CellReference*>(self)->Get();
    return cell ? &cell->myTileIndex : nullptr;
}

const ScriptPropertyEntry kCellProperties[] = {
    {"MyTile", &StoreCellTile, &PushCellTile, &CellItself},
    {"isUsed", &LuaStoreBool, &LuaPushBool, &CellUsed},
    {"myTileIndex", &LuaStoreInteger, &LuaPushInteger, &CellTileIndex},
    {nullptr, nullptr, nullptr, nullptr},
};

// ---- CollisionTileMap

// A number given as the path is turned into a string, which may run the
// collector: the map's life is looked at again.
int MapReadInformation(lua_State* state, TileMap& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    Core::ScriptLife* life = RunningWordLife();
    const char* path = luaL_checkstring(state, 1);
    RaiseIfGone(state, life);
    self.ReadInformation(path);
    return 0;
}

// Only a table moves the map.
int MapSetPosition(lua_State* state, TileMap& self)
{
    if (!lua_istable(state, 1))
        return 0;
    Core::ScriptLife* life = RunningWordLife();
    const Math::Point2D point = LuaGetPoint(state, 1);
    RaiseIfGone(state, life);
    self.SetPosition(point);
    return 0;
}

int MapSetZCollision(lua_State* state, TileMap& self)
{
    if (ArgumentCount(state) < 1)
        return 0;
    self.SetZCollision(static_cast<uint8_t>(CheckUInt32(state, 1)));
    return 0;
}

template <int32_t (TileMap::*Get)() const> int MapSize(lua_State* state, TileMap& self)
{
    PushSigned(state, (self.*Get)());
    return 1;
}

// Four numbers: top, left, right, bottom.
int MapSetBoundingRectangle(lua_State* state, TileMap& self)
{
    if (ArgumentCount(state) < 4)
        return 0;
    const ZemRect rect(CheckFloat(state, 1), CheckFloat(state, 2), CheckFloat(state, 3),
                       CheckFloat(state, 4));
    self.SetBoundingRectangle(rect);
    return 0;
}

int MapGetBoundingRectangle(lua_State* state, TileMap& self)
{
    const ZemRect rect = self.GetBoundingRectangle();
    Core::PushValueToScript(state, rect, "ZemRect");
    return 1;
}

int MapGetCurrentBoundingRectangle(lua_State* state, TileMap& self)
{
    const ZemRect rect = self.GetCurrentRectangle();
    Core::PushValueToScript(state, rect, "ZemRect");
    return 1;
}

int MapGetCell(lua_State* state, TileMap& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    const int32_t column = CheckInt32(state, 1);
    const int32_t row = CheckInt32(state, 2);
    if (!self.GetCell(column, row))
        return 0;
    Core::PushValueToScript(state, CellReference{&self, column, row}, kCell, self.GetScriptLifetime().Get());
    return 1;
}

int MapGetCellUsed(lua_State* state, TileMap& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    const int32_t column = CheckInt32(state, 1);
    lua_pushboolean(state, self.GetCellUsed(column, CheckInt32(state, 2)));
    return 1;
}

int MapGetCollidedCellId(lua_State* state, TileMap& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    Core::ScriptLife* life = RunningWordLife();
    const Math::Point2D point = LuaGetPoint(state, 1);
    const int32_t direction = CheckInt32(state, 2);
    RaiseIfGone(state, life);
    PushUnsigned(state, self.GetCollidedCellId(point, direction));
    return 1;
}

// Runs protected: a table of the ids, keys 1 to n.
void BuildIdTable(lua_State* state, const std::vector<uint8_t>& ids)
{
    lua_createtable(state, static_cast<int>(ids.size()), 0);
    for (size_t i = 0; i < ids.size(); ++i)
    {
        lua_pushnumber(state, ids[i]);
        lua_rawseti(state, -2, static_cast<int>(i + 1));
    }
}

// The ids in list order, collected before anything is pushed.
template <void (TileMap::*Collect)(const DynamicObject&, int32_t, std::vector<uint8_t>&) const>
int MapCollectedIds(lua_State* state, TileMap& self)
{
    if (ArgumentCount(state) < 2)
        return 0;
    const DynamicObject& object = *CheckRecord<DynamicObject>(state, 1, "DynamicObject");
    const int32_t direction = CheckInt32(state, 2);
    PushCopy<std::vector<uint8_t>>(
        state,
        [&]
        {
            std::vector<uint8_t> ids;
            (self.*Collect)(object, direction, ids);
            return ids;
        },
        &BuildIdTable);
    return 1;
}

template <int (*F)(lua_State*, TileMap&)> constexpr ScriptWord M = &Bound<TileMap, F>;

const ScriptMethodEntry kMapWords[] = {
    {"ReadInformation", M<MapReadInformation>},
    {"SetPosition", M<MapSetPosition>},
    {"SetZCollision", M<MapSetZCollision>},
    {"Dimension", M<MapSize<&TileMap::GetDimension>>},
    {"Width", M<MapSize<&TileMap::GetWidth>>},
    {"Height", M<MapSize<&TileMap::GetHeight>>},
    {"NumberOfRows", M<MapSize<&TileMap::GetRows>>},
    {"NumberOfColumns", M<MapSize<&TileMap::GetColumns>>},
    {"SetBoundingRectangle", M<MapSetBoundingRectangle>},
    {"GetBoundingRectangle", M<MapGetBoundingRectangle>},
    {"GetCell", M<MapGetCell>},
    {"GetCellUsed", M<MapGetCellUsed>},
    {"GetCollidedCellId", M<MapGetCollidedCellId>},
    {"GetCollidedCellsIDWithBoundingRectangle",
     M<MapCollectedIds<&TileMap::GetCollidedCellsIDWithBoundingRectangle>>},
    {"GetCollidedCellsIDWithHotSpots", M<MapCollectedIds<&TileMap::GetCollidedCellsIDWithHotSpots>>},
    {"GetCurrentBoundingRectangle", M<MapGetCurrentBoundingRectangle>},
    {nullptr, nullptr},
};

const ScriptClass kTileMapClasses[] = {
    {"CollisionTileMap", nullptr, &ResolveRecord<TileMap>, kMapWords, nullptr},
    {kCell, nullptr, &ResolveRecord<CellReference>, kCellWords, kCellProperties},
    {kTile, nullptr, &ResolveRecord<TileReference>, kTileWords, kTileProperties},
};
} // namespace
} // namespace TileMapTablesLocal

void AddTileMapTables()
{
    using namespace TileMapTablesLocal;
    for (const ScriptClass& scriptClass : kTileMapClasses)
        RegisterScriptClass(scriptClass);
}
} // namespace Script
