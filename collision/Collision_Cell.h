#pragma once

#include <cstdint>

#include "collision/Collision_ScriptHooks.h"
#include "collision/Collision_Tile.h"
#include "foundation/core/Core_Base.h"

namespace Collision2D
{
// One square of a tile map: the tile it shows (one of its map's tiles, or
// none) with that tile's index in the map, and whether the collision tests
// report it. The map keeps tile and index in step.
class Cell : public Core::Base
{
public:
    Tile* tile = nullptr; // not owned
    bool isUsed = false;
    int32_t myTileIndex = -1;

    Cell() = default;
    Cell(const Cell&) = default;
    Cell& operator=(const Cell&) = default;
    virtual ~Cell() = default;

    virtual void* GetScriptEngine() { return nullptr; }
    // A cell reaches scripts through its map ("GetCell", "MyTile"), which
    // knows where it lives; on its own it pushes a value holding nothing.
    virtual void PushToLua(lua_State* state) { Core::PushRecordToScript(state, nullptr, "Object"); }

    // The id of the tile's current frame; 255 without a tile.
    uint8_t GetId() const { return tile ? tile->GetCurrentId() : 255; }
    // The tile's current image number; 0 without a tile.
    int32_t GetImage() const { return tile ? tile->GetCurrentImage() : 0; }
};
} // namespace Collision2D
