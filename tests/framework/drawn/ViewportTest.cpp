#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "foundation/core/Core_ClassRegistry.h"
#include "framework/drawn/Zemira_Sprite.h"
#include "framework/drawn/Zemira_Viewport.h"
#include "tests/framework/support/DrawnObjectsTestSupport.h"
#include "tests/framework/support/ObjectStreams.h"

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
    for (const Case& c : {Case{0, 0, -5, 10, 0, 10}, Case{3, 4, 10, -1, 10, 0},
                          Case{-7, -8, 640, 480, 640, 480}, Case{0, 0, INT32_MIN, 0, 0, 0}})
    {
        Zemira::Viewport made(c.x, c.y, c.width, c.height);
        EXPECT_EQ(made.GetWidth(), c.keptWidth) << c.width;
        EXPECT_EQ(made.GetHeight(), c.keptHeight) << c.height;
        EXPECT_EQ(made.GetPosition().x, static_cast<float>(c.x));
        EXPECT_EQ(made.GetPosition().y, static_cast<float>(c.y));
        EXPECT_EQ(made.GetEngineViewport()->cameraIndex, 0);

        Zemira::Viewport set(1, 1, 1, 1);
        set.Set(c.x, c.y, c.width, c.height);
        EXPECT_EQ(set.GetWidth(), c.keptWidth);
        EXPECT_EQ(set.GetHeight(), c.keptHeight);
        EXPECT_EQ(set.GetEngineViewport()->x, c.x);
        set.SetWidth(c.width);
        set.SetHeight(c.height);
        EXPECT_EQ(set.GetWidth(), c.keptWidth);
        EXPECT_EQ(set.GetHeight(), c.keptHeight);
    }
    Core::Pointer<Core::Object> registered = Core::ClassRegistry::Create("Zemira::Viewport");
    auto* viewport = dynamic_cast<Zemira::Viewport*>(registered.Get());
    ASSERT_NE(viewport, nullptr);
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
            s.viewport->Set(0, 0, 60, 120);
            s.camera->SetPosition(-1000, 0);
            auto* right = new Zemira::Camera(45.0f);
            right->SetPosition(1000, 0);
            right->SetZOrder(DrawnTest::PixelExactDistance(120));
            s.layer->AddGameObject(right);
            auto* blind = new Zemira::Viewport(60, 0, 40, 120);
            blind->SetClearColor(Math::Vector4D(1, 0, 1, 1));
            s.level->AddViewport(blind);
            auto* seeing = new Zemira::Viewport(100, 0, 60, 120);
            seeing->SetCamera(right);
            seeing->SetClearColor(Math::Vector4D(1, 1, 0, 1));
            s.level->AddViewport(seeing);
            for (const auto& [x, color] :
                 {std::pair{-1000.0f, DrawnTest::kRed}, std::pair{1000.0f, DrawnTest::kBlue}})
            {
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
    ASSERT_FALSE(levelName.empty());
    std::string levelFolder =
        (Zemira::Game::GetDirectory() + "\\Resources\\Viewports Backgrounds\\" + levelName.c_str()).c_str();
    std::replace(levelFolder.begin(), levelFolder.end(), '\\', '/');
    std::filesystem::create_directories(levelFolder);
    TestImages::WritePng(levelFolder + "/" + file, 4, 4, std::vector<DrawnTest::Pixel>(16, DrawnTest::kBlue));
    // Where it was when saved: another folder, another picture.
    const std::string saved = DrawnTest::WriteSheet(scene.folder, file, 4, 4, 1, 1, {DrawnTest::kRed});

    Core::Pointer<Zemira::Viewport> viewport = new Zemira::Viewport(0, 0, scene.width, scene.height);
    viewport->SetBackground(saved.c_str());
    bool failed = true;
    Core::Pointer<Zemira::Viewport> loaded = FrameworkTest::ReadObjectBytes<Zemira::Viewport>(
        FrameworkTest::WriteObjectBytes(viewport.Get()), &failed);
    ASSERT_NE(loaded, nullptr);
    EXPECT_FALSE(failed);
    EXPECT_EQ(loaded->GetBackground(), Zemira::Game::GetDirectory() + "\\Resources\\Viewports Backgrounds\\" +
                                           levelName.c_str() + "\\" + file.c_str());

    // Drawn over the level's own viewport, it shows the level folder's picture.
    loaded->SetCamera(scene.camera);
    scene.level->AddViewport(loaded.Get());
    scene.Update(1.0f / 60.0f);
    const std::vector<uint8_t> pixels = scene.ReadPixels();
    EXPECT_EQ(::Test::PixelAt(pixels, scene.width, scene.width / 2, scene.height / 2),
              (::Test::RGB{0, 0, 255}));
    std::filesystem::remove_all(levelFolder);
}
} // namespace
