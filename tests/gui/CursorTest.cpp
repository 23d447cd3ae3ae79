/*
 * Checks where a cursor image lands on a 640 x 480 screen and when it is queued at all. The
 * fixture installs one graphics object as the GUI's global and loads a generated white image; the
 * tests then draw it directly or through the manager. Results are read from the cursor's own item
 * and from the number of screen objects in the queue.
 */
#include <gtest/gtest.h>

#include <limits>

#include "gui/Gui_Cursor.h"
#include "gui/Gui_CursorManager.h"
#include "gui/Gui_Graphics.h"
#include "render/scene/Internal_RenderQueue.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/render/renderer/ImageFixtures.h"
#include "tests/support/RecordingRenderer.h"

namespace
{
using Math::Point2D;

class CursorTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        queue.SetRenderer(renderer.Get());
        GUI::SetGraphics(&graphics);
        const std::string path = folder.Path("Small.png");
        ASSERT_TRUE(
            TestImages::WritePng(path, 16, 16, std::vector<TestImages::Pixel>(256, {255, 255, 255, 255})));
        small = new (__FILE__, __LINE__) GUI::Cursor(path.c_str());
        small->SetHotSpot(Point2D(0, 32));
    }
    // The global points at a fixture member, so it is cleared before the members are destroyed.
    void TearDown() override { GUI::SetGraphics(nullptr); }

    TestImages::TempFolder folder;
    Core::Pointer<::Test::RecordingRenderer> renderer =
        new (__FILE__, __LINE__)::Test::RecordingRenderer(640, 480);
    Engine::RenderQueue queue;
    GUI::Graphics graphics;
    Core::Pointer<GUI::Cursor> small;
};

TEST_F(CursorTest, TheImageIsDrawnThirtyTwoPixelsSquareWithItsHotSpotOnTheMouse)
{
    // A 16 x 16 image is stretched; with the hot spot (0, 32) the image's
    // top-left corner is on the mouse.
    small->Draw(Point2D(100, 200), 0.0f);
    const auto& item = small->GetItem();
    // The lower corner is the mouse minus the hot spot: x 100 - 0 = 100, y 200 - 32 = 168. Adding
    // 32 to each gives the opposite corner, (132, 200).
    EXPECT_EQ(item->vertices[0].x, 100.0f);
    EXPECT_EQ(item->vertices[0].y, 168.0f);
    EXPECT_EQ(item->vertices[2].x, 132.0f);
    EXPECT_EQ(item->vertices[2].y, 200.0f);
    EXPECT_EQ(item->depth, std::numeric_limits<float>::max()) << "over every other screen item";
    EXPECT_EQ(queue.GetScreenObjectCount(), 1u);

    small->SetHotSpot(Point2D(16, 16));
    small->Draw(Point2D(100, 200), 0.0f);
    EXPECT_EQ(item->vertices[0].x, 84.0f);
    EXPECT_EQ(item->vertices[0].y, 184.0f);
}

TEST_F(CursorTest, ACursorAtTheScreensEdgeIsCutThere)
{
    small->Draw(Point2D(630, 100), 0.0f);
    const auto& item = small->GetItem();
    // Unclipped, the right edge would be 630 + 32 = 662. Cutting at 640 leaves 10 of 32 pixels,
    // and the texture coordinate shrinks by the same share so the image is not squeezed.
    EXPECT_EQ(item->vertices[1].x, 640.0f);
    EXPECT_FLOAT_EQ(item->textureCoordinates[1].x, 10.0f / 32.0f);
    // Wholly off the screen: nothing is queued.
    queue.ClearScreenObjects();
    small->Draw(Point2D(700, 100), 0.0f);
    EXPECT_FALSE(item->enabled);
    EXPECT_EQ(queue.GetScreenObjectCount(), 0u);
}

TEST_F(CursorTest, TheManagerDrawsOnlyACurrentCursor)
{
    // Without a mouse the position is (0, 0): the hot spot keeps the image on the screen.
    small->SetHotSpot(Point2D(0, 0));
    Core::Pointer<GUI::CursorManager> manager = new (__FILE__, __LINE__) GUI::CursorManager();
    EXPECT_EQ(GUI::CursorManager::GetInstance(), manager.Get());
    manager->Update(0.016f);
    EXPECT_EQ(queue.GetScreenObjectCount(), 0u);
    manager->SetCursor(small);
    manager->Update(0.016f);
    EXPECT_EQ(queue.GetScreenObjectCount(), 1u);
    // Update does not empty the queue, so a count that stays at 1 means this update added nothing.
    manager->SetCursor(nullptr);
    manager->Update(0.016f);
    EXPECT_EQ(queue.GetScreenObjectCount(), 1u);

    // A cursor without an image (as the class registry makes it) draws nothing.
    Core::Pointer<GUI::Cursor> empty = new (__FILE__, __LINE__) GUI::Cursor("");
    EXPECT_FALSE(empty->GetTexture());
    manager->SetCursor(empty);
    manager->Update(0.016f);
    EXPECT_EQ(queue.GetScreenObjectCount(), 1u);

    // This drops the only reference to the manager, whose end must also clear the instance
    // pointer.
    manager = nullptr;
    EXPECT_EQ(GUI::CursorManager::GetInstance(), nullptr);
}
} // namespace
