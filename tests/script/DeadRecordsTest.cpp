// Script values naming collision records that the engine has freed: every
// word and property used on one raises a clear error and touches nothing,
// a word whose pushes run script code that frees its record hands out what
// the record held when the word began, and a list of records leaves out
// those freed while it is built.
#include <gtest/gtest.h>
#include <lua.hpp>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "collision/Collision_DynamicObject.h"
#include "collision/Collision_Engine.h"
#include "script/Script_ClassTable.h"
#include "script/Script_RecordList.h"
#include "script/Script_State.h"
#include "tests/script/CollisionSamples.h"
#include "tests/script/ScriptTestSupport.h"

namespace
{
using Strings = std::vector<std::string>;

// A code line and the error it must raise.
struct DeadRow
{
    const char* code;
    const char* error;
};

class DeadRecordsTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        UseSamples();
    }
    void TearDown() override
    {
        ScriptTest::TearDown();
        samples.reset();
    }

    // A fresh state with fresh samples as the globals: the state goes first,
    // as at the end of a test.
    void Restart()
    {
        Script::CloseSharedState();
        samples.reset();
        state = Script::CreateSharedState();
        ASSERT_NE(state, nullptr);
        UseSamples();
    }

    // Samples as the globals; "FreeCollisionWorld()" clears their engine
    // (every object and layer of it goes).
    void UseSamples()
    {
        samples = std::make_unique<CollisionSamples>();
        samples->SetGlobals(state);
        lua_pushlightuserdata(state, samples.get());
        lua_pushcclosure(state, &FreeCollisionWorld, 1);
        SetGlobalFromTop("FreeCollisionWorld");
    }

    static int FreeCollisionWorld(lua_State* state)
    {
        static_cast<CollisionSamples*>(lua_touserdata(state, lua_upvalueindex(1)))->collision.Clear();
        return 0;
    }

    void ExpectGone(const std::vector<DeadRow>& rows)
    {
        for (const DeadRow& row : rows)
        {
            const std::string message = Error(row.code);
            EXPECT_NE(message.find(row.error), std::string::npos) << row.code << " raised: " << message;
        }
    }

    std::unique_ptr<CollisionSamples> samples;
};

