/*
 * Covers skins from their state file to the nine textured parts an image queues for drawing.
 * ReadSkinStates turns a count and eight floats per state into regions and cuts; GuiImage lays
 * these out as three rows of three parts, fills one item per part and queues the visible ones. The
 * fixture provides the renderer, queue and graphics context that drawing needs, and its tests read
 * results from the image's parts and items and from the queue's object count. Since that count
 * accumulates between draws, it is cleared each time it is read.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "foundation/core/Core_DiskFile.h"
#include "foundation/core/Core_MemoryFile.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_GuiImage.h"
#include "gui/Gui_SkinFile.h"
#include "render/scene/Internal_RenderQueue.h"
#include "tests/gui/GuiTestSupport.h"
#include "tests/render/renderer/ImageFixtures.h"
#include "tests/support/RecordingRenderer.h"

namespace
{
using GUI::GuiImage;
using GUI::NRectangle;
using GUI::SkinState;
using Math::Point2D;

bool SameStates(const std::vector<SkinState>& a, const std::vector<SkinState>& b)
{
    // The sizes have to match before the loop, which indexes b with a's range.
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (a[i].x != b[i].x || a[i].y != b[i].y || a[i].width != b[i].width || a[i].height != b[i].height ||
            a[i].leftCut != b[i].leftCut || a[i].rightCut != b[i].rightCut ||
            a[i].bottomCut != b[i].bottomCut || a[i].topCut != b[i].topCut)
            return false;
    return true;
}

TEST(SkinFileTest, StatesAreReadFieldByFieldAfterTheirCount)
{
    // Hand-built: count 2, then x, y, width, height, left, right, bottom, top cuts.
    const float values[] = {0, 1, 2, 3, 4, 5, 6, 7, 10, 11, 12, 13, 14, 15, 16, 17};
    Core::MemoryFile bytes;
    bytes.WriteUInt32(2);
    for (float v : values)
        bytes.WriteFloat(v);
    bytes.WriteUInt32(0xDEADBEEF); // trailing bytes are not the skin's
    Core::MemoryFile in(bytes.GetData(), bytes.GetSize());
    std::vector<SkinState> states;
    ASSERT_TRUE(GUI::ReadSkinStates(in, states));
    const std::vector<SkinState> expected = {{0, 1, 2, 3, 4, 5, 6, 7}, {10, 11, 12, 13, 14, 15, 16, 17}};
    EXPECT_TRUE(SameStates(states, expected));
}

TEST(SkinFileTest, DamagedFilesGiveNoStatesAndAFailure)
{
    // The count takes 4 bytes and each state 8 * 4 = 32, so the two states make 68 bytes and the
    // loop below tries lengths 0 to 67.
    const std::vector<uint8_t> whole =
        GuiTest::SkinFileBytes({{0, 0, 16, 16, 4, 12, 4, 12}, {16, 0, 16, 16, 4, 12, 4, 12}});
    // Every cut-short file fails, from an empty one to one byte short.
    for (size_t length = 0; length < whole.size(); ++length)
    {
        Core::MemoryFile in(whole.data(), static_cast<uint32_t>(length));
        // Starting with one state in the vector shows that a failed read empties it rather than
        // leaving old content behind.
        std::vector<SkinState> states = {{}};
        EXPECT_FALSE(GUI::ReadSkinStates(in, states)) << length;
        EXPECT_TRUE(states.empty()) << length;
    }
    // A count far beyond the file is refused before anything is made.
    for (uint32_t count : {3u, 0x08000000u, 0xFFFFFFFFu})
    {
        std::vector<uint8_t> lying = whole;
        std::memcpy(lying.data(), &count, 4);
        Core::MemoryFile in(lying.data(), static_cast<uint32_t>(lying.size()));
        std::vector<SkinState> states;
        EXPECT_FALSE(GUI::ReadSkinStates(in, states)) << count;
        EXPECT_TRUE(states.empty());
    }
    // A file that could not be opened has to end in the same false result as a damaged one.
    Core::DiskFile missing("/nonexistent/skin.gui", Core::DiskFile::kRead);
    std::vector<SkinState> states;
    EXPECT_FALSE(GUI::ReadSkinStates(missing, states));
}

// Skin images drawn through a drawing context of their own.
class SkinImageTest : public ::testing::Test
{
protected:
    // Drawing goes through the context set by SetGraphics, so it is installed before a test body
    // creates an image.
    void SetUp() override
    {
        queue.SetRenderer(renderer.Get());
        GUI::SetGraphics(&graphics);
    }
    // The context is a member of the fixture and dies with it; clearing the pointer first keeps it
    // from dangling into the next test.
    void TearDown() override { GUI::SetGraphics(nullptr); }

    // A skin of one 100 x 50 state cut at 10 and 90 across and 10 and 40 up,
    // as the second state of a 200 x 100 texture (its region at x 100, y 50).
    Core::String WriteFrameSkin()
    {
        // The path has no extension because a skin is a pair of files sharing one base name, the
        // states being in the one ending in .gui.
        const std::string path = folder.Path("Frame");
        GuiTest::WriteSkin(path, {{0, 0, 100, 50, 10, 90, 10, 40}, {100, 50, 100, 50, 10, 90, 10, 40}}, 200,
                           100);
        return path.c_str();
    }
    // Returns what was queued since the previous call. A test that draws again without calling
    // this in between gets the sum of both draws.
    size_t Queued()
    {
        const size_t count = queue.GetScreenObjectCount();
        queue.ClearScreenObjects();
        return count;
    }

    TestImages::TempFolder folder;
    // The renderer is declared before the queue that is given it, so it is destroyed after the
    // queue.
    Core::Pointer<::Test::RecordingRenderer> renderer =
        new (__FILE__, __LINE__)::Test::RecordingRenderer(640, 480);
    Engine::RenderQueue queue;
    GUI::Graphics graphics;
    const NRectangle screen{0, 0, 640, 480};
};

TEST_F(SkinImageTest, CornersKeepTheirSizeWhileEdgesAndCentreStretch)
{
    Core::Pointer<GuiImage> image = new (__FILE__, __LINE__) GuiImage(WriteFrameSkin(), Point2D(200, 30));
    ASSERT_EQ(image->GetStateCount(), 2u);
    // Position and state are both set after construction, and the parts are read before the first
    // Draw, so the layout has to follow the setters by itself.
    image->SetPosition(Point2D(5, 7));
    image->SetState(1);
    struct Case
    {
        float left, bottom, width, height;
        float u0, v0, u1, v1; // texture span
    };
    // Rows from the top; u in hundredths of 200, v in hundredths of 100,
    // shifted by the region at (100, 50).
    const Case parts[9] = {
        {5, 27, 10, 10, 0.50f, 0.90f, 0.55f, 1.00f},   {15, 27, 180, 10, 0.55f, 0.90f, 0.95f, 1.00f},
        {195, 27, 10, 10, 0.95f, 0.90f, 1.00f, 1.00f}, {5, 17, 10, 10, 0.50f, 0.60f, 0.55f, 0.90f},
        {15, 17, 180, 10, 0.55f, 0.60f, 0.95f, 0.90f}, {195, 17, 10, 10, 0.95f, 0.60f, 1.00f, 0.90f},
        {5, 7, 10, 10, 0.50f, 0.50f, 0.55f, 0.60f},    {15, 7, 180, 10, 0.55f, 0.50f, 0.95f, 0.60f},
        {195, 7, 10, 10, 0.95f, 0.50f, 1.00f, 0.60f},
    };
    for (int k = 0; k < 9; ++k)
    {
        const GUI::TRectangle& part = image->GetPart(k);
        const Case& c = parts[k];
        EXPECT_EQ(part, NRectangle(c.left, c.bottom, c.width, c.height)) << "part " << k;
        EXPECT_FLOAT_EQ(part.GetCorner(0).x, c.u0) << "part " << k;
        EXPECT_FLOAT_EQ(part.GetCorner(0).y, c.v0) << "part " << k;
        EXPECT_FLOAT_EQ(part.GetCorner(2).x, c.u1) << "part " << k;
        EXPECT_FLOAT_EQ(part.GetCorner(2).y, c.v1) << "part " << k;
    }
    image->Draw(screen);
    EXPECT_EQ(Queued(), 9u);
    // The centre's right edge is 5 + 10 + 180 = 195, so the queued vertices agree with the parts.
    EXPECT_EQ(image->GetItem(4)->vertices[2].x, 195.0f);
}

TEST_F(SkinImageTest, AnImageSmallerThanItsBordersOverlapsAndDropsItsMiddle)
{
    // The borders need 20 units and the image has 15. The middle would be -5 wide and is held at
    // 0, while the right column starts at 100 + 15 - 10 = 105 and covers the last 5 units of the
    // left one.
    Core::Pointer<GuiImage> image = new (__FILE__, __LINE__) GuiImage(WriteFrameSkin(), Point2D(15, 30));
    image->SetPosition(Point2D(100, 0));
    EXPECT_EQ(image->GetPart(3).GetWidth(), 10.0f);
    EXPECT_EQ(image->GetPart(4).GetWidth(), 0.0f);
    EXPECT_EQ(image->GetPart(5).GetLeft(), 105.0f) << "X + width - right border";
    image->Draw(screen);
    // Two columns of three rows remain.
    EXPECT_EQ(Queued(), 6u) << "the middle column is not queued";
}

TEST_F(SkinImageTest, ItemsAreRefilledOnlyWhenSomethingChanged)
{
    Core::Pointer<GuiImage> image = new (__FILE__, __LINE__) GuiImage(WriteFrameSkin(), Point2D(200, 30));
    image->Draw(screen);
    ASSERT_FALSE(image->IsDirty());
    EXPECT_EQ(Queued(), 9u);
    // A mark in an item shows whether it was filled again.
    auto marked = [&] { return image->GetItem(0)->vertices[0].z == 99.0f; };
    // Filling an item writes its vertices anew, so this value survives exactly as long as no
    // refill happens.
    image->GetItem(0)->vertices[0].z = 99.0f;
    image->Draw(screen);
    EXPECT_TRUE(marked()) << "same clip, nothing changed: only queued again";
    EXPECT_EQ(Queued(), 9u);

    struct Change
    {
        const char* what;
        std::function<void()> apply;
        bool refills;
    };
    // The order of the entries matters, since they all act on the same image. Hidden has to be
    // followed by shown, because a hidden image queues nothing and the later entries expect their
    // refill to happen in Draw. State 2 is ignored because the skin has states 0 and 1.
    const Change changes[] = {
        {"same state", [&] { image->SetState(0); }, false},
        {"state past the last", [&] { image->SetState(2); }, false},
        {"same width", [&] { image->SetWidth(200); }, false},
        {"hidden", [&] { image->SetVisible(false); }, false},
        {"shown", [&] { image->SetVisible(true); }, false},
        {"other state", [&] { image->SetState(1); }, true},
        {"width", [&] { image->SetWidth(150); }, true},
        {"height", [&] { image->SetHeight(40); }, true},
        {"position", [&] { image->SetPosition(Point2D(1, 1)); }, true},
        {"colour",
         [&] {
             image->SetColor({1, 0, 0, 1});
         },
         true},
        {"opacity", [&] { image->SetOpacity(0.5f); }, true},
        {"depth", [&] { image->SetDepth(3); }, true},
    };
    for (const Change& change : changes)
    {
        // An earlier entry may have refilled the item, so the mark is set again for each change.
        image->GetItem(0)->vertices[0].z = 99.0f;
        change.apply();
        // The flag has to be read before Draw, which refills the items and clears it.
        EXPECT_EQ(image->IsDirty(), change.refills) << change.what;
        image->Draw(screen);
        EXPECT_EQ(marked(), !change.refills) << change.what;
        Queued();
    }
    image->GetItem(0)->vertices[0].z = 99.0f;
    // The image ends at x = 151, well inside both clips, so no vertex position depends on the
    // change. The refill comes from comparing the clip with the previous one.
    image->Draw(NRectangle(0, 0, 600, 480));
    EXPECT_FALSE(marked()) << "another clip refills";
    Queued();

    image->SetVisible(false);
    image->Draw(screen);
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(SkinImageTest, ItemsCarryTheImagesColourOpacityAndDepthAndTheClip)
{
    Core::Pointer<GuiImage> image = new (__FILE__, __LINE__) GuiImage(WriteFrameSkin(), Point2D(200, 30));
    image->SetColor({0.5f, 0.25f, 1, 1});
    image->SetOpacity(0.75f);
    image->SetDepth(4);
    // The centre spans x 10 to 190 and is cut at 100. The right column begins at 190, so its three
    // items are disabled and 6 of the 9 are queued.
    image->Draw(NRectangle(0, 0, 100, 480));
    const auto& centre = image->GetItem(4);
    EXPECT_EQ(centre->color.y, 0.25f);
    // The colour's own alpha is 1, so the item's alpha equals the opacity here.
    EXPECT_EQ(centre->color.w, 0.75f);
    EXPECT_EQ(centre->depth, 4.0f);
    EXPECT_EQ(centre->vertices[1].x, 100.0f) << "cut by the clip";
    EXPECT_EQ(centre->effect, graphics.GetNearestEffect()) << "skins are drawn without linear filtering";
    EXPECT_FALSE(image->GetItem(2)->enabled) << "the right column lies beyond the clip";
    EXPECT_EQ(Queued(), 6u);
}

TEST_F(SkinImageTest, ASkinWithoutStatesOrImageDrawsNothing)
{
    const std::string path = folder.Path("Broken");
    GuiTest::WriteSkin(path, {{0, 0, 16, 16, 4, 12, 4, 12}}, 16, 16);
    // Image present, state file cut short.
    GuiTest::WriteFileAtomically(path + ".gui", {1, 0, 0, 0, 0, 0});
    Core::Pointer<GuiImage> noStates = new (__FILE__, __LINE__) GuiImage(path.c_str(), Point2D(50, 50));
    EXPECT_EQ(noStates->GetStateCount(), 0u);
    noStates->Draw(screen);
    // States present, image missing.
    const std::string lonely = folder.Path("Lonely");
    GuiTest::WriteFileAtomically(lonely + ".gui", GuiTest::SkinFileBytes({{0, 0, 16, 16, 4, 12, 4, 12}}));
    Core::Pointer<GuiImage> noImage = new (__FILE__, __LINE__) GuiImage(lonely.c_str(), Point2D(50, 50));
    // States and image load independently, so a missing texture leaves the state count intact.
    // Draw then has to cope with a null texture.
    EXPECT_EQ(noImage->GetStateCount(), 1u);
    EXPECT_FALSE(noImage->GetTexture());
    noImage->Draw(screen);
    // Neither file.
    Core::Pointer<GuiImage> nothing =
        new (__FILE__, __LINE__) GuiImage(folder.Path("None").c_str(), Point2D(50, 50));
    nothing->Draw(screen);
    // One check covers all three images, because nothing has cleared the queue since the first
    // Draw.
    EXPECT_EQ(Queued(), 0u);
}

TEST_F(SkinImageTest, ANewSkinKeepsTheSettingsOfTheOldImage)
{
    Core::Pointer<GuiImage> image = new (__FILE__, __LINE__) GuiImage(WriteFrameSkin(), Point2D(120, 30));
    image->SetState(1);
    // A position other than the origin is needed here, or the later check could not tell a reset
    // position from a copied one.
    image->SetPosition(Point2D(40, 40));
    image->SetColor({0.1f, 0.2f, 0.3f, 0.4f});
    image->SetOpacity(0.5f);
    image->SetDepth(6);
    image->SetVisible(false);
    const std::string other = folder.Path("Other");
    // Borders of 2 and a region at x = 8 in a 24 wide texture differ from the old skin's 10 and
    // 100 of 200, so values left over from the old layout would show.
    GuiTest::WriteSkin(other, {{0, 0, 8, 8, 2, 6, 2, 6}, {8, 0, 8, 8, 2, 6, 2, 6}, {16, 0, 8, 8, 2, 6, 2, 6}},
                       24, 8);
    Core::Pointer<GuiImage> changed = GuiImage::CreateWithSkin(*image, other.c_str());
    EXPECT_EQ(changed->GetState(), 1u);
    EXPECT_EQ(changed->GetWidth(), 120.0f);
    EXPECT_EQ(changed->GetHeight(), 30.0f);
    EXPECT_EQ(changed->GetColor().z, 0.3f);
    EXPECT_EQ(changed->GetOpacity(), 0.5f);
    EXPECT_EQ(changed->GetDepth(), 6.0f);
    EXPECT_FALSE(changed->IsVisible());
    EXPECT_EQ(changed->GetPosition(), Point2D(0, 0)) << "the owner places it";
    EXPECT_EQ(changed->GetPart(0).GetWidth(), 2.0f) << "laid out with the new skin's borders";
    EXPECT_FLOAT_EQ(changed->GetPart(0).GetCorner(0).x, 8.0f / 24.0f) << "in the kept state";

    // A state the new skin does not have falls back to the first.
    const std::string single = folder.Path("Single");
    GuiTest::WriteSkin(single, {{0, 0, 8, 8, 2, 6, 2, 6}}, 8, 8);
    // The kept state index 1 is out of range for a single state, so it must be checked against the
    // new skin's count before it is used.
    EXPECT_EQ(GuiImage::CreateWithSkin(*image, single.c_str())->GetState(), 0u);
}
} // namespace
