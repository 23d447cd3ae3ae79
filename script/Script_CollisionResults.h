#pragma once

// Collision results as script tables. Each record becomes a table made by the
// scripts' constructor of its name ("CreateBRECT_C", "CreateCIR_C", ...) with
// its fields set in a fixed order; lists of points, vectors and numbers are
// filled by "CreateArrayTable", lists of records by "CreateArrayTableVar".
// The framework's words that hand results to scripts call these.

#include <cstdint>

#include "collision/Collision_ContactRecords.h"
#include "collision/Collision_GeometryRecord.h"
#include "collision/Collision_RectangleRecord.h"
#include "collision/Collision_TileMapRecord.h"

struct lua_State;

namespace Script
{
// The stack index of the new table, or -1 (nothing pushed, nothing called)
// for a missing record. A constructor that fails raises a Lua error. The
// record is copied before the first constructor runs: a constructor is
// script code, and may free the record (its object's collision goes).
int PushBRECT_C(lua_State* state, const Collision2D::BRECT_C* record);
int PushCIR_C(lua_State* state, const Collision2D::CIR_C* record);
int PushLNS_C(lua_State* state, const Collision2D::LNS_C* record);
// Every entry of the inner lists, not only the current ones.
int PushDGEO_C(lua_State* state, const Collision2D::DGEO_C* record);
int PushTMAP_C(lua_State* state, const Collision2D::TMAP_C* record);
int PushTMAP_DATA_BASE(lua_State* state, const Collision2D::TMAP_DATA_BASE* record);
int PushTMAP_DATA(lua_State* state, const Collision2D::TMAP_DATA* record);

// A plain table with "top", "left", "right", "bottom".
int PushRectangleTable(lua_State* state, const Collision2D::ZemRect& rect);
// Four values through "CreateArrayTable".
int PushPointArray(lua_State* state, const Math::Point2D (&points)[4]);
int PushVectorArray(lua_State* state, const Math::Vector2D (&vectors)[4]);
int PushIntegerArray(lua_State* state, const int32_t (&values)[4]);
} // namespace Script
