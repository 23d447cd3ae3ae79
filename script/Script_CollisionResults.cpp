/*
 * Turns the engine's collision result records into Lua tables. A public push function hands its
 * record to PushCopied, which copies it and runs the matching builder on the copy; the builder has
 * a script constructor make the table and then fills in the fields, nesting further tables for
 * points, arrays and lists. Each helper pushes a value and the field setter pops it, so a finished
 * builder leaves just its own table on top. The returned stack indices depend on that balance. A
 * null record pushes nothing and gives -1, so callers must check the index before they use or pop
 * a table.
 */
#include "script/Script_CollisionResults.h"

#include <lua.hpp>
#include <vector>

#include "script/Script_Conversions.h"
#include "script/Script_ProtectedPush.h"

namespace Script
{
namespace CollisionResultsLocal
{
namespace
{
using namespace Collision2D;

// The table index must be absolute: the number is pushed first, so a relative -1 would then mean
// the number and not the table.
void SetNumber(lua_State* state, int table, const char* key, lua_Number value)
{
    lua_pushnumber(state, value);
    lua_setfield(state, table, key);
}

// The value on top becomes field key of the table.
void SetTop(lua_State* state, int table, const char* key)
{
    lua_setfield(state, table, key);
}

// Calls "CreateArrayTable" with a new table and the four values pushed by
// push(state, i); leaves the table and returns its index.
template <class PushValue> int PushArray(lua_State* state, PushValue push)
{
    // The table, the function, the second reference to the table and the four values take seven
    // slots; eight are reserved.
    luaL_checkstack(state, 8, "CreateArrayTable");
    lua_newtable(state);
    const int table = lua_gettop(state);
    lua_getfield(state, LUA_GLOBALSINDEX, "CreateArrayTable");
    // The call consumes its arguments, so the table is pushed a second time and the first
    // reference stays behind as the result.
    lua_pushvalue(state, table);
    for (int i = 0; i < 4; ++i)
        push(i);
    // Five arguments are the table and its four values, and no results are kept. On failure the
    // error value is on top of the stack, and lua_error raises it again, so a failed call never
    // returns an index.
    if (lua_pcall(state, 5, 0, 0) != 0)
        lua_error(state);
    return table;
}

// Calls "CreateArrayTableVar" with a new table and one table per entry.
template <class Entry>
int PushRecordList(lua_State* state, const std::vector<Entry>& entries,
                   int (*build)(lua_State*, const Entry&))
{
    // All the entry tables are on the stack together before the call, so the reservation grows
    // with the list: 20 entries reserve 28 slots.
    luaL_checkstack(state, static_cast<int>(entries.size()) + 8, "collision result list");
    lua_newtable(state);
    const int table = lua_gettop(state);
    lua_getfield(state, LUA_GLOBALSINDEX, "CreateArrayTableVar");
    lua_pushvalue(state, table);
    // Each build call must leave exactly one value, because the argument count below is worked out
    // from the number of entries and not from the stack.
    for (const Entry& entry : entries)
        build(state, entry);
    // One is added for the table itself: three entries make four arguments, and an empty list
    // still calls the function with the table alone.
    if (lua_pcall(state, static_cast<int>(entries.size()) + 1, 0, 0) != 0)
        lua_error(state);
    return table;
}

// Writes the fields shared by shape contacts, DGEO_C and TMAP_C records. The id goes through a
// signed 32-bit cast, so 0xFFFFFFFF reaches the script as -1.
void SetCommon(lua_State* state, int table, const COLLISION_C& record)
{
    SetNumber(state, table, "id", static_cast<int32_t>(record.id));
    LuaPushPoint(state, record.contactPosition.x, record.contactPosition.y);
    SetTop(state, table, "contactPosition");
    SetNumber(state, table, "contactOrientation", record.contactOrientation);
    SetNumber(state, table, "penetrationDistance", record.penetrationDistance);
}

// Circle and line segment contacts have the same fields and differ here only in the constructor's
// name. Each array is built on top of the table and popped by SetTop before the next begins, so
// the index stays good and the table ends on top.
int PushShapeContact(lua_State* state, const ShapeContact_C& record, const char* constructor)
{
    const int table = LuaPushConstructed(state, constructor);
    SetCommon(state, table, record);
    PushPointArray(state, record.contactPoint);
    SetTop(state, table, "contactPoint");
    PushVectorArray(state, record.normal);
    SetTop(state, table, "normal");
    SetNumber(state, table, "numberOfIntersectedPoints", record.numberOfIntersectedPoints);
    SetNumber(state, table, "userId", record.userId);
    PushIntegerArray(state, record.myLineSegmentUserId);
    SetTop(state, table, "myLineSegmentUserId");
    PushIntegerArray(state, record.myCircleUserId);
    SetTop(state, table, "myCircleUserId");
    return table;
}

// Fills the cell fields for both tile record builders, so a field added here appears in both
// tables.
void SetCellFields(lua_State* state, int table, const TMAP_DATA_BASE& record)
{
    SetNumber(state, table, "id", record.id);
    SetNumber(state, table, "cellX", record.cellX);
    SetNumber(state, table, "cellY", record.cellY);
    SetNumber(state, table, "collisionSide", record.collisionSide);
    SetNumber(state, table, "hotSpotIndex", record.hotSpotIndex);
}
// The builders below make a record's table from a copy the caller owns: the
// constructors they call are script code, which may free the engine's record.

int BuildBRECT_C(lua_State* state, const BRECT_C& record)
{
    // The fields are set one by one instead of through SetCommon, and this table gets no
    // penetrationDistance from here.
    const int table = LuaPushConstructed(state, "CreateBRECT_C");
    SetNumber(state, table, "id", static_cast<int32_t>(record.id));
    PushRectangleTable(state, record.rectangleIntersection);
    SetTop(state, table, "rectangleIntersection");
    LuaPushPoint(state, record.contactPosition.x, record.contactPosition.y);
    SetTop(state, table, "contactPosition");
    SetNumber(state, table, "contactOrientation", record.contactOrientation);
    return table;
}

// The builder signature is fixed: PushRecordList takes it as a function pointer and PushCopied as
// a template argument.
int BuildCIR_C(lua_State* state, const CIR_C& record)
{
    return PushShapeContact(state, record, "CreateCIR_C");
}

int BuildLNS_C(lua_State* state, const LNS_C& record)
{
    return PushShapeContact(state, record, "CreateLNS_C");
}

int BuildDGEO_C(lua_State* state, const DGEO_C& record)
{
    const int table = LuaPushConstructed(state, "CreateDGEO_C");
    SetCommon(state, table, record);
    // Every list entry becomes a full contact table with its own nested arrays. The number fields
    // set after the lists are copied from the record and not computed from the list lengths.
    PushRecordList(state, record.lineSegments, &BuildLNS_C);
    SetTop(state, table, "lineSegments");
    PushRecordList(state, record.circles, &BuildCIR_C);
    SetTop(state, table, "circles");
    SetNumber(state, table, "currentLineSegmentsNumber", record.currentLineSegmentsNumber);
    SetNumber(state, table, "currentCirclesNumber", record.currentCirclesNumber);
    SetNumber(state, table, "deltaBuffer", record.deltaBuffer);
    SetNumber(state, table, "buffer_LineSegments", record.buffer_LineSegments);
    SetNumber(state, table, "buffer_Circles", record.buffer_Circles);
    return table;
}

int BuildTMAP_DATA_BASE(lua_State* state, const TMAP_DATA_BASE& record)
{
    const int table = LuaPushConstructed(state, "CreateTMAP_DATA_BASE");
    SetCellFields(state, table, record);
    return table;
}

// Adds position, normal and zAngle to the cell fields that BuildTMAP_DATA_BASE also writes.
int BuildTMAP_DATA(lua_State* state, const TMAP_DATA& record)
{
    const int table = LuaPushConstructed(state, "CreateTMAP_DATA");
    SetCellFields(state, table, record);
    LuaPushPoint(state, record.position.x, record.position.y);
    SetTop(state, table, "position");
    LuaPushVector(state, record.normal.x, record.normal.y);
    SetTop(state, table, "normal");
    SetNumber(state, table, "zAngle", record.zAngle);
    return table;
}

int BuildTMAP_C(lua_State* state, const TMAP_C& record)
{
    const int table = LuaPushConstructed(state, "CreateTMAP_C");
    SetCommon(state, table, record);
    SetNumber(state, table, "deltaBuffer", record.deltaBuffer);
    SetNumber(state, table, "currentNewIdsNumber", record.currentNewIdsNumber);
    SetNumber(state, table, "currentStaticIdsNumber", record.currentStaticIdsNumber);
    SetNumber(state, table, "buffer_NewIds", record.buffer_NewIds);
    SetNumber(state, table, "buffer_StaticIds", record.buffer_StaticIds);
    // The two lists differ in detail: new entries carry position, normal and angle, static entries
    // only the cell fields.
    PushRecordList(state, record.newEntries, &BuildTMAP_DATA);
    SetTop(state, table, "newEntries");
    PushRecordList(state, record.staticEntries, &BuildTMAP_DATA_BASE);
    SetTop(state, table, "staticEntries");
    return table;
}

// Copies the record (the engine's may go while its table is built), builds
// the table from the copy and returns its stack index; -1 for no record.
template <class Record, int (*Build)(lua_State*, const Record&)>
int PushCopied(lua_State* state, const Record* record)
{
    if (!record)
        return -1;
    // The first callable makes the copy and the second builds from it, so the engine's pointer is
    // not read again once script code can run. Build is a template argument, which lets the second
    // lambda capture nothing.
    PushCopy<Record>(
        state, [record] { return *record; }, [](lua_State* s, const Record& copy) { Build(s, copy); });
    // The index Build returned was dropped inside the lambda; the top of the stack is the same
    // table, as long as the builder stayed balanced.
    return lua_gettop(state);
}
} // namespace
} // namespace CollisionResultsLocal

// Makes a plain table with room for four named fields and calls no script constructor, unlike the
// point, vector and integer arrays.
int PushRectangleTable(lua_State* state, const Collision2D::ZemRect& rect)
{
    using namespace CollisionResultsLocal;
    lua_createtable(state, 0, 4);
    const int table = lua_gettop(state);
    SetNumber(state, table, "top", rect.top);
    SetNumber(state, table, "left", rect.left);
    SetNumber(state, table, "right", rect.right);
    SetNumber(state, table, "bottom", rect.bottom);
    return table;
}

// The parameter is a reference to an array of exactly four, so the compiler rejects any other
// length and the loop in PushArray cannot run past the end.
int PushPointArray(lua_State* state, const Math::Point2D (&points)[4])
{
    using namespace CollisionResultsLocal;
    return PushArray(state, [&](int i) { LuaPushPoint(state, points[i].x, points[i].y); });
}

int PushVectorArray(lua_State* state, const Math::Vector2D (&vectors)[4])
{
    using namespace CollisionResultsLocal;
    return PushArray(state, [&](int i) { LuaPushVector(state, vectors[i].x, vectors[i].y); });
}

int PushIntegerArray(lua_State* state, const int32_t (&values)[4])
{
    using namespace CollisionResultsLocal;
    return PushArray(state, [&](int i) { lua_pushnumber(state, values[i]); });
}

// The record type and the builder are paired at compile time; a builder for another record type
// does not compile.
int PushBRECT_C(lua_State* state, const Collision2D::BRECT_C* record)
{
    using namespace CollisionResultsLocal;
    return PushCopied<BRECT_C, &BuildBRECT_C>(state, record);
}

int PushCIR_C(lua_State* state, const Collision2D::CIR_C* record)
{
    using namespace CollisionResultsLocal;
    return PushCopied<CIR_C, &BuildCIR_C>(state, record);
}

int PushLNS_C(lua_State* state, const Collision2D::LNS_C* record)
{
    using namespace CollisionResultsLocal;
    return PushCopied<LNS_C, &BuildLNS_C>(state, record);
}

int PushDGEO_C(lua_State* state, const Collision2D::DGEO_C* record)
{
    using namespace CollisionResultsLocal;
    return PushCopied<DGEO_C, &BuildDGEO_C>(state, record);
}

int PushTMAP_C(lua_State* state, const Collision2D::TMAP_C* record)
{
    using namespace CollisionResultsLocal;
    return PushCopied<TMAP_C, &BuildTMAP_C>(state, record);
}

// Pushes one cell on its own, with the same builder that fills the staticEntries list of a TMAP_C
// table.
int PushTMAP_DATA_BASE(lua_State* state, const Collision2D::TMAP_DATA_BASE* record)
{
    using namespace CollisionResultsLocal;
    return PushCopied<TMAP_DATA_BASE, &BuildTMAP_DATA_BASE>(state, record);
}

// Gives a single cell the same layout as an element of newEntries, so scripts can handle both
// alike.
int PushTMAP_DATA(lua_State* state, const Collision2D::TMAP_DATA* record)
{
    using namespace CollisionResultsLocal;
    return PushCopied<TMAP_DATA, &BuildTMAP_DATA>(state, record);
}
} // namespace Script
