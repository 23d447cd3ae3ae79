/*
 * Checks how display modes are indexed and matched, and how the adapter uses the match to switch
 * to full screen and back. DisplayModes sorts the reported modes by colour depth, then resolution,
 * then refresh rate, and picks the nearest one for a request. In the adapter tests a FakeDisplay
 * takes the place of the real screen: it is set up before the holder that brings the adapter to
 * life, supplies the modes and records each switch and restore.
 */
#include <gtest/gtest.h>

#include "render/renderer/Renderer_AdapterInformation.h"
#include "render/renderer/Renderer_DisplayModes.h"
#include "tests/render/renderer/FakeDisplay.h"

using Renderer::DisplayMode;
using Renderer::DisplayModes;

TEST(DisplayModesTest, IndexIsAscendingAtEveryLevel)
{
    // 1024 x 768 at 32 bits and 60 Hz is listed twice. The plain list keeps both, while the index
    // below shows the rate once.
    DisplayModes modes({{1024, 768, 32, 75},
                        {800, 600, 16, 60},
                        {1024, 768, 32, 60},
                        {640, 480, 32, 60},
                        {1024, 600, 32, 60},
                        {1024, 768, 32, 60}});
    EXPECT_EQ(modes.GetModes().size(), 6u) << "the list keeps every mode as reported";
    EXPECT_EQ(modes.GetColorDepths(), (std::vector<int32_t>{16, 32}));
    using R = std::vector<std::pair<int32_t, int32_t>>;
    // Ordered by width first and then height, so 1024 x 600 comes before 1024 x 768.
    EXPECT_EQ(modes.GetResolutions(32), (R{{640, 480}, {1024, 600}, {1024, 768}}));
    EXPECT_EQ(modes.GetRefreshRates(32, 1024, 768), (std::vector<int32_t>{60, 75}));

    // Asking for what is not listed adds an empty entry.
    EXPECT_TRUE(modes.GetResolutions(8).empty());
    EXPECT_TRUE(modes.GetRefreshRates(16, 1, 1).empty());
    // No mode has 8 bits, yet the depth is listed now: a mere query changes what later queries
    // return.
    EXPECT_EQ(modes.GetColorDepths(), (std::vector<int32_t>{8, 16, 32}));
}

TEST(DisplayModesTest, FindBestMode)
{
    // Depth is settled first, then the resolution within that depth, then the rate. Each step
    // takes the smallest value not below the request, or the largest there is. Asking for 1024 x
    // 768 at 32 bits when only 640 x 480 has 32 bits therefore gives 640 x 480, even though 1024 x
    // 768 exists at 16 bits.
    const struct
    {
        const char* what;
        std::vector<DisplayMode> listed;
        DisplayMode request;
        DisplayMode expected;
    } cases[] = {
        {"next higher rate",
         {{1024, 768, 32, 60}, {1024, 768, 32, 75}},
         {1024, 768, 32, 85},
         {1024, 768, 32, 75}},
        {"smallest rate above",
         {{1024, 768, 32, 100}, {1024, 768, 32, 60}, {1024, 768, 32, 75}},
         {1024, 768, 32, 85},
         {1024, 768, 32, 100}},
        {"first resolution not below in (width, height) order",
         {{800, 480, 32, 60}, {1024, 600, 32, 60}},
         {800, 600, 32, 60},
         {1024, 600, 32, 60}},
        {"same width, taller",
         {{800, 480, 32, 60}, {800, 720, 32, 60}},
         {800, 600, 32, 60},
         {800, 720, 32, 60}},
        {"every resolution below: the largest",
         {{640, 480, 32, 60}, {800, 600, 32, 60}},
         {1920, 1080, 32, 60},
         {800, 600, 32, 60}},
        {"16 bits on a 32-bit display", {{1024, 768, 32, 60}}, {1024, 768, 16, 60}, {1024, 768, 32, 60}},
        {"64 bits: the largest depth",
         {{1024, 768, 16, 60}, {1024, 768, 32, 60}},
         {1024, 768, 64, 60},
         {1024, 768, 32, 60}},
        {"smallest depth at least the request",
         {{1024, 768, 8, 60}, {1024, 768, 32, 60}, {1024, 768, 16, 60}},
         {1024, 768, 15, 60},
         {1024, 768, 16, 60}},
        {"resolution chosen within the chosen depth",
         {{1024, 768, 16, 60}, {640, 480, 32, 60}},
         {1024, 768, 32, 60},
         {640, 480, 32, 60}},
        {"unknown rate (0) is the only one", {{1024, 768, 24, 0}}, {1024, 768, 24, 85}, {1024, 768, 24, 0}},
        {"nothing listed: the request", {}, {1024, 768, 32, 85}, {1024, 768, 32, 85}},
    };
    for (const auto& c : cases)
    {
        // Built anew for each case, so entries added by one lookup cannot affect another.
        DisplayModes modes(c.listed);
        EXPECT_EQ(modes.FindBestMode(c.request), c.expected) << c.what;
    }
}