// Values of every kind are kept, then their records are freed kind by kind:
// objects removed from their layer, the layer cleared, the engine deleted,
// the frame deleted.
TEST_F(DeadRecordsTest, WordsAndPropertiesOfFreedRecordsRaiseAndTouchNothing)
{
    Collision2D::TileMap liveMap;
    liveMap.PushToLua(state);
    SetGlobalFromTop("liveMap");
    auto* ownEngine = new Collision2D::CollisionEngine();
    ownEngine->PushToLua(state);
    SetGlobalFromTop("ownEngine");
    Run("keep = { dynamic = DynamicObject, circle = StaticCollisionCircle, "
        "segment = StaticCollisionLineSegment, map = CollisionTileMap, layer = CollisionLayer, "
        "frame = CollisionFrame, frameCircle = DynamicCollisionCircle, "
        "frameSegment = DynamicCollisionLineSegment, hotSpot = DynamicCollisionHotSpot } "
        "keep.cell = keep.map:GetCell(0, 0) keep.tile = keep.cell.MyTile "
        "keep.circleGeometry = keep.circle:GetCircle() keep.segmentGeometry = keep.segment.lineSegment "
        "keep.frameCircleGeometry = keep.frameCircle.circleNoFlip");
    // All alive: the words answer.
    EXPECT_EQ(Values("return keep.dynamic:GetCanCollid(0), keep.cell:Id(), keep.tile:CurrentId(), "
                     "keep.circleGeometry:GetRadius(), keep.layer:GetCirclesNumber()"),
              (Strings{"false", "6", "6", "4", "2"}));

    CollisionSamples& s = *samples;
    for (Collision2D::CollisionHandle handle :
         {s.dynamicHandle, s.staticCircleHandle, s.staticSegmentHandle, s.tileMapHandle})
        ASSERT_TRUE(s.collision.RemoveCollision(handle));
    ExpectGone({
        {"keep.dynamic:GetBoundingRectangle()",
         "GetBoundingRectangle: the collision object no longer exists"},
        {"keep.dynamic:SetZCollision(7)", "SetZCollision: the collision object no longer exists"},
        {"keep.dynamic:SetPosition({ X = 1, Y = 2 })", "SetPosition: the collision object no longer exists"},
        {"keep.dynamic:GetCurrentHotSpots()", "GetCurrentHotSpots: the collision object no longer exists"},
        {"keep.dynamic:GetLineSegments()", "GetLineSegments: the collision object no longer exists"},
        {"liveMap:GetCollidedCellsIDWithHotSpots(keep.dynamic, 0)",
         "(the collision object no longer exists)"},
        {"keep.circle:GetId()", "GetId: the static circle no longer exists"},
        {"keep.circle:SetZCollision(1)", "SetZCollision: the static circle no longer exists"},
        {"return keep.circle.circle", "circle: the static circle no longer exists"},
        {"keep.circle.circle = keep.circleGeometry", "circle: the static circle no longer exists"},
        {"keep.circleGeometry:GetRadius()", "GetRadius: the static circle no longer exists"},
        {"keep.circleGeometry:SetRadius(5)", "SetRadius: the static circle no longer exists"},
        {"keep.segment:GetUserId()", "GetUserId: the static line segment no longer exists"},
        {"keep.segmentGeometry:GetPointA()", "GetPointA: the static line segment no longer exists"},
        {"keep.map:Width()", "Width: the tile map no longer exists"},
        {"keep.map:SetPosition({ X = 1, Y = 1 })", "SetPosition: the tile map no longer exists"},
        {"keep.map:GetCell(0, 0)", "GetCell: the tile map no longer exists"},
        {"keep.cell:Id()", "Id: the tile map no longer exists"},
        {"return keep.cell.isUsed", "isUsed: the tile map no longer exists"},
        {"keep.cell.myTileIndex = 1", "myTileIndex: the tile map no longer exists"},
        {"keep.cell.MyTile = keep.tile", "MyTile: the tile map no longer exists"},
        {"keep.tile:CurrentImage()", "CurrentImage: the tile map no longer exists"},
        {"return keep.tile.isActivated", "isActivated: the tile map no longer exists"},
        {"keep.tile.isActivated = true", "isActivated: the tile map no longer exists"},
    });

    s.collision.Clear();
    ExpectGone({
        {"keep.layer:GetCirclesNumber()", "GetCirclesNumber: the collision layer no longer exists"},
        {"keep.layer:GetLineSegments()", "GetLineSegments: the collision layer no longer exists"},
    });

    delete ownEngine;
    ExpectGone({{"ownEngine:GetStaticCirclesNumber(0)", "the collision engine no longer exists"}});

    delete s.frame;
    s.frame = nullptr;
    ExpectGone({
        {"keep.frame:AddCollisionData({ X = 1, Y = 1 }, true)",
         "AddCollisionData: the collision frame no longer exists"},
        {"keep.frameCircle:GetUserId()", "GetUserId: the frame circle no longer exists"},
        {"return keep.frameCircle.circleNoFlip", "circleNoFlip: the frame circle no longer exists"},
        {"keep.frameCircleGeometry:GetRadius()", "GetRadius: the frame circle no longer exists"},
        {"keep.frameSegment:SetUserId(3)", "SetUserId: the frame line segment no longer exists"},
        {"keep.hotSpot:GetHotSpotNoFlip()", "GetHotSpotNoFlip: the frame hot spot no longer exists"},
    });
    // The values themselves stay ordinary script values until collected.
    EXPECT_EQ(Values("return getmetatable(keep.dynamic), getmetatable(keep.cell)"),
              (Strings{"DynamicObject", "Cell"}));
    Run("keep = nil collectgarbage()");
}

