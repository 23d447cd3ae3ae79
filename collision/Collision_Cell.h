#pragma once

#include <cstdint>

#include "collision/Collision_ScriptHooks.h"
#include "collision/Collision_Tile.h"
#include "foundation/core/Core_Base.h"

namespace Collision2D
{
class TileMapContent;

// One square of a tile map: the index of the tile it shows among its map's
// tiles, and whether the collision tests report it. Its tile is the tile at
// that index, or none when the index names no tile, so tile and index never
// disagree; the map it belongs to keeps `content` pointing at itself.
class Cell : public Core::Base
{
public:
    bool isUsed = false;
    int32_t myTileIndex = -1;
    TileMapContent* content = nullptr; // the map's, not owned

    Cell() = default;
    Cell(const Cell&) = default;
    Cell& operator=(const Cell&) = default;
    virtual ~Cell() = default;

    virtual void* GetScriptEngine() { return nullptr; }
    // A cell reaches scripts through its map ("GetCell", "MyTile"), which
    // hands out its place rather than its address: a map that reads a file
    // replaces all its cells and tiles. Pushed on its own it holds nothing.
    virtual void PushToLua(lua_State* state) { Core::PushRecordToScript(state, nullptr, "Cell"); }

    // The tile at the index, or null.
    Tile* GetTile() const;
    // The id of the tile's current frame; 255 without a tile.
    uint8_t GetId() const;
    // The tile's current image number; 0 without a tile.
    int32_t GetImage() const;
};
} // namespace Collision2D
