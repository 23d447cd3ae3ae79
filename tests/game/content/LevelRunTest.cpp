#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "framework/loop/Zemira_Layer.h"
#include "framework/loop/Zemira_Level.h"
#include "tests/game/support/GameTestSupport.h"

namespace
{
// The names of a layer's live objects, in id order.
std::vector<std::string> LiveNames(const Zemira::Layer& layer)
{
    std::vector<Zemira::GameObject*> objects;
    layer.GetGameObjects(objects);
    std::vector<std::string> names;
    for (const Zemira::GameObject* object : objects)
        names.push_back(object->GetName().ToStdString());
    return names;
}

// The names of the level's built objects that went into the layer, in the
// order they were built.
std::vector<std::string> BuiltNames(const MyLevelFactory& factory, uint32_t level, const Zemira::Layer& layer)
{
    std::vector<std::string> names;
    if (layer.GetIndex() == 2)
        names.push_back("camera0");
    for (uint32_t slot = MyLevelFactory::GetFirstObjectReference(level);
         slot < MyLevelFactory::GetFirstObjectReference(level + 1); ++slot)
    {
        if (const Zemira::GameObject* object = factory.GetObjectReference(slot); object->GetLayer() == &layer)
            names.push_back(object->GetName().ToStdString());
    }
    return names;
}

// Every level runs headless for 300 frames on the virtual clock; its objects
// entered their layers in the order they were built.
class LevelRunTest : public testing::TestWithParam<uint32_t>
{
};

TEST_P(LevelRunTest, RunsThreeHundredFramesWithItsObjectsInBuildOrder)
{
    const uint32_t index = GetParam();
    GameTest::RunningGame running(index);
    ASSERT_EQ(running.harness.RunFrames(3), 3);
    const Zemira::Level& level = *running.game->GetCurrentLevel();
    for (uint32_t number = 0; number < level.GetLayersCount(); ++number)
    {
        const Zemira::Layer& layer = *level.GetLayer(number);
        // What the level's own logic adds at run time (the play level's
        // grid) enters after what was built.
        std::vector<std::string> live = LiveNames(layer);
        const std::vector<std::string> built = BuiltNames(*running.factory, index, layer);
        ASSERT_GE(live.size(), built.size()) << layer.GetName();
        live.resize(built.size());
        EXPECT_EQ(live, built) << layer.GetName();
    }
    GameTest::SaveScreenshotIfAsked(*running.game, "level" + std::to_string(index));

    EXPECT_EQ(running.harness.RunFrames(297), 297);
    EXPECT_EQ(running.game->GetCurrentLevel(), &level);
    EXPECT_EQ(running.game->GetCurrentLevelIndex(), index);
    EXPECT_TRUE(running.harness.GetBackend().boxes.empty());
    EXPECT_TRUE(running.harness.GetBackend().exits.empty());

    // The fade overlays cover the play level and the menu until their
    // logic lifts them: a second picture shows what lies beneath.
    std::vector<Zemira::GameObject*> overlays;
    level.GetGameObjectsByName("fadeOverlay", overlays);
    for (Zemira::GameObject* overlay : overlays)
        overlay->SetVisible(false);
    GameTest::SaveScreenshotIfAsked(*running.game, "level" + std::to_string(index) + "-beneath");
}

std::string LevelName(const testing::TestParamInfo<uint32_t>& info)
{
    static const char* const names[] = {"Level1", "Menu", "GameOver", "Tutorial", "Intro"};
    return names[info.param];
}

INSTANTIATE_TEST_SUITE_P(EveryLevel, LevelRunTest, testing::Values(0u, 1u, 2u, 3u, 4u), LevelName);
} // namespace