// The script's constructors run in the middle of a word's pushes; one that
// frees the collision world must not change what the word hands out.
TEST_F(DeadRecordsTest, PushesCopyTheRecordBeforeAScriptConstructorRuns)
{
    const std::vector<std::pair<std::string, Strings>> rows = {
        {"local s = DynamicObject:GetCurrentHotSpots() return #s, s[1].X, s[1].Y", {"1", "1", "2"}},
        {"local s = CollisionEngine:GetCurrentDynamicObjectHotSpots(dynamicHandle) return #s, s[1].X, s[1].Y",
         {"1", "1", "2"}},
        {"local p = DynamicObject:GetCurrentHotSpot(0) return p.X, p.Y", {"1", "2"}},
        {"local p = DynamicCollisionHotSpot:GetHotSpotHFlip() return p.X, p.Y", {"-1", "2"}},
    };
    for (const auto& [code, expected] : rows)
    {
        Restart();
        Run("local real = CreatePoint "
            "CreatePoint = function() FreeCollisionWorld() return real() end");
        EXPECT_EQ(Values(code), expected) << code;
        EXPECT_NE(Error("DynamicObject:GetBoundingRectangle()").find("no longer exists"), std::string::npos)
            << code << ": the constructor freed the object";
    }
}

// Records of a list whose push runs the script's "OnPush" (as a constructor
// does) before it leaves the record's number. Freeing one ends its life but
// keeps its memory, so a push of a freed record shows in the table instead
// of reading freed memory.
struct ListedRecord
{
    int number = 0;
    std::optional<Core::ScriptLifetime> lifetime;

    Core::ScriptLifetime& GetScriptLifetime() { return *lifetime; }
    void PushToLua(lua_State* state) const
    {
        lua_getglobal(state, "OnPush");
        lua_pushnumber(state, number);
        lua_call(state, 1, 0);
        lua_pushnumber(state, number);
    }
};

// "PushRecords()" makes a table of the three records through a record list;
// "FreeRecord(n)" frees record n.
class RecordListTest : public ScriptTest
{
protected:
    void SetUp() override
    {
        ScriptTest::SetUp();
        for (int i = 0; i < 3; ++i)
        {
            records[i].number = i + 1;
            records[i].lifetime.emplace("listed record");
        }
        lua_pushlightuserdata(state, records);
        lua_pushcclosure(state, &PushRecords, 1);
        SetGlobalFromTop("PushRecords");
        lua_pushlightuserdata(state, records);
        lua_pushcclosure(state, &FreeRecord, 1);
        SetGlobalFromTop("FreeRecord");
    }

    static int PushRecords(lua_State* state)
    {
        auto* listed = static_cast<ListedRecord*>(lua_touserdata(state, lua_upvalueindex(1)));
        Script::RecordList::Push(state,
                                 [listed](Script::RecordList& list)
                                 {
                                     for (int i = 0; i < 3; ++i)
                                         list.Add(listed[i]);
                                 });
        return 1;
    }

    static int FreeRecord(lua_State* state)
    {
        auto* listed = static_cast<ListedRecord*>(lua_touserdata(state, lua_upvalueindex(1)));
        listed[luaL_checkint(state, 1) - 1].lifetime.reset();
        return 0;
    }

    ListedRecord records[3];
};

// The list is taken before anything is pushed; a record freed after that,
// while an earlier record is pushed (by a constructor, or by a finaliser
// that runs inside an allocation), is left out, and the records pushed
// before it stay.
TEST_F(RecordListTest, ARecordFreedWhileTheTableIsBuiltIsLeftOut)
{
    struct FreeRow
    {
        const char* how;
        const char* code;
        Strings table;
    };
    const FreeRow rows[] = {
        {"nothing freed", "OnPush = function() end", {"3", "1", "2", "3"}},
        {"by a constructor",
         "OnPush = function(n) if n == 1 then FreeRecord(2) end end",
         {"2", "1", "3", "nil"}},
        {"by a finaliser",
         "OnPush = function(n) if n == 1 then "
         "  local p = newproxy(true) getmetatable(p).__gc = function() FreeRecord(2) end "
         "  p = nil collectgarbage() end end",
         {"2", "1", "3", "nil"}},
        {"the last one", "OnPush = function(n) if n == 2 then FreeRecord(3) end end", {"2", "1", "2", "nil"}},
    };
    for (const FreeRow& row : rows)
    {
        SCOPED_TRACE(row.how);
        for (ListedRecord& record : records)
            record.lifetime.emplace("listed record");
        Run(row.code);
        EXPECT_EQ(Values("local t = PushRecords() return #t, t[1], t[2], t[3]"), row.table);
    }
}

