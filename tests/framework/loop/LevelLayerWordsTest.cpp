// The words of levels and layers on a live level, and a level's own script
// with its hooks.
#include <gtest/gtest.h>
#include <lua.hpp>
#include <string>
#include <vector>

#include "foundation/core/Core_MemoryFile.h"
#include "framework/loop/Zemira_Layer.h"
#include "tests/framework/support/LiveLevelScriptTest.h"

namespace
{
using Strings = std::vector<std::string>;

// Kept at namespace scope because Note is a plain function called by Lua and has no way to reach
// the fixture. It outlives a single test, so SetUp empties it.
std::vector<std::string> notes;

// Note(text): what the scripts of these tests did, in order.
int Note(lua_State* state)
{
    // luaL_checkstring raises a Lua error when argument 1 is neither a string nor a number. The
    // text is copied, so the entry stays valid after Lua frees its own string.
    notes.push_back(luaL_checkstring(state, 1));
    return 0;
}

// Adds the Note word and two helpers to the live-level fixture: ExpectRows checks through Lua,
// while SampleLayer reaches the same layer from C++.
class LevelLayerWordsTest : public FrameworkTest::LiveLevelScriptTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first, since lua_register below needs its Lua state.
        LiveLevelScriptTest::SetUp();
        notes.clear();
        lua_register(state, "Note", &Note);
    }
    // Runs the rows in order on one Lua state and one level, so a row sees what earlier rows
    // changed. An empty list is expected where a word answers nothing.
    void ExpectRows(const std::vector<std::pair<std::string, Strings>>& rows)
    {
        for (const auto& [code, expected] : rows)
            EXPECT_EQ(Values(code), expected) << code;
    }
    Zemira::Layer& SampleLayer() { return *game->GetCurrentLevel()->GetLayer(0u); }
};

TEST_F(LevelLayerWordsTest, LevelWordsFindLayersViewportsAndObjects)
{
    // Some rows lean on those before them: the viewport removed twice leaves 0, and adding it back
    // twice gives 1, not 2. SetClearColor(1) passes no colour table, so R stays 0.5 from the row
    // above. The fade time is still 3 after CreateJukeBox, so the jukebox was not replaced.
    ExpectRows({
        {"return Level:GetName(), Level:GetLayersCount(), Level:GetLayer('samples'):GetIndex()",
         {"samples", "1", "0"}},
        {"return Level:GetLayer('none')", {}},
        {"return Level:GetLayer()", {}},
        {"return Level:GetLayer({})", {}},
        {"return getmetatable(Level:GetViewport('view')), Level:GetViewport(0):GetName(), "
         "Level:GetViewportsCount()",
         {"Viewport", "view", "1"}},
        {"return #Level:GetGameObjects(), #Level:GetGameObjects('sprite'), "
         "#Level:GetGameObjectsByName('nobody')",
         {"6", "1", "0"}},
        {"return getmetatable(Level:GetGameObjects('sprite')[1]), "
         "getmetatable(Level:GetGameObjectsByName('text')[1])",
         {"Sprite", "Text"}},
        {"return Level:GetGameObjectsByName()", {}},
        {"Level:RemoveViewport(Viewport) Level:RemoveViewport(Viewport) return Level:GetViewportsCount()",
         {"0"}},
        {"Level:AddViewport(Viewport) Level:AddViewport(Viewport) return Level:GetViewportsCount()", {"1"}},
        {"Level:SetClearColor({ R = 0.5, G = 0.25, B = 0, A = 1 }) local c = Level:GetClearColor() "
         "return c.className, c.R, c.G",
         {"Color", "0.5", "0.25"}},
        {"Level:SetClearColor(1) return Level:GetClearColor().R", {"0.5"}},
        {"Level:SetClearBackBuffer(true) return Level:GetClearBackBuffer()", {"true"}},
        {"local j = Level:GetJukeBox() j:SetFadeTime(3) Level:CreateJukeBox(Sprite) "
         "return getmetatable(j), Level:GetJukeBox():GetFadeTime()",
         {"JukeBox", "3"}},
        {"Level:SetName('renamed') return Level:GetName()", {"renamed"}},
    });
}

