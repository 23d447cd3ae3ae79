/*
 * Builds a small collision world with a sample for each class name that Push knows, and hands the
 * samples to Lua. The constructor fills a frame, an animation and an actor, then puts a dynamic
 * object, two static shapes and a tile map on one layer and keeps their handles. Push finds the
 * objects again through those handles and leaves one value on the Lua stack. SetGlobals stores
 * each of these values, and the handles as well, under global names.
 */
#include "tests/script/CollisionSamples.h"

#include <functional>
#include <lua.hpp>
#include <map>
#include <utility>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_EngineState.h"
#include "collision/Collision_Layer.h"
#include "collision/Collision_StaticShapes.h"

using namespace Collision2D;
using Math::Point2D;

CollisionSamples::CollisionSamples() : frame(new CollisionFrame())
{
    // The frame gets one shape of each kind, because Push hands out element 0 of each of its three
    // lists.
    frame->SetBoundingRectangle(ZemRect(5, -5, 5, -5), true);
    frame->AddLineSegment(Point2D(-5, -5), Point2D(5, -5), 7, true);
    frame->AddCircle(Point2D(0, 0), 3.0f, 8, true);
    frame->AddHotSpot(Point2D(1, 2), true);
    animation.AddCollisionFrame(frame);
    actor.AddCollisionAnimation(&animation);

    // Layers take their number from a process-wide counter, which a running
    // game's engine also counts with; this engine's one layer is layer 0.
    const uint8_t gameLayers = EngineState::GetLayerCounter();
    EngineState::SetLayerCounter(0);
    const uint8_t layer = static_cast<uint8_t>(collision.AddLayer());
    // The saved count goes back directly after the layer is made, so that a running game goes on
    // with its own numbering.
    EngineState::SetLayerCounter(gameLayers);
    // The engine is given the raw pointer, and only the handle is kept here. Later access goes
    // through GetCollisionObject.
    auto* dynamic = new DynamicObject();
    dynamic->AddCollisionData(&actor, 0, 0);
    dynamic->SetCollisionType(1);
    dynamicHandle = collision.AddCollision(dynamic, layer, Point2D(0, 0));
    // The static shapes carry their own coordinates. The circle spans x 36 to 44 and the segment
    // lies at y 20, both clear of the actor's shapes, which stay within 5 of the origin.
    auto* staticCircle = new StaticCollisionCircle();
    staticCircle->SetCircle(Math::Circle2D(Point2D(40, 0), 4.0f));
    staticCircleHandle = collision.AddCollision(staticCircle, layer, Point2D());
    auto* staticSegment = new StaticCollisionLineSegment();
    staticSegment->SetLineSegment(Math::LineSegment2D(Point2D(-50, 20), Point2D(50, 20)));
    staticSegmentHandle = collision.AddCollision(staticSegment, layer, Point2D());
    // Away from the other objects.
    tileMapHandle = collision.AddCollision(MakeTileMap(), layer, Point2D(100, 100));
    collision.Update(1.0f / 60.0f);
}

CollisionSamples::~CollisionSamples()
{
    // The engine is emptied while the actor, the animation and the frame still exist, because the
    // dynamic object was given the actor's address.
    collision.Clear();
    delete frame;
}

TileMap* CollisionSamples::MakeTileMap()
{
    auto* tileMap = new TileMap();
    TileMapContent cells;
    cells.Make(10, 3, 2, 2);
    // The lists within one call have equal lengths: two entries each for tile 0 and one each for
    // tile 1.
    cells.tiles[0].Init({4, 5}, {0.5f, 0.5f}, {6, 7});
    cells.tiles[1].Init({8}, {1.0f}, {9});
    // Uses the cells (0, 0), (1, 1) and (2, 0), linked to tiles 0, 1 and 0. The script code in
    // Push reads cell (0, 0) and its tile, so that cell has to stay linked.
    for (int32_t column = 0; column < 3; ++column)
    {
        Cell& cell = cells.GetCell(column, column % 2);
        cells.LinkCell(cell, column % 2);
        cell.isUsed = true;
    }
    // The content is moved into the map, so it must be complete by now, and cells is not used
    // again.
    tileMap->SetContent(std::move(cells));
    tileMap->SetBoundingRectangle(ZemRect(20, 0, 30, 0));
    return tileMap;
}