// Every word and property of the collision classes, with the collision world
// freed in the middle of it: by each script constructor, by a metamethod of
// a table argument, or by a finaliser of the collector (the k-th collection
// inside the call). Each call either works or raises; the sanitizers watch
// the rest.
TEST_F(DeadRecordsTest, EveryCollisionWordSurvivesTheWorldFreedWhileItRuns)
{
    const std::vector<std::pair<const char*, const char*>> targets = {
        {"DynamicObject", "DynamicObject"},
        {"CollisionEngine", "CollisionEngine"},
        {"CollisionLayer", "CollisionLayer"},
        {"CollisionTileMap", "CollisionTileMap"},
        {"Cell", "CollisionTileMap:GetCell(0, 0)"},
        {"Tile", "CollisionTileMap:GetCell(0, 0).MyTile"},
        {"StaticCollisionCircle", "StaticCollisionCircle"},
        {"StaticCollisionLineSegment", "StaticCollisionLineSegment"},
        {"Circle2D", "StaticCollisionCircle:GetCircle()"},
        {"LineSegment2D", "StaticCollisionLineSegment.lineSegment"},
        {"DynamicCollisionCircle", "DynamicCollisionCircle"},
        {"DynamicCollisionLineSegment", "DynamicCollisionLineSegment"},
        {"DynamicCollisionHotSpot", "DynamicCollisionHotSpot"},
        {"CollisionFrame", "CollisionFrame"},
    };
    // Frees from every constructor, or arms a finaliser that frees at the
    // k-th collection (each allocation runs a whole collection meanwhile).
    const char* const arming[] = {
        "for _, name in ipairs({ 'CreatePoint', 'CreateVector', 'CreateColor', 'CreateBRECT_C', "
        "'CreateCIR_C', 'CreateLNS_C', 'CreateDGEO_C', 'CreateTMAP_C', 'CreateTMAP_DATA', "
        "'CreateTMAP_DATA_BASE', 'CreateArrayTable', 'CreateArrayTableVar' }) do "
        "  local real = _G[name] _G[name] = function(...) FreeCollisionWorld() return real(...) end end",
        "Arm(1)",
        "Arm(2)",
        "Arm(3)",
    };
    const char* const argumentLists[] = {
        "",
        "freeing",
        "freeing, freeing, 1, true",
        "freeing, 2, 1, true",
        "dynamicHandle, 1, true",
        "DynamicObject, 0",
        "0, 0",
    };
    // The state is kept from call to call: each call gets fresh samples,
    // the constructors back and the collector disarmed and normal again.
    Run("originals = {} for name, f in pairs(_G) do "
        "  if type(name) == 'string' and name:sub(1, 6) == 'Create' then originals[name] = f end end "
        "freeing = setmetatable({}, { __index = function() FreeCollisionWorld() return 1 end }) "
        "function Arm(k) "
        "  armed = true "
        "  local proxy = newproxy(true) "
        "  getmetatable(proxy).__gc = function() "
        "    if not armed then return end "
        "    if k <= 1 then FreeCollisionWorld() else Arm(k - 1) end end "
        "  collectgarbage('setpause', 0) collectgarbage('setstepmul', 0) "
        "end "
        "function Disarm() "
        "  armed = false collectgarbage('setpause', 200) collectgarbage('setstepmul', 200) collectgarbage() "
        "  for name, f in pairs(originals) do _G[name] = f end "
        "end");
    for (const auto& [className, target] : targets)
    {
        const Script::ScriptClass* scriptClass = Script::FindScriptClass(className);
        ASSERT_NE(scriptClass, nullptr) << className;
        std::vector<std::string> uses;
        for (const Script::ScriptMethodEntry* word = scriptClass->methods; word && word->name; ++word)
            for (const char* arguments : argumentLists)
                uses.push_back(std::string("target:") + word->name + "(" + arguments + ")");
        for (const Script::ScriptPropertyEntry* p = scriptClass->properties; p && p->name; ++p)
        {
            uses.push_back(std::string("local v = target.") + p->name);
            uses.push_back(std::string("target.") + p->name + " = freeing");
            uses.push_back(std::string("target.") + p->name + " = 1");
        }
        for (const std::string& use : uses)
            for (const char* arm : arming)
            {
                UseSamples();
                Run(std::string("target = ") + target);
                Error(std::string(arm) + " " + use);
                Run("Disarm()");
            }
    }
}
} // namespace
