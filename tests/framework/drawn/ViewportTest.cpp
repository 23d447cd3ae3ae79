/*
 * Checks the size limits of viewports, what they draw through their cameras, and how they come
 * back from a saved record. The drawing tests add viewports to a level, run one update and read
 * back pixels, with a different colour for each possible source so that a pixel tells which
 * viewport, picture or clear colour produced it. ViewportLimitsTest runs a table of extreme
 * rectangles through constructor, script and record, and puts each one through the same checks of
 * held values and drawn pixels.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <limits>
#include <string>
#include <unistd.h>
#include <vector>

#include "foundation/core/Core_ClassRegistry.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/drawn/Zemira_Viewport.h"
#include "tests/framework/support/DrawnObjectsTestSupport.h"
#include "tests/framework/support/ObjectStreams.h"
#include "tests/framework/support/ScriptedTestSupport.h"

using DrawnTest::DrawnLevel;

namespace
{
TEST(ViewportTest, SizesAreNeverNegativeWhicheverWayTheyAreSet)
{
    struct Case
    {
        int32_t x, y, width, height;
        int32_t keptWidth, keptHeight;
    };
    // Negative sizes become 0, each on its own: -5 by 10 is kept as 0 by 10. INT32_MIN is included
    // because it has no positive counterpart in 32 bits. Negative positions such as -7 are legal
    // and stay.
    for (const Case& c : {Case{0, 0, -5, 10, 0, 10}, Case{3, 4, 10, -1, 10, 0},
                          Case{-7, -8, 640, 480, 640, 480}, Case{0, 0, INT32_MIN, 0, 0, 0}})
    {
        Zemira::Viewport made(c.x, c.y, c.width, c.height);
        EXPECT_EQ(made.GetWidth(), c.keptWidth) << c.width;
        EXPECT_EQ(made.GetHeight(), c.keptHeight) << c.height;
        EXPECT_EQ(made.GetPosition().x, static_cast<float>(c.x));
        EXPECT_EQ(made.GetPosition().y, static_cast<float>(c.y));
        EXPECT_EQ(made.GetEngineViewport()->cameraIndex, 0);

        // Starts at 1 by 1, so an expected 0 must have been written by Set and cannot be a
        // leftover.
        Zemira::Viewport set(1, 1, 1, 1);
        set.Set(c.x, c.y, c.width, c.height);
        EXPECT_EQ(set.GetWidth(), c.keptWidth);
        EXPECT_EQ(set.GetHeight(), c.keptHeight);
        EXPECT_EQ(set.GetEngineViewport()->x, c.x);
        // The single setters get the raw values again; a negative one let through would replace
        // the 0 that Set left.
        set.SetWidth(c.width);
        set.SetHeight(c.height);
        EXPECT_EQ(set.GetWidth(), c.keptWidth);
        EXPECT_EQ(set.GetHeight(), c.keptHeight);
    }
    Core::Pointer<Core::Object> registered = Core::ClassRegistry::Create("Zemira::Viewport");
    auto* viewport = dynamic_cast<Zemira::Viewport*>(registered.Get());
    ASSERT_NE(viewport, nullptr);
    // The size of a viewport made by class name alone, without a rectangle.
    EXPECT_EQ(viewport->GetWidth(), 800);
    EXPECT_EQ(viewport->GetHeight(), 600);
    EXPECT_EQ(viewport->GetCamera(), nullptr);
}

// Three viewports side by side over a window cleared green: the left one
// looks through a camera above a red square at x -1000, the right one
// through another above a blue square at x 1000, the middle one has no
// camera and draws nothing, not even its clear colour.
TEST(ViewportTest, AViewportDrawsThroughItsOwnCameraAndNothingWithoutOne)
{
    DrawnLevel scene(
        [](DrawnLevel& s)
        {
            s.level->SetClearBackBuffer(true);
            s.level->SetClearColor(Math::Vector4D(0, 1, 0, 1));
            // The window is 160 wide: this viewport takes x 0 to 60, the one without camera 60 to
            // 100 and the right one 100 to 160, with no overlap.
            s.viewport->Set(0, 0, 60, 120);
            s.camera->SetPosition(-1000, 0);
            auto* right = new Zemira::Camera(45.0f);
            right->SetPosition(1000, 0);
            right->SetZOrder(DrawnTest::PixelExactDistance(120));
            s.layer->AddGameObject(right);
            auto* blind = new Zemira::Viewport(60, 0, 40, 120);
            // A colour used nowhere else, so it would show up in the middle strip if the viewport
            // cleared its area in spite of having no camera.
            blind->SetClearColor(Math::Vector4D(1, 0, 1, 1));
            s.level->AddViewport(blind);
            auto* seeing = new Zemira::Viewport(100, 0, 60, 120);
            seeing->SetCamera(right);
            seeing->SetClearColor(Math::Vector4D(1, 1, 0, 1));
            s.level->AddViewport(seeing);
            for (const auto& [x, color] :
                 {std::pair{-1000.0f, DrawnTest::kRed}, std::pair{1000.0f, DrawnTest::kBlue}})
            {
                // Two file names, because both sheets go into the same folder and the second would
                // otherwise overwrite the first.
                const std::string sheet =
                    DrawnTest::WriteSheet(s.folder, x < 0 ? "RED.png" : "BLUE.png", 20, 20, 1, 1, {color});
                Core::Pointer<Zemira::SpriteAnimation> solid =
                    new Zemira::SpriteAnimation(sheet.c_str(), 1, 1, {1.0f});
                auto* square = new Zemira::Sprite({solid});
                square->SetPosition(x, 0);
                s.layer->AddGameObject(square);
            }
        });
    scene.Update(1.0f / 60.0f);
    const std::vector<uint8_t> pixels = scene.ReadPixels();
    auto at = [&](int x, int y) { return ::Test::PixelAt(pixels, scene.width, x, y); };
    // Each square is 20 wide and centred in its viewport. At one unit per pixel the left one
    // covers about x 20 to 40, so x 30 hits it and x 5 sees the clear colour. The right one covers
    // about 120 to 140, so 130 hits it and 155 does not.
    EXPECT_EQ(at(30, 60), (::Test::RGB{255, 0, 0})) << "the left viewport's centre";
    EXPECT_EQ(at(5, 60), (::Test::RGB{0, 0, 0})) << "its clear colour";
    EXPECT_EQ(at(80, 60), (::Test::RGB{0, 255, 0})) << "untouched by the viewport without camera";
    EXPECT_EQ(at(130, 60), (::Test::RGB{0, 0, 255})) << "the right viewport's centre";
    EXPECT_EQ(at(155, 60), (::Test::RGB{255, 255, 0}));
}
// A viewport keeps only its background's file name and the running level's
// name; loaded, it takes the picture of that name from the level's own
// folder of backgrounds, wherever the saved one lay.
TEST(ViewportTest, ALoadedBackgroundComesFromItsLevelsFolder)
{
    DrawnLevel scene;
    const std::string file = "NIGHT" + std::to_string(::getpid()) + ".png";
    const std::string levelName = scene.level->GetName().c_str();
    // Stops on an empty name, because the path below would then be the backgrounds folder shared
    // by all levels, and the test ends by deleting that path with everything in it.
    ASSERT_FALSE(levelName.empty());
    std::string levelFolder =
        (Zemira::Game::GetDirectory() + "\\Resources\\Viewports Backgrounds\\" + levelName.c_str()).c_str();
    // Forward slashes for std::filesystem and the PNG writer; the path expected from the viewport
    // further down keeps its backslashes.
    std::replace(levelFolder.begin(), levelFolder.end(), '\\', '/');
    std::filesystem::create_directories(levelFolder);
    TestImages::WritePng(levelFolder + "/" + file, 4, 4, std::vector<DrawnTest::Pixel>(16, DrawnTest::kBlue));
    // Where it was when saved: another folder, another picture.
    const std::string saved = DrawnTest::WriteSheet(scene.folder, file, 4, 4, 1, 1, {DrawnTest::kRed});

    Core::Pointer<Zemira::Viewport> viewport = new Zemira::Viewport(0, 0, scene.width, scene.height);
    viewport->SetBackground(saved.c_str());
    // True beforehand, so success has to be reported by the reader and is not assumed.
    bool failed = true;
    Core::Pointer<Zemira::Viewport> loaded = FrameworkTest::ReadObjectBytes<Zemira::Viewport>(
        FrameworkTest::WriteObjectBytes(viewport.Get()), &failed);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(failed);
    EXPECT_EQ(loaded->GetBackground(), Zemira::Game::GetDirectory() + "\\Resources\\Viewports Backgrounds\\" +
                                           levelName.c_str() + "\\" + file.c_str());

    // Drawn over the level's own viewport, it shows the level folder's picture.
    loaded->SetCamera(scene.camera);
    // Added after the level's own viewport and covering the whole window, so the pixel read at the
    // centre is this viewport's.
    scene.level->AddViewport(loaded.Get());
    scene.Update(1.0f / 60.0f);
    const std::vector<uint8_t> pixels = scene.ReadPixels();
    EXPECT_EQ(::Test::PixelAt(pixels, scene.width, scene.width / 2, scene.height / 2),
              (::Test::RGB{0, 0, 255}));
    std::filesystem::remove_all(levelFolder);
}

// Rectangles out at the 32-bit limits, as a constructor, the script words
// and a saved record give them, drawn with a background and without: the
// far edges are computed without overflow, and a viewport that starts in
// the window and runs to the limits covers the window from its corner on.
// The script words take any number: truncated, NaN and infinities as 0,
// numbers past the int range reduced modulo 2^32; setting one coordinate
// keeps the other exactly, and the words read back what is held.
class ViewportLimitsTest : public FrameworkTest::ScriptedTest
{
protected:
    using Make = std::function<Core::Pointer<Zemira::Viewport>(ViewportLimitsTest&)>;

    // Returns a factory instead of a viewport, so that the table can be written down first and
    // each run gets a fresh object. The arguments are captured by value because the factory is
    // called after this function has returned.
    static Make Constructed(int32_t x, int32_t y, int32_t width, int32_t height)
    {
        return [=](ViewportLimitsTest&)
        { return Core::Pointer<Zemira::Viewport>(new Zemira::Viewport(x, y, width, height)); };
    }
    static Make Scripted(const std::string& code)
    {
        return [=](ViewportLimitsTest& test)
        {
            // Begins at (0, 0) with 160 by 120, which is why script cases that set only the
            // position expect 160 and 120 back.
            Core::Pointer<Zemira::Viewport> viewport = new Zemira::Viewport(0, 0, 160, 120);
            // The global has to exist before the code runs, since the code addresses the viewport
            // by that name.
            test.SetViewportGlobal(*viewport);
            test.Run(code);
            return viewport;
        };
    }
    static Make Loaded(int32_t x, int32_t y, int32_t width, int32_t height)
    {
        return [=](ViewportLimitsTest&)
        {
            // Goes through the whole record, so the extreme values must survive both writing and
            // reading.
            Core::Pointer<Zemira::Viewport> saved = new Zemira::Viewport(x, y, width, height);
            return FrameworkTest::ReadObjectBytes<Zemira::Viewport>(
                FrameworkTest::WriteObjectBytes(saved.Get()));
        };
    }
    void SetViewportGlobal(Zemira::Viewport& viewport)
    {
        // Leaves the viewport on top of the Lua stack, where the next call takes it to name it;
        // nothing may be pushed in between.
        viewport.PushToLua(state);
        SetGlobalFromTop("Viewport");
    }
};

TEST_F(ViewportLimitsTest, FarEdgesPastTheLimitsDrawWithoutOverflow)
{
    const int32_t max = std::numeric_limits<int32_t>::max();
    const int32_t min = std::numeric_limits<int32_t>::min();
    struct Case
    {
        const char* name;
        Make make;
        // The rectangle the viewport must hold after truncation and wrapping, not the numbers it
        // was given.
        int32_t x, y, width, height;
        bool coversFromTheCorner; // from window pixel (10, 10) up and right
    };
    // Worked values: 2^32 + 2147483647 loses 2^32 and leaves the maximum; -2^32 - 5.5 is cut to
    // -2^32 - 5 and wraps to -5; 2^31 + 2^32 - 1 wraps to 2^31 - 1, again the maximum. 16777217
    // and 16777219 lie above 2^24 and are odd, so a float cannot hold them: passing the kept
    // coordinate through one would change it. The NaN case first moves the viewport to (50, 50),
    // so the zeros must come from the conversion.
    const Case cases[] = {
        {"constructed past the limit", Constructed(max - 10, 0, 800, 600), max - 10, 0, 800, 600, false},
        {"constructed to the limits", Constructed(10, 10, max, max), 10, 10, max, max, true},
        {"positions at the limits", Scripted("Viewport:SetPosition(2147483647, -2147483648)"), max, min, 160,
         120, false},
        {"numbers past the int range",
         Scripted("Viewport:SetPositionX(2^32 + 2147483647) Viewport:SetPositionY(-2^32 - 5.5)"), max, -5,
         160, 120, false},
        {"one coordinate keeps the other",
         Scripted("Viewport:SetPosition(16777217, 2147483647) Viewport:SetPositionX(16777219) "
                  "Viewport:SetPositionY(2147483646)"),
         16777219, max - 1, 160, 120, false},
        {"NaN and infinities", Scripted("Viewport:Set(50, 50, 4, 4) Viewport:SetPosition(0/0, 1/0)"), 0, 0, 4,
         4, false},
        {"a point table", Scripted("Viewport:SetPosition({ X = 2147483520.7, Y = -2147483648 })"), 2147483520,
         min, 160, 120, false},
        {"whole rectangle to the limits", Scripted("Viewport:Set(10, 10.5, 2147483647, 2^31 + 2^32 - 1)"), 10,
         10, max, max, true},
        {"record past the limits", Loaded(max, max - 5, 800, 600), max, max - 5, 800, 600, false},
        {"record to the limits", Loaded(10, 10, max, max), 10, 10, max, max, true},
    };
    DrawnTest::DrawnLevel scene;
    const std::string blue =
        DrawnTest::WriteSheet(scene.folder, "LIMITS.png", 4, 4, 1, 1, {DrawnTest::kBlue});
    for (const Case& c : cases)
        for (const bool background : {false, true})
        {
            SCOPED_TRACE(testing::Message() << c.name << (background ? ", background" : ""));
            // Made anew for each background setting, so a background set in one pass cannot carry
            // over into the next.
            Core::Pointer<Zemira::Viewport> viewport = c.make(*this);
            ASSERT_NE(viewport, nullptr);
            // Needed for constructed and loaded viewports, which no script has named yet; for
            // scripted ones it sets the same global again.
            SetViewportGlobal(*viewport);
            // Compared as text, digit by digit, so a value rounded on its way through the script
            // is noticed.
            EXPECT_EQ(Values("return Viewport:Get()"),
                      (std::vector<std::string>{std::to_string(c.x), std::to_string(c.y),
                                                std::to_string(c.width), std::to_string(c.height)}));
            EXPECT_EQ(Values("return Viewport:GetPositionX(), Viewport:GetPositionY()"),
                      (std::vector<std::string>{std::to_string(c.x), std::to_string(c.y)}));

            // Without a camera the viewport would draw nothing, and the cases that cover the
            // window could not be told from those outside it.
            viewport->SetCamera(scene.camera);
            viewport->SetClearColor(Math::Vector4D(1, 0, 0, 1));
            if (background)
                viewport->SetBackground(blue.c_str());
            scene.level->AddViewport(viewport.Get());
            scene.Update(1.0f / 60.0f);
            const std::vector<uint8_t> pixels = scene.ReadPixels();
            // Black is what the level's own viewport leaves where the tested one does not reach.
            // Otherwise blue means the background was drawn and red that only the clear colour
            // was.
            const ::Test::RGB shown = !c.coversFromTheCorner ? ::Test::RGB{0, 0, 0}
                                      : background           ? ::Test::RGB{0, 0, 255}
                                                             : ::Test::RGB{255, 0, 0};
            // Pixel (40, 30) lies inside a viewport that starts at (10, 10), and (5, 5) lies
            // outside it. The 4 by 4 viewport at the origin reaches neither, so it counts as not
            // covering.
            EXPECT_EQ(::Test::PixelAt(pixels, scene.width, 40, 30), shown);
            EXPECT_EQ(::Test::PixelAt(pixels, scene.width, 5, 5), (::Test::RGB{0, 0, 0}))
                << "the level's own viewport";
            // One scene serves every pass, so a viewport left in the level would still be drawn in
            // the next pass and spoil its pixels.
            EXPECT_TRUE(scene.level->RemoveViewport(viewport.Get()));
        }
}
} // namespace