TEST_F(LevelLayerWordsTest, LayerWordsSetItsPlaceAndStaticShapes)
{
    // SetScale(9) lacks its second number, so the scale stays 2, 3. Of the four AddCollisionData
    // calls only the complete segment and the complete circle count, taking the segments from 2 to
    // 3 and the circles from 1 to 2.
    ExpectRows({
        {"Layer:SetZOrder(-4) Layer:SetRotation(30) Layer:SetScale(2, 3) Layer:SetScale(9) "
         "local s = Layer:GetScale() return Layer:GetZOrder(), Layer:GetRotation(), s.className, s.X, s.Y",
         {"-4", "30", "Vector2D", "2", "3"}},
        {"return Layer:GetIndex(), Layer:GetCollisionId() == GameObject:GetLayer():GetCollisionId()",
         {"0", "true"}},
        {"return Layer:GetGameObjectsCount(), #Layer:GetGameObjects()", {"6", "6"}},
        // The numbers count the empty entry 0 too.
        {"local c = Layer:GetLayerCollision() return getmetatable(c), c:GetLineSegmentsNumber(), "
         "c:GetCirclesNumber()",
         {"CollisionLayer", "2", "1"}},
        {"Layer:AddCollisionData({ X = 0, Y = 0 }, { X = 10, Y = 0 }, 1, 4) Layer:AddCollisionData({ X = 50, "
         "Y = 50 }, "
         "5, 1) Layer:AddCollisionData({ X = 0, Y = 0 }, 5) Layer:AddCollisionData(1, 5, 1) "
         "local c = Layer:GetLayerCollision() return c:GetLineSegmentsNumber(), c:GetCirclesNumber()",
         {"3", "2"}},
        {"return Layer:AddNetworkGameObject('prototype')", {}},
    });
    // Objects come and go at the layer's next update.
    Run("Layer:AddGameObject(Text:Clone()) Layer:RemoveGameObject(GameObject) Layer:AddGameObject(Sprite)");
    harness.RunFrames(1);
    // 6 + 1 - 1: the clone came in and GameObject went, while adding Sprite, already in the layer,
    // changed nothing. The script's handle to the removed object still answers.
    EXPECT_EQ(Values("return Layer:GetGameObjectsCount(), GameObject:IsDestroyed()"), (Strings{"6", "true"}));
}

// The partition display is the static-shape display under another name;
// its colour word answers with the collision-data colour.
TEST_F(LevelLayerWordsTest, ThePartitionWordsShowTheStaticShapesAsTheCollisionDataWordsDo)
{
    // The fixture's layer has a line segment but no circle beyond the empty entry 0, so the circle
    // display needs this one to have something to show.
    Run("Layer:AddCollisionData({ X = 30, Y = 30 }, 4, 0)");
    Run("Layer:SetCollisionDataColor({ R = 1, G = 0, B = 0, A = 1 }) Layer:SetVisibleLayerPartition(true)");
    EXPECT_EQ(SampleLayer().GetStaticLineDisplay().size(), 1u);
    EXPECT_EQ(SampleLayer().GetStaticCircleDisplay().size(), 1u);
    // The colour set here is green, yet R = 1 and G = 0 come back: the red given to
    // SetCollisionDataColor above.
    ExpectRows({
        {"return Layer:GetVisibleCollisionData(), Layer:GetVisibleLayerPartition()", {"true", "true"}},
        {"Layer:SetLayerPartitionColor({ R = 0, G = 1, B = 0, A = 1 }) local c = "
         "Layer:GetLayerPartitionColor() "
         "return c.R, c.G",
         {"1", "0"}},
    });
    // Shown through the partition word, hidden through the collision-data word: both drive one
    // display.
    Run("Layer:SetVisibleCollisionData(false)");
    EXPECT_TRUE(SampleLayer().GetStaticLineDisplay().empty());
    Run("Layer:SetVisibleCollisionData(true)");
    EXPECT_EQ(SampleLayer().GetStaticLineDisplay().size(), 1u);
}