namespace
{
// Cells and tiles reach scripts only through their map's words: the value
// code returns when given the map.
void PushFromMap(lua_State* state, TileMap* map, const char* code)
{
    // Loading pushes either the compiled function or an error message. The call then replaces the
    // function and the map with one result, or with its error message, so the stack grows by one
    // value on every path.
    if (luaL_loadstring(state, code) != 0)
        return;
    map->PushToLua(state);
    lua_pcall(state, 1, 1, 0);
}
} // namespace

bool CollisionSamples::Push(lua_State* state, const std::string& className)
{
    // The casts hold because each handle was stored by the constructor for an object of exactly
    // that type.
    auto* dynamic = static_cast<DynamicObject*>(collision.GetCollisionObject(dynamicHandle));
    auto* tileMap = static_cast<TileMap*>(collision.GetCollisionObject(tileMapHandle));
    // The closures refer to locals of this call and run before it returns. Building the table
    // pushes nothing; only the chosen entry does.
    const std::map<std::string, std::function<void()>> pushes = {
        {"CollisionEngine", [&] { collision.PushToLua(state); }},
        {"CollisionLayer", [&] { collision.GetLayer(0)->PushToLua(state); }},
        {"DynamicObject", [&] { dynamic->PushToLua(state); }},
        {"CollisionFrame", [&] { frame->PushToLua(state); }},
        {"CollisionAnimation", [&] { animation.PushToLua(state); }},
        {"CollisionActor", [&] { actor.PushToLua(state); }},
        {"DynamicCollisionLineSegment", [&] { frame->lineSegments[0]->PushToLua(state); }},
        {"DynamicCollisionCircle", [&] { frame->circles[0]->PushToLua(state); }},
        {"DynamicCollisionHotSpot", [&] { frame->hotSpots[0]->PushToLua(state); }},
        {"StaticCollisionCircle",
         [&] {
             static_cast<StaticCollisionCircle*>(collision.GetCollisionObject(staticCircleHandle))
                 ->PushToLua(state);
         }},
        {"StaticCollisionLineSegment",
         [&]
         {
             static_cast<StaticCollisionLineSegment*>(collision.GetCollisionObject(staticSegmentHandle))
                 ->PushToLua(state);
         }},
        {"CollisionTileMap", [&] { tileMap->PushToLua(state); }},
        {"Cell", [&] { PushFromMap(state, tileMap, "local map = ... return map:GetCell(0, 0)"); }},
        {"Tile", [&] { PushFromMap(state, tileMap, "local map = ... return map:GetCell(0, 0).MyTile"); }},
    };
    auto found = pushes.find(className);
    // An unknown name leaves the Lua stack as it was, so a caller may pop a value only after true.
    if (found == pushes.end())
        return false;
    found->second();
    return true;
}

void CollisionSamples::SetGlobals(lua_State* state)
{
    // These are the same names as the keys in Push. A class added there has to be added here too,
    // or scripts will not see it as a global.
    for (const char* name : {"CollisionEngine", "CollisionLayer", "DynamicObject", "CollisionFrame",
                             "CollisionAnimation", "CollisionActor", "DynamicCollisionLineSegment",
                             "DynamicCollisionCircle", "DynamicCollisionHotSpot", "StaticCollisionCircle",
                             "StaticCollisionLineSegment", "CollisionTileMap", "Cell", "Tile"})
    {
        // lua_setfield pops the value it stores, so it may run only when Push has left one. The
        // stack is level again after each name.
        if (Push(state, name))
            lua_setfield(state, LUA_GLOBALSINDEX, name);
    }
    const std::pair<const char*, CollisionHandle> handles[] = {{"dynamicHandle", dynamicHandle},
                                                               {"staticCircleHandle", staticCircleHandle},
                                                               {"staticSegmentHandle", staticSegmentHandle},
                                                               {"tileMapHandle", tileMapHandle}};
    for (const auto& [name, handle] : handles)
    {
        // Scripts receive the handle as a plain Lua number, not as an object.
        lua_pushnumber(state, handle);
        lua_setfield(state, LUA_GLOBALSINDEX, name);
    }
}
