/*
 * Drives the game object from construction through single frames to shutdown, checking engine
 * state and the journal that the hooks of game, level and objects write to. Starting the harness
 * builds the engines but no level; the first frame builds and starts the level, and an update runs
 * only after a step has measured some time. Tests therefore run a frame before they touch level
 * content, and reach objects through captured pointers that the level's build function fills in.
 * The suites prefixed DISABLED_ are bodies for child processes, which ordinary tests launch with a
 * chosen program name or environment and expect to return 0.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "collision/Collision_Engine.h"
#include "framework/drawn/Zemira_Camera.h"
#include "physics/Physics_PhysicsEngine.h"
#include "sound/Sound_Engine.h"
#include "tests/framework/support/FrameworkTestSupport.h"
#include "tests/support/ChildTest.h"

using FrameworkTest::Journal;
using FrameworkTest::Only;
using FrameworkTest::ProbeGame;
using FrameworkTest::ProbeObject;

namespace
{
TEST(GameFrameTest, ConstructionMakesEveryEngineButNoLevel)
{
    // Declared before the harness so that it is destroyed after it: the game keeps a pointer to
    // the journal and still writes to it while shutting down.
    Journal journal;
    ::Test::GameHarness harness;
    ProbeGame& game = harness.Start(new ProbeGame(FrameworkTest::MakeThreeLevels(&journal), &journal, 2,
                                                  ::Test::GameHarness::Settings(200, 100)));
    EXPECT_EQ(Zemira::Game::GetInstance(), &game);
    ASSERT_NE(game.GetHUD(), nullptr);
    EXPECT_EQ(game.GetHUD(), GUI::HUD::GetInstance());
    EXPECT_NE(game.GetSceneGraph(), nullptr);
    EXPECT_NE(game.GetCollisionEngine(), nullptr);
    EXPECT_NE(game.GetNetworkEngine(), nullptr);
    ASSERT_NE(game.GetPhysicsEngine(), nullptr);
    // The physics engine asks for contacts through a plain function plus a data pointer, so the
    // game has to register itself as that data.
    EXPECT_EQ(game.GetPhysicsEngine()->GetContactListUpdate(), &Zemira::Game::GenerateContacts);
    EXPECT_EQ(game.GetPhysicsEngine()->GetContactListUpdateData(), &game);
    ASSERT_NE(game.GetSoundEngine(), nullptr);
    EXPECT_EQ(game.GetSoundEngine()->GetDistanceModel(), 2);
    EXPECT_EQ(game.GetCurrentLevel(), nullptr);
    // The index already names the level to start with, although no level exists until the first
    // frame.
    EXPECT_EQ(game.GetCurrentLevelIndex(), 2u);
    EXPECT_EQ(game.GetStartingLevelIndex(), 2u);
    EXPECT_EQ(game.GetWidth(), 200);
    EXPECT_EQ(game.GetHeight(), 100);
    EXPECT_FALSE(game.IsLevelChangePending());
    EXPECT_TRUE(journal.empty());
}

TEST(GameFrameTest, AStartIndexPastTheLastLevelStartsLevelZero)
{
    struct Case
    {
        uint32_t levels;
        uint32_t start;
        uint32_t expected;
    };
    // The start index is zero-based, so with 5 levels 4 is the last one accepted, while 5 and 7
    // both fall back to 0.
    for (const Case& c : {Case{5, 7, 0}, Case{5, 4, 4}, Case{5, 5, 0}, Case{1, 0, 0}})
    {
        ::Test::GameHarness harness;
        auto* factory = new ::Test::TestLevelFactory();
        for (uint32_t i = 0; i < c.levels; ++i)
            factory->AddLevel(Core::String("level") + char('0' + i));
        Zemira::Game& game =
            harness.Start(new Zemira::Game(factory, ::Test::GameHarness::Settings(), c.start));
        EXPECT_EQ(game.GetCurrentLevelIndex(), c.expected) << c.start << " of " << c.levels;
        harness.RunFrames(1);
        // The factory's record holds a single entry, so the fallback is settled before anything is
        // built: the rejected index is never asked for, and level 0 is not built twice.
        EXPECT_EQ(factory->created, std::vector<uint32_t>{c.expected});
    }
}

// Steps driven by hand on the virtual clock, so each step's length is chosen.
TEST(GameFrameTest, EachUpdateGetsThePreviousStepsTimeAndTheFirstStepNone)
{
    Journal journal;
    ::Test::GameHarness harness;
    // Stays null until the first step runs the build function below, so it may be read only after
    // that step.
    ProbeObject* probe = nullptr;
    auto* factory = new ::Test::TestLevelFactory();
    factory->AddLevel(
        "timed",
        [&](Zemira::Level& level)
        {
            // A slow build: its time is not part of any update.
            ::Test::VirtualClock::Advance(250.0);
            auto* layer = new Zemira::Layer(0.0f);
            level.AddLayer(layer);
            probe = new ProbeObject(&journal, "probe");
            layer->AddGameObject(probe);
        },
        [&journal] { return new FrameworkTest::ProbeLevel(&journal); });
    // Start runs no step; the clock and the calls to Step are left entirely to this test.
    ProbeGame& game = harness.Start(new ProbeGame(factory, &journal));

    game.Step();
    EXPECT_EQ(journal, (Journal{"game:OnStart", "level timed:OnStart"}));
    EXPECT_EQ(game.GetFrameTime(), 0.0) << "the level build is not counted";

    ::Test::VirtualClock::Advance(10.0);
    // A step updates with the time measured by the step before it, then measures its own. Here
    // that means no update, and 10 ms kept for the next step.
    game.Step(); // measured 0 before it: no update
    EXPECT_EQ(probe->updates, 0);
    EXPECT_EQ(game.GetFrameTime(), 10.0);

    ::Test::VirtualClock::Advance(25.0);
    game.Step();
    ASSERT_EQ(probe->updates, 1);
    // The update gets the 10 ms measured earlier, in seconds. The 25 ms that have just passed
    // reach the probe one step later.
    EXPECT_EQ(probe->lastDt, 0.010f);

    game.Step(); // no time passed in this step
    EXPECT_EQ(probe->updates, 2);
    EXPECT_EQ(probe->lastDt, 0.025f);
    game.Step();
    EXPECT_EQ(probe->updates, 2) << "a step measured at exactly 0 ms runs no update";
    EXPECT_EQ(game.GetLastTime(), ::Test::VirtualClock::Now());
}

// The order of one update, as the game's, the level's and an object's hooks
// see it.
TEST(GameFrameTest, AnUpdateRunsItsPassesInTheFixedOrder)
{
    Journal journal;
    ::Test::GameHarness harness;
    harness.Start(new ProbeGame(FrameworkTest::MakeThreeLevels(&journal), &journal));
    // Three frames give exactly one update: the first starts the level, the second still has a
    // measured time of 0, and the third updates. The object's OnStart thus falls inside that
    // update, after the level's own Update, and not at level start.
    harness.RunFrames(3);
    EXPECT_EQ(journal, (Journal{"game:OnStart", "level first:OnStart", "game:PreUpdate", "level first:Update",
                                "first:OnStart", "first:Update", "first:Appearance", "first:PostUpdate",
                                "first:PrePhysics", "game:PostCollision"}));
}

TEST(GameFrameTest, ShutdownEndsTheObjectsTheLevelAndTheGameThenFreesTheEngines)
{
    Journal journal;
    {
        ::Test::GameHarness harness;
        ProbeGame& game = harness.Start(new ProbeGame(FrameworkTest::MakeThreeLevels(&journal), &journal));
        harness.RunFrames(3);
        // Drops the start and update entries, so the comparison below sees the shutdown alone.
        journal.clear();
        game.Shutdown();
        // Objects end before their level and the level before the game, so each OnEnd can still
        // use what contains it. The object is detached only after all three hooks.
        EXPECT_EQ(journal, (Journal{"first:OnEnd", "level first:OnEnd", "game:OnEnd", "first:Detach"}));
        EXPECT_EQ(game.GetCurrentLevel(), nullptr);
        EXPECT_EQ(game.GetHUD(), nullptr);
        EXPECT_EQ(game.GetCollisionEngine(), nullptr);
        EXPECT_EQ(game.GetPhysicsEngine(), nullptr);
        EXPECT_EQ(game.GetSoundEngine(), nullptr);
        EXPECT_EQ(game.GetNetworkEngine(), nullptr);
        EXPECT_EQ(game.GetLevelFactory(), nullptr);
        // Emptied again so that anything written by the harness's own shutdown would show up after
        // the block.
        journal.clear();
    } // the harness shuts down again: nothing is ended twice
    EXPECT_TRUE(journal.empty());

    // Without a level there is nothing to end, and the game's hook is skipped.
    ::Test::GameHarness harness;
    // No frame is run, so the level has not been built when Shutdown is called.
    ProbeGame& game = harness.Start(new ProbeGame(FrameworkTest::MakeThreeLevels(&journal), &journal));
    game.Shutdown();
    EXPECT_TRUE(journal.empty());
}

TEST(GameFrameTest, TheMasterVolumeIsClampedToZeroToTen)
{
    Journal journal;
    ::Test::GameHarness harness;
    Zemira::Game& game = harness.Start(new ProbeGame(FrameworkTest::MakeThreeLevels(&journal), &journal));
    struct Case
    {
        float asked;
        float set;
    };
    for (const Case& c : {Case{12.0f, 10.0f}, Case{-1.0f, 0.0f}, Case{0.5f, 0.5f}, Case{10.0f, 10.0f}})
    {
        // A value out of range is clamped, not refused, so the call still reports success. It
        // returns false when there is no sound device, as the silent child test checks.
        EXPECT_TRUE(game.SetMasterVolume(c.asked)) << c.asked;
        EXPECT_EQ(game.GetMasterVolume(), c.set) << c.asked;
    }
}

TEST(GameFrameTest, TitleIconAndExecutableNames)
{
    Journal journal;
    ::Test::GameHarness harness;
    Zemira::Game& game = harness.Start(new ProbeGame(FrameworkTest::MakeThreeLevels(&journal), &journal));
    game.SetTitle("The_Varnok");
    EXPECT_EQ(game.GetTitle(), "The_Varnok");
    game.SetIcon("\\Resources\\GameIcon\\missing.ico");
    EXPECT_EQ(game.GetIcon(), "\\Resources\\GameIcon\\missing.ico");
    // This is the name of the test program itself, so renaming the build target means changing
    // these two lines.
    EXPECT_EQ(Zemira::Game::GetExecutableName(), "test_framework");
    EXPECT_EQ(Zemira::Game::GetExecutableNameNoExtension(), "test_framework");
    EXPECT_FALSE(Zemira::Game::GetDirectory().empty());
    EXPECT_NE(Zemira::Game::GetDirectory().back(), '/');
}

// The optional clear happens before the viewports draw, over the whole
// window, in the level's clear colour; the viewport count and index are
// published to the scene graph as each viewport draws.
TEST(GameFrameTest, TheLevelsClearFlagClearsTheWholeWindowBeforeTheViewportsDraw)
{
    Journal journal;
    ::Test::GameHarness harness(::Test::GameHarness::Drawing::FullWindow);
    auto* factory = new ::Test::TestLevelFactory();
    factory->AddLevel("cleared",
                      [](Zemira::Level& level)
                      {
                          // Red, against the green painted by hand below, so that the centre pixel
                          // tells whether the level's clear ran. The viewports get no layers that
                          // could draw over it.
                          level.SetClearColor(Math::Vector4D(1, 0, 0, 1));
                          level.AddViewport(new Zemira::Viewport(0, 0, 160, 240));
                          level.AddViewport(new Zemira::Viewport(160, 0, 160, 240));
                      });
    Zemira::Game& game =
        harness.Start(new ProbeGame(factory, &journal, 0, ::Test::GameHarness::Settings(64, 48)));
    harness.RunFrames(1);
    Renderer::IRenderer* renderer = game.GetRenderer();
    auto centre = [renderer]
    {
        const std::vector<uint8_t> pixels = renderer->ReadPixels();
        // Rows hold 3 bytes per pixel and are padded to a multiple of 4 bytes. At width 64 that is
        // 192, already a multiple, so the centre pixel (32, 24) starts at byte 192 * 24 + 96 =
        // 4704.
        const size_t row = (64 * 3 + 3) / 4 * 4;
        const uint8_t* pixel = &pixels[row * 24 + 32 * 3];
        return std::vector<int>{pixel[0], pixel[1], pixel[2]};
    };

    renderer->Clear(Math::Vector4D(0, 1, 0, 1), 1.0f, 0);
    // Update is called directly, without Step, so exactly one update runs whatever time was
    // measured.
    game.Update(1.0f / 60.0f);
    EXPECT_EQ(centre(), (std::vector<int>{0, 255, 0})) << "no clear without the flag";
    EXPECT_EQ(game.GetSceneGraph()->viewportCount, 2);
    // The index keeps the value of the last viewport drawn, the second of two.
    EXPECT_EQ(game.GetSceneGraph()->viewportIndex, 1);

    game.GetCurrentLevel()->SetClearBackBuffer(true);
    game.Update(1.0f / 60.0f);
    EXPECT_EQ(centre(), (std::vector<int>{255, 0, 0}));
}

// The sound listener stands where the active camera is, at its layer's depth.
TEST(GameFrameTest, TheSoundListenerFollowsTheActiveCamera)
{
    Journal journal;
    ::Test::GameHarness harness;
    Zemira::Camera* camera = nullptr;
    auto* factory = new ::Test::TestLevelFactory();
    factory->AddLevel("heard",
                      [&camera](Zemira::Level& level)
                      {
                          level.AddLayer(new Zemira::Layer(0.0f));
                          level.AddLayer(new Zemira::Layer(927.058f));
                          camera = new Zemira::Camera(45.0f);
                          camera->MakeActiveListener();
                          camera->SetPosition(10, 20);
                          level.GetLayer(1u)->AddGameObject(camera);
                      });
    Zemira::Game& game = harness.Start(new ProbeGame(factory, &journal));
    harness.RunFrames(3);
    // Fetched once and read again after later frames: the pointer refers to the engine's current
    // position, not to a snapshot.
    const float* listener = game.GetSoundEngine()->GetListenerPosition();
    EXPECT_EQ(listener[0], 10.0f);
    EXPECT_EQ(listener[1], 20.0f);
    EXPECT_EQ(listener[2], 927.058f);

    // Outside every layer the listener hears from depth 0; without an active
    // camera it stays where it was.
    Core::Pointer<Zemira::Camera> loose = new Zemira::Camera(45.0f);
    // Takes the listener role over from the first camera. No layer holds this one, so the smart
    // pointer keeps it alive.
    loose->MakeActiveListener();
    loose->SetPosition(-5, 6);
    harness.RunFrames(1);
    EXPECT_EQ(listener[0], -5.0f);
    EXPECT_EQ(listener[2], 0.0f);
    loose->Detach();
    EXPECT_EQ(Zemira::Camera::GetActiveListener(), nullptr);
    // Detaching the active camera does not hand the role back. Moving the first camera must
    // therefore leave the listener at -5.
    camera->SetPosition(100, 100);
    harness.RunFrames(1);
    EXPECT_EQ(listener[0], -5.0f);
}

// The game's name is its program's file name; only a lower-case ".exe" at
// its end is dropped. Each name is a link to this test program, run as a
// child that compares what the game makes of its name.
TEST(GameFrameTest, OnlyALowerCaseExeEndingLeavesTheProgramName)
{
    // readlink does not terminate its result. The zeroed buffer and the one byte held back do
    // that.
    char self[4096] = {};
    ASSERT_GT(::readlink("/proc/self/exe", self, sizeof self - 1), 0);
    // Beside the program: a link cannot leave its file system.
    const std::filesystem::path folder =
        std::filesystem::path(self).parent_path() / ("exe_names_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const struct
    {
        const char* file;
        const char* name;
    } cases[] = {{"varnok.exe", "varnok"},
                 {"varnok.EXE", "varnok.EXE"},
                 {"varnok.Exe", "varnok.Exe"},
                 {"varnok.exe.old", "varnok.exe.old"},
                 {"varnok", "varnok"}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        const std::filesystem::path link = folder / c.file;
        std::error_code error;
        // The error code overload reports failure without throwing, so a file system that refuses
        // hard links leads to the copy below.
        std::filesystem::create_hard_link(self, link, error);
        if (error)
            std::filesystem::copy_file(self, link);
        // The filter repeats the name of the child suite below, so the two must be renamed
        // together. The expected names travel as environment variables.
        EXPECT_EQ(::Test::RunChildTestAs(
                      link.string(), "DISABLED_ExecutableNameChild.*",
                      {std::string("EXPECTED_FILE=") + c.file, std::string("EXPECTED_NAME=") + c.name}),
                  0);
    }
    std::filesystem::remove_all(folder);
}

// The DISABLED_ prefix keeps googletest from running this in a normal pass, where the two
// variables are not set and the assertion would fail.
TEST(DISABLED_ExecutableNameChild, NamesItself)
{
    const char* file = std::getenv("EXPECTED_FILE");
    const char* name = std::getenv("EXPECTED_NAME");
    ASSERT_TRUE(file && name);
    EXPECT_EQ(Zemira::Game::GetExecutableName(), file);
    EXPECT_EQ(Zemira::Game::GetExecutableNameNoExtension(), name);
}

// Without a sound device the game still builds, steps, switches and ends.
TEST(GameFrameTest, TheGameRunsSilentWithoutASoundDevice)
{
    // OpenAL Soft reads ALSOFT_DRIVERS to choose its backends, and an unknown name leaves it
    // without a device. A separate process keeps this setting away from the other tests.
    EXPECT_EQ(::Test::RunChildTest("DISABLED_GameWithoutSoundChild.*", {"ALSOFT_DRIVERS=no-such-backend"}),
              0);
}

TEST(DISABLED_GameWithoutSoundChild, RunsSilent)
{
    Journal journal;
    ::Test::GameHarness harness;
    ProbeGame& game = harness.Start(new ProbeGame(FrameworkTest::MakeThreeLevels(&journal), &journal));
    EXPECT_FALSE(game.GetSoundEngine()->IsInitialized());
    // The same call succeeds when a device is present; here false is the expected answer, and the
    // game carries on.
    EXPECT_FALSE(game.SetMasterVolume(1.0f));
    harness.RunFrames(3);
    game.GoToNextLevel();
    // The frames after the request carry out the switch and give the new level's object its first
    // update.
    harness.RunFrames(3);
    EXPECT_EQ(game.GetCurrentLevelIndex(), 1u);
    const std::vector<std::string> second = Only(journal, "second:");
    // Stops the test here if the entries are missing, since the next two lines index into them.
    ASSERT_GE(second.size(), 2u);
    EXPECT_EQ(second[0], "second:OnStart");
    EXPECT_EQ(second[1], "second:Update");
}
} // namespace
