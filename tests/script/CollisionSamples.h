#pragma once

// The collision part of the script samples (ScriptSamples.h): a collision
// engine with one layer holding a bound dynamic object, a static circle, a
// static segment and a tile map, and the collision asset the object shows.
// Tests push them into a state.

#include <string>

#include "collision/Collision_Actor.h"
#include "collision/Collision_Engine.h"
#include "collision/Collision_Frame.h"
#include "collision/Collision_TileMap.h"

struct lua_State;

class CollisionSamples
{
public:
    CollisionSamples();
    ~CollisionSamples();
    CollisionSamples(const CollisionSamples&) = delete;
    CollisionSamples& operator=(const CollisionSamples&) = delete;

    // A new tile map of three by two cells of 10: cells (0, 0) and (2, 0)
    // show tile 0 (ids 6 and 7, images 4 and 5), cell (1, 1) tile 1 (id 9,
    // image 8), the others no tile; its rectangle is (20, 0, 30, 0).
    static Collision2D::TileMap* MakeTileMap();

    // Pushes the sample of a collision script class; false (nothing pushed)
    // for any other class.
    bool Push(lua_State* state, const std::string& className);
    // Every sample as a global named after its class, plus the numbers
    // "dynamicHandle", "staticCircleHandle", "staticSegmentHandle" and
    // "tileMapHandle".
    void SetGlobals(lua_State* state);

    Collision2D::CollisionEngine collision;
    Collision2D::CollisionActor actor;
    Collision2D::CollisionAnimation animation;
    Collision2D::CollisionFrame* frame; // owned here; the actor does not free frames
    Collision2D::CollisionHandle dynamicHandle = 0;
    Collision2D::CollisionHandle staticCircleHandle = 0;
    Collision2D::CollisionHandle staticSegmentHandle = 0;
    Collision2D::CollisionHandle tileMapHandle = 0;
};