// A level's script: "Constructor" when it is run, "Update" with dt each
// frame, "OnEnd" when the level ends; "ObjectFunction" reaches it, and the
// objects it hands over live until the level unloads.
TEST_F(LevelLayerWordsTest, ALevelRunsItsOwnScript)
{
    WriteScript("level.lua", R"lua(
      function Constructor() Note("Constructor " .. self:GetName()) self:AddManagedObject(Text:Clone(), "kept") end
      function Update(dt) updates = (updates or 0) + 1 end
      function OnEnd() Note("OnEnd after " .. updates .. " updates") end
      function Twice(x) return 2 * x end
    )lua");
    Run("Level:SetScript('level.lua') Level:RunScript()");
    // The 21 arrives as x and gives 42; the 1 before it is not handed to Twice, or the answer
    // would be 2.
    EXPECT_EQ(Values("return Level:ObjectFunction('Twice', 1, 21)"), (Strings{"42"}));
    harness.RunFrames(3);
    // Only asks for the switch; the frame run next carries it out before any further Update, so
    // OnEnd still counts 3 updates and not 4.
    game->GoToNextLevel();
    harness.RunFrames(1);
    EXPECT_EQ(notes, (Strings{"Constructor samples", "OnEnd after 3 updates"}));
}

// A level's save record ends with its script's part: the managed objects'
// records and "Save"; loading runs the script again ("Constructor" hands the
// objects over again), reads their records and runs "Load".
TEST_F(LevelLayerWordsTest, ALevelsScriptTakesPartInItsSaveRecord)
{
    WriteScript("saved_level.lua", R"lua(
      function Constructor() Note("Constructor") caption = Text:Clone() self:AddManagedObject(caption, "caption") end
      function Save() Note("Save " .. caption:GetText()) end
      function Load() Note("Load " .. caption:GetText()) end
      function SetCaption(text) caption:SetText(text) end
    )lua");
    // This level is never made the game's current one, so no Update or OnEnd mixes with the notes;
    // the Core::Pointer keeps it alive.
    Core::Pointer<Zemira::Level> saved(new Zemira::Level());
    saved->PushToLua(state);
    SetGlobalFromTop("saved");
    // The caption is changed after Constructor has run, so "kept" can reach the loaded level only
    // through the save record.
    Run("saved:SetScript('saved_level.lua') saved:RunScript() saved:ObjectFunction('SetCaption', 0, 'kept')");
    Core::MemoryFile file;
    saved->Save(file);
    Core::Pointer<Zemira::Level> loaded(new Zemira::Level());
    loaded->Load(file);
    EXPECT_FALSE(file.HasFailed());
    // Nothing may be left over: Load has to read exactly as much as Save wrote.
    EXPECT_EQ(file.GetRemaining(), 0u);
    // The second "Constructor" is the loaded level's. It makes a fresh clone, so "Load kept" also
    // proves that the object's record was read before the Load hook ran.
    EXPECT_EQ(notes, (Strings{"Constructor", "Save kept", "Constructor", "Load kept"}));
}

// Words given fewer arguments than they need change nothing.
TEST_F(LevelLayerWordsTest, WordsWithTooFewArgumentsDoNothing)
{
    // The expected values are the fixture's own: a circle count of 1 is just the empty entry 0,
    // and three of the four numbers for Viewport:Set leave 0, 0, 320, 240 whole. The getters at
    // the end answer nothing when their second argument is missing.
    ExpectRows({
        {"Layer:SetName() Layer:SetCollisionProperties({ X = 0, Y = 0 }, 10) Layer:AddCollisionData({ X = 0, "
         "Y = 0 }, 1) "
         "return Layer:GetName(), Layer:GetLayerCollision():GetCirclesNumber()",
         {"samples", "1"}},
        {"Level:SetName() Level:AddLayer() Level:AddViewport() Level:SetScript() return Level:GetName(), "
         "Level:GetLayersCount()",
         {"samples", "1"}},
        {"Viewport:Set(1, 2, 3) return Viewport:Get()", {"0", "0", "320", "240"}},
        {"return Sprite:GetFrameDelay(0)", {}},
        {"return Sprite:GetCollidedSprite(0)", {}},
    });
}
} // namespace
