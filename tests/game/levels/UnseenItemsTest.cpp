// The tutorial keeps its hidden pages, and the play level its closed pause
// overlay, at opacity 0. The render queue leaves such items out; the frames
// read back are the same pixels as when they are drawn.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/input/Input_KeyTable.h"
#include "framework/objects/Zemira_GameObject.h"
#include "gui/Gui_HUD.h"
#include "render/scene/Internal_RenderQueue.h"
#include "tests/game/support/GameTestSupport.h"
#include "tests/support/GLFrame.h"

namespace
{
using GameTest::kLevel1;
using GameTest::kTutorial;

// The objects drawn at an opacity of 0 or below.
size_t UnseenObjects(const MyGame& game)
{
    std::vector<Zemira::GameObject*> objects;
    game.GetCurrentLevel()->GetGameObjects(objects);
    size_t count = 0;
    for (const Zemira::GameObject* object : objects)
        count += object->GetVisible() && object->GetOpacity() <= 0.0f ? 1 : 0;
    return count;
}

// The frame of the game as it stands drawn again, with or without the items
// that leave no mark, and read back.
std::vector<uint8_t> DrawAgain(MyGame& game, bool skipping)
{
    Engine::RenderQueue::GetInstance()->SetSkipsItemsLeavingNoMark(skipping);
    Zemira::Level& level = *game.GetCurrentLevel();
    if (level.GetClearBackBuffer())
        game.GetSceneGraph()->ClearWindow(level.GetClearColor());
    level.RenderViewports(0.0f);
    game.GetHUD()->Render();
    Engine::RenderQueue::GetInstance()->SetSkipsItemsLeavingNoMark(true);
    return game.GetRenderer()->ReadPixels();
}

void ExpectTheSamePixels(MyGame& game, const std::string& name)
{
    SCOPED_TRACE(name);
    ASSERT_GT(UnseenObjects(game), 0u) << "nothing here is drawn at opacity 0";
    const std::vector<uint8_t> drawn = DrawAgain(game, false);
    const std::vector<uint8_t> skipped = DrawAgain(game, true);
    ASSERT_EQ(drawn.size(), skipped.size());
    size_t differing = 0;
    bool anyLit = false;
    for (size_t i = 0; i < drawn.size(); ++i)
    {
        differing += drawn[i] != skipped[i] ? 1 : 0;
        anyLit = anyLit || skipped[i] != 0;
    }
    EXPECT_EQ(differing, 0u) << "bytes that differ";
    EXPECT_TRUE(anyLit) << "the frame is black";
    const std::string variable = "UNSEEN_ITEMS_FRAME_" + name;
    ::Test::SaveFrameIfAsked(skipped, game.GetWidth(), game.GetHeight(), variable.c_str());
}

TEST(UnseenItemsTest, TheTutorialDrawsTheSamePixelsWithoutItsHiddenPages)
{
    GameTest::RunningGame running(kTutorial, 1024, 768, ::Test::GameHarness::Drawing::FullWindow);
    running.harness.RunFrames(30);
    ExpectTheSamePixels(*running.game, "TUTORIAL");
    for (int page = 0; page < 3; ++page)
    {
        running.harness.PressKey(Input::kKeySpace);
        running.harness.RunFrames(1);
        running.harness.ReleaseKey(Input::kKeySpace);
        running.harness.RunFrames(1);
    }
    running.harness.RunFrames(20);
    ExpectTheSamePixels(*running.game, "TUTORIAL3");
}

TEST(UnseenItemsTest, LevelOneDrawsTheSamePixelsWithoutItsClosedOverlays)
{
    GameTest::RunningGame running(kLevel1, 1024, 768, ::Test::GameHarness::Drawing::FullWindow);
    running.harness.MoveMouse(700, 500);
    running.harness.RunFrames(60);
    ExpectTheSamePixels(*running.game, "LEVEL1");
}
} // namespace
