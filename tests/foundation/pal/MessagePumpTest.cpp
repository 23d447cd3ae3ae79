/*
 * Posts events to a fake backend's queue, pumps them and compares the log of window callbacks with
 * the expected order. LoggingWindow's callbacks append to the shared list calls, and cancelClose
 * decides what its close callback answers. PumpMessages returns false when a quit ends it and true
 * when the queue runs dry, so several tests pump twice to see what the first pass left behind.
 */
#include <gtest/gtest.h>

#include <vector>

#include "foundation/pal/PAL_FakeBackend.h"
#include "foundation/pal/PAL_Window.h"

namespace
{
using PAL::EventType;

// At file scope because the callbacks capture nothing and have no other place to write to.
std::vector<std::string> calls;
// Read when the close callback runs, so a test can change it between two pumps of the same window.
bool cancelClose = false;

// A window whose callbacks log what reached them.
class LoggingWindow : public PAL::Window
{
public:
    LoggingWindow() : PAL::Window(320, 240)
    {
        callbacks.paint = [](PAL::Window*) { calls.push_back("paint"); };
        callbacks.show = [](PAL::Window*, bool shown) { calls.push_back(shown ? "shown" : "hidden"); };
        callbacks.activate = [](PAL::Window*, bool active)
        { calls.push_back(active ? "active" : "inactive"); };
        callbacks.maximized = [](PAL::Window*) { calls.push_back("maximized"); };
        callbacks.minimized = [](PAL::Window*) { calls.push_back("minimized"); };
        callbacks.restored = [](PAL::Window*) { calls.push_back("restored"); };
        callbacks.sizing = [](PAL::Window*, int32_t w, int32_t h)
        { calls.push_back("sizing " + std::to_string(w) + "x" + std::to_string(h)); };
        SetCloseCallback(
            [](PAL::Window*, bool& cancel)
            {
                calls.push_back("close");
                cancel = cancelClose;
            });
    }
};

struct PumpFixture : ::testing::Test
{
    PAL::FakeBackendScope fake;
    // Both variables outlive a test, so what one test logged would show up in the next one's
    // comparison.
    void SetUp() override
    {
        calls.clear();
        cancelClose = false;
    }
};

TEST_F(PumpFixture, EmptyQueueReturnsTrue)
{
    EXPECT_TRUE(PAL::PumpMessages());
}

TEST_F(PumpFixture, QuitStopsThePumpAndLeavesLaterEventsQueued)
{
    LoggingWindow window;
    PAL::WindowHandle h = window.GetHandle();
    fake->Post(EventType::Exposed, h);
    fake->Post(EventType::Quit);
    fake->Post(EventType::Shown, h);
    fake->Post(EventType::FocusGained, h);

    EXPECT_FALSE(PAL::PumpMessages());
    EXPECT_EQ(calls, std::vector<std::string>({"paint"}));

    // The first pump consumed the quit, so this one starts at Shown and handles the two events
    // that were left waiting.
    EXPECT_TRUE(PAL::PumpMessages());
    EXPECT_EQ(calls, std::vector<std::string>({"paint", "shown", "active"}));
}

TEST_F(PumpFixture, EventsReachTheirWindowsCallbacks)
{
    LoggingWindow window;
    PAL::WindowHandle h = window.GetHandle();
    fake->Post(EventType::Maximized, h);
    fake->Post(EventType::Minimized, h);
    fake->Post(EventType::Restored, h);
    fake->Post(EventType::FocusLost, h);
    fake->Post(EventType::Hidden, h);
    fake->Post(EventType::SizeChanged, h, 800, 600);
    fake->Post(EventType::Other, h);
    // This event and the Other before it must be dropped silently: eight events are posted and
    // only six lines are logged.
    fake->Post(EventType::Exposed, reinterpret_cast<PAL::WindowHandle>(0x1)); // no such window
    EXPECT_TRUE(PAL::PumpMessages());
    EXPECT_EQ(calls, std::vector<std::string>(
                         {"maximized", "minimized", "restored", "inactive", "hidden", "sizing 800x600"}));
}

TEST_F(PumpFixture, CloseEndsTheLoopUnlessTheCallbackCancels)
{
    LoggingWindow window;
    fake->Post(EventType::Close, window.GetHandle());
    EXPECT_FALSE(PAL::PumpMessages()) << "close posts the quit message";
    EXPECT_NE(window.GetHandle(), nullptr) << "the window is not destroyed by closing";

    cancelClose = true;
    fake->Post(EventType::Close, window.GetHandle());
    EXPECT_TRUE(PAL::PumpMessages());
    // The callback ran both times; only its answer made the second pump go on.
    EXPECT_EQ(calls, std::vector<std::string>({"close", "close"}));
}

TEST_F(PumpFixture, CloseWithoutCallbackQuits)
{
    PAL::Window window(100, 100);
    fake->Post(EventType::Close, window.GetHandle());
    EXPECT_FALSE(PAL::PumpMessages());
}

TEST_F(PumpFixture, RequestQuitEndsTheNextPumpAfterWaitingEvents)
{
    LoggingWindow window;
    fake->Post(EventType::Exposed, window.GetHandle());
    // The paint event was queued first and is still delivered before the pump reports the quit.
    PAL::RequestQuit();
    EXPECT_FALSE(PAL::PumpMessages());
    EXPECT_EQ(calls, std::vector<std::string>({"paint"}));
    // A quit request counts for one pump only; if it stayed set, this would return false again.
    EXPECT_TRUE(PAL::PumpMessages());
}
} // namespace
