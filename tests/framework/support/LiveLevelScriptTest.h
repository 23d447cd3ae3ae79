#pragma once

// A running game on the framework's sample level (tests/support/FrameworkSamples.h)
// with the shared script state, its samples as script globals ("Game",
// "Level", "Layer", "Viewport", "GameObject", "Sprite", "Text", "Camera",
// "SpriteAnimation") and the first update done.

#include "framework/loop/Zemira_Game.h"
#include "framework/loop/Zemira_Layer.h"
#include "tests/framework/support/ScriptedTestSupport.h"
#include "tests/support/FrameworkSamples.h"
#include "tests/support/GameHarness.h"

namespace FrameworkTest
{
class LiveLevelScriptTest : public ScriptedTest
{
protected:
    void SetUp() override
    {
        ScriptedTest::SetUp();
        auto* factory = new ::Test::TestLevelFactory();
        factory->AddLevel("samples", &::Test::FrameworkSamples::FillLevel);
        factory->AddLevel("second", &::Test::FrameworkSamples::FillLevel);
        game = &harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), 0));
        harness.RunFrames(3);
        ::Test::FrameworkSamples::SetGlobals(state);
    }

    // A sample of the current level by name.
    template <class T> T* Sample(const char* name) const
    {
        const Zemira::FiledObjects* found =
            game->GetCurrentLevel()->GetLayer(0u)->FindGameObjectsByName(name);
        return found && !found->empty() ? dynamic_cast<T*>(found->front().Get()) : nullptr;
    }

    ::Test::GameHarness harness;
    Zemira::Game* game = nullptr;
};
} // namespace FrameworkTest