TEST(DisplayModesTest, DiagnosticsTableLayout)
{
    DisplayModes modes({{1024, 768, 32, 75}, {1024, 768, 32, 60}, {800, 600, 16, 60}});
    // Rows follow the sorted index, not the reported order: 16 bits comes first although it was
    // listed last. Each rate is followed by a space, the last one too, so those lines end in a
    // blank.
    EXPECT_EQ(modes.Describe(), "Color Bits    Resolution    Refresh Rates\n"
                                "==========    ==========    =============\n"
                                "16\n"
                                "              800 X  600    60 \n"
                                "32\n"
                                "             1024 X  768    60 75 \n");
}

TEST(AdapterTest, FullScreenSwitchesOnceAndBackOnlyWhenChanged)
{
    FakeDisplay display({{1024, 768, 32, 60}, {1024, 768, 32, 75}});
    Renderer::AdapterHolder holder;
    Renderer::Adapter& adapter = *holder.Get();
    EXPECT_EQ(adapter.GetRequestedDisplayMode(), (DisplayMode{100, 100, 16, 60}));

    adapter.SetFullscreen(false);
    EXPECT_EQ(display.restores, 0) << "nothing to restore";

    // 85 Hz is not listed. The request still counts as available because its best match, 75 Hz, is
    // what gets tested and set.
    adapter.SetRequestedDisplayMode({1024, 768, 32, 85});
    EXPECT_TRUE(adapter.IsDisplayModeAvailable());
    adapter.SetFullscreen(true);
    adapter.SetFullscreen(true);
    ASSERT_EQ(display.setModes.size(), 1u) << "the second request changes nothing";
    EXPECT_EQ(display.setModes[0], (DisplayMode{1024, 768, 32, 75}));
    EXPECT_TRUE(adapter.IsDisplayModeChanged());

    adapter.SetFullscreen(false);
    EXPECT_EQ(display.restores, 1);
    EXPECT_FALSE(adapter.IsDisplayModeChanged());
}

TEST(AdapterTest, DisplayThatRefusesOrListsNothingStaysUnchanged)
{
    {
        FakeDisplay display({{1024, 768, 32, 60}});
        // The mode is listed and matches exactly, but the display turns it down, so SetFullscreen
        // must leave the screen alone.
        display.acceptModes = false;
        Renderer::AdapterHolder holder;
        holder.Get()->SetRequestedDisplayMode({1024, 768, 32, 60});
        EXPECT_FALSE(holder.Get()->IsDisplayModeAvailable());
        holder.Get()->SetFullscreen(true);
        EXPECT_TRUE(display.setModes.empty());
        EXPECT_FALSE(holder.Get()->IsDisplayModeChanged());
    }
    {
        FakeDisplay display({});
        Renderer::AdapterHolder holder;
        holder.Get()->SetRequestedDisplayMode({1024, 768, 32, 60});
        EXPECT_FALSE(holder.Get()->IsDisplayModeAvailable());
        holder.Get()->SetFullscreen(true);
        // For an empty list FindBestMode answers with the request itself, so its result alone does
        // not prove that a mode exists. The adapter must not even try it on the display.
        EXPECT_EQ(display.tests, 0);
        EXPECT_FALSE(holder.Get()->IsDisplayModeChanged());
    }
}

TEST(AdapterTest, HoldersShareOneAdapterThatDiesWithTheLast)
{
    FakeDisplay display({{640, 480, 32, 60}});
    // There is no adapter until the first holder is made.
    EXPECT_FALSE(Renderer::Adapter::GetInstance());
    {
        Renderer::AdapterHolder first;
        {
            Renderer::AdapterHolder second;
            EXPECT_EQ(first.Get(), second.Get());
            EXPECT_EQ(Renderer::AdapterHolder::GetHolderCount(), 2);
        }
        // The inner holder is gone by now, but the adapter lives on for the outer one.
        EXPECT_EQ(Renderer::Adapter::GetInstance().Get(), first.Get());
        // Looking the adapter up through GetInstance leaves no reference behind once the temporary
        // is destroyed.
        EXPECT_EQ(first.Get()->GetReferenceCount(), 1);
    }
    EXPECT_EQ(Renderer::AdapterHolder::GetHolderCount(), 0);
    EXPECT_FALSE(Renderer::Adapter::GetInstance()) << "no stale pointer once the adapter is gone";
}
