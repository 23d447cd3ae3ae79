/*
 * Runs the application loop on a fake platform backend and compares a journal of callbacks with
 * the exact sequence expected. The recording application, made by a factory function, appends a
 * word for each call it receives, and step numbers set by a test make it quit, throw or post a
 * window close partway. The journal is global because it must outlive the application whose
 * deletion it records. The fixture clears it and sets the step numbers back to -1, which no step
 * matches, before each of its tests.
 */
#include <gtest/gtest.h>

#include <new>
#include <string>
#include <vector>

#include "foundation/app/Engine_RunApplication.h"
#include "foundation/core/Core_Time.h"
#include "foundation/pal/PAL_FakeBackend.h"
#include "foundation/pal/PAL_Window.h"

namespace
{
std::vector<std::string> journal;
PAL::FakeBackend* backend = nullptr;
int quitInStep = -1;  // the step (0-based) that asks to quit
int throwInStep = -1; // the step that runs out of memory
int closeInStep = -1; // the step after which the user closes the window
int startupCountInApp = -1;

class RecordingApplication : public Engine::Application
{
public:
    RecordingApplication() : window(320, 200)
    {
        journal.push_back("made");
        // Read while the application is being made, so a test can tell that the foundation was
        // already started by then.
        startupCountInApp = Core::GetStartupCount();
    }
    ~RecordingApplication() override { journal.push_back("deleted"); }
    void BeginFrame() override { journal.push_back("begin"); }
    void Step() override
    {
        journal.push_back("step");
        // Asking to quit does not cut the frame short: with quitInStep = 2 the third step still
        // gets its end, and the loop stops after three whole frames.
        if (steps == quitInStep)
            Exit();
        // Thrown after "step" is recorded, so the journal shows the failed step but no end for its
        // frame.
        if (steps == throwInStep)
            throw std::bad_alloc();
        // The event is only queued here; the close callback is recorded after the end of the same
        // frame, not inside the step.
        if (steps == closeInStep)
            backend->Post(PAL::EventType::Close, window.GetHandle());
        ++steps;
    }
    void EndFrame() override { journal.push_back("end"); }
    void Shutdown() override { journal.push_back("shutdown"); }

    PAL::Window window;
    int steps = 0;

    static void OnClose(PAL::Window*, bool&) { journal.push_back("close"); }
};

Core::Pointer<Engine::Application> MakeRecording(const char* commandLine)
{
    journal.push_back(std::string("factory:") + commandLine);
    auto* app = new (__FILE__, __LINE__) RecordingApplication;
    app->window.SetCloseCallback(&RecordingApplication::OnClose);
    return Core::Pointer<Engine::Application>(app);
}

struct RunFixture : ::testing::Test
{
    PAL::FakeBackendScope fake;
    void SetUp() override
    {
        // Points into this fixture's own fake, so it is valid only while the current test runs.
        backend = &*fake;
        journal.clear();
        quitInStep = throwInStep = closeInStep = -1;
    }
};

TEST_F(RunFixture, TurnsFramesInOrderUntilAQuitDuringAStep)
{
    quitInStep = 2;
    // Compared relative to this value, so the test does not depend on whether the foundation is
    // already started outside it.
    int before = Core::GetStartupCount();
    EXPECT_EQ(Engine::RunApplication("-ignored", &MakeRecording), 0);
    EXPECT_EQ(journal,
              std::vector<std::string>({"factory:-ignored", "made", "begin", "step", "end", "begin", "step",
                                        "end", "begin", "step", "end", "shutdown", "deleted"}));
    EXPECT_EQ(startupCountInApp, before + 1) << "the foundation runs while the game does";
    EXPECT_EQ(Core::GetStartupCount(), before);
    EXPECT_EQ(Engine::Application::GetInstance(), nullptr);
}

TEST_F(RunFixture, AQuitWaitingAtTheStartRunsNoFrame)
{
    PAL::RequestQuit();
    EXPECT_EQ(Engine::RunApplication("", &MakeRecording), 0);
    EXPECT_EQ(journal, std::vector<std::string>({"factory:", "made", "shutdown", "deleted"}));
}

TEST_F(RunFixture, ClosingTheWindowEndsTheLoop)
{
    closeInStep = 0;
    EXPECT_EQ(Engine::RunApplication("", &MakeRecording), 0);
    EXPECT_EQ(journal, std::vector<std::string>(
                           {"factory:", "made", "begin", "step", "end", "close", "shutdown", "deleted"}));
}

TEST_F(RunFixture, AnExceptionReleasesTheGameAndStopsTheFoundation)
{
    throwInStep = 1;
    int before = Core::GetStartupCount();
    EXPECT_THROW(Engine::RunApplication("", &MakeRecording), std::bad_alloc);
    // Neither "end" nor "shutdown" follows the second step, yet the application is still deleted.
    EXPECT_EQ(journal, std::vector<std::string>(
                           {"factory:", "made", "begin", "step", "end", "begin", "step", "deleted"}));
    EXPECT_EQ(Core::GetStartupCount(), before);
    EXPECT_EQ(Engine::Application::GetInstance(), nullptr);
}

TEST_F(RunFixture, AGameThatCouldNotBeMadeEndsQuietly)
{
    EXPECT_EQ(Engine::RunApplication("", [](const char*) { return Core::Pointer<Engine::Application>(); }),
              0);
}

TEST(Application, TheLastMadeIsTheProcessWideOneAndExitPostsQuit)
{
    PAL::FakeBackendScope fake;
    {
        Core::Pointer<Engine::Application> app(new Engine::Application);
        EXPECT_EQ(Engine::Application::GetInstance(), app.Get());
        Engine::Application::Exit();
        // The first pump takes the posted quit and returns false; the second finds none left and
        // returns true.
        EXPECT_FALSE(PAL::PumpMessages());
        EXPECT_TRUE(PAL::PumpMessages());
    }
    EXPECT_EQ(Engine::Application::GetInstance(), nullptr);
}
} // namespace
