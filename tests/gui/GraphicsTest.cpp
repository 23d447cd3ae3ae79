/*
 * Draws through GUI::Graphics with a 640 by 480 recording renderer and checks the data left in the
 * render items rather than pixels. A draw call fills or hides an item, a submit call passes it to
 * the render queue, and the queue's count of screen objects shows whether it was taken. The
 * fixture's items are reused from one draw to the next, so many checks are about what a later draw
 * replaces or keeps. The last two tests use no fixture: they check the text item and the image
 * effect on their own.
 */
#include <gtest/gtest.h>

#include <limits>
#include <memory>

#include "gui/Engine_StringRenderContext.h"
#include "gui/Gui_Graphics.h"
#include "gui/Gui_ImageEffect.h"
#include "gui/Gui_ImageRenderContext.h"
#include "render/renderer/Renderer_States.h"
#include "render/scene/Internal_RenderQueue.h"
#include "tests/render/scene/SceneTestSupport.h"
#include "tests/support/RecordingRenderer.h"

namespace
{
using GUI::NRectangle;
using GUI::TRectangle;

// A font made in memory: cells of 16, lines 20 apart, a space advancing 5,
// 'a' advancing 10 with an offset of 1.5 and a spacing of 2, 'b' advancing
// 8 with neither.
Core::Pointer<Engine::BitmapFont> MakeFont()
{
    // With cells of 16 and the texture size of 160 given below, a cell spans 16 / 160 = 0.1 of the
    // texture, which the clipping test relies on.
    Engine::GlyphTable table;
    table.header[Engine::GlyphTable::kCellSize] = 16;
    table.header[Engine::GlyphTable::kLineHeight] = 20;
    for (int i = 0; i < Engine::GlyphTable::kGlyphCount; ++i)
    {
        Engine::Glyph& glyph = table.glyphs[static_cast<size_t>(i)];
        // Slot i holds character 32 + i, so slot 0 is the space and a character's slot is its code
        // minus 32.
        glyph.code = static_cast<uint16_t>(32 + i);
        glyph.width = 8;
        glyph.height = 12;
        glyph.advance = 8;
    }
    table.glyphs[0].advance = 5;
    Engine::Glyph& a = table.glyphs['a' - 32];
    a.advance = 10;
    a.xOffset = 1.5f;
    a.spacing = 2;
    return new (__FILE__, __LINE__) Engine::BitmapFont("fake", table, 160);
}

// Each test gets a new fixture, so clip, colour, flips and filtering set in one test do not reach
// the next.
class GraphicsTest : public ::testing::Test
{
protected:
    void SetUp() override { queue.SetRenderer(renderer.Get()); }

    // The left edges of the glyph quads laid out for the text.
    std::vector<float> QuadLefts(const char* text, float x = 0, float y = 100)
    {
        // DrawText replaces what the item held, so repeated calls give only the quads of the
        // latest text.
        graphics.DrawText(item, x, y, text, font);
        std::vector<float> lefts;
        // A quad is four vertices starting at its lower left corner, hence the step of 4.
        for (size_t i = 0; i < item->vertices.size(); i += 4)
            lefts.push_back(item->vertices[i].x);
        return lefts;
    }

    // Declared before the queue, which is handed its bare pointer: members are destroyed in
    // reverse order, so the renderer outlives the queue.
    Core::Pointer<::Test::RecordingRenderer> renderer =
        new (__FILE__, __LINE__)::Test::RecordingRenderer(640, 480);
    Engine::RenderQueue queue;
    GUI::Graphics graphics;
    Core::Pointer<Engine::BitmapFont> font = MakeFont();
    Core::Pointer<Engine::StringRenderContext> item = new (__FILE__, __LINE__) Engine::StringRenderContext();
    Core::Pointer<Engine::TextRenderContext> quad = new (__FILE__, __LINE__) Engine::TextRenderContext();
    Core::Pointer<SceneTest::FakeTexture> texture = new (__FILE__, __LINE__) SceneTest::FakeTexture();
};

// Each setting is first moved off its default, so that a Reset which skipped one would show. The
// font is the exception and has to survive.
TEST_F(GraphicsTest, ResetRestoresTheScreenClipAndKeepsTheFont)
{
    graphics.SetFont(font);
    graphics.SetClipRectangle(NRectangle(1, 2, 3, 4));
    graphics.SetOpacity(1.7f);
    graphics.SetDepth(9);
    graphics.SetColor({0.1f, 0.2f, 0.3f, 0.4f});
    graphics.SetLinearFiltering(true);
    EXPECT_EQ(graphics.GetOpacity(), 1.7f) << "stored without clamping";
    graphics.Reset();
    EXPECT_EQ(graphics.GetClipRectangle(), NRectangle(0, 0, 640, 480));
    EXPECT_EQ(graphics.GetOpacity(), 1.0f);
    EXPECT_EQ(graphics.GetDepth(), 0.0f);
    EXPECT_EQ(graphics.GetColor().x, 1.0f);
    EXPECT_FALSE(graphics.GetLinearFiltering());
    EXPECT_EQ(graphics.GetFont(), font);
}

TEST_F(GraphicsTest, DrawImageFillsTheItemWithTheClippedRectangle)
{
    graphics.SetClipRectangle(NRectangle(0, 0, 100, 100));
    // The alpha of 0.1 differs from the opacity of 0.6, so the item's alpha tells which of the two
    // was used.
    graphics.SetColor({0.25f, 0.5f, 0.75f, 0.1f});
    graphics.SetOpacity(0.6f);
    graphics.SetDepth(7);
    graphics.DrawImage(quad, TRectangle(50, 80, 100, 40), texture);
    ASSERT_TRUE(quad->enabled);
    EXPECT_EQ(quad->effect, graphics.GetNearestEffect());
    EXPECT_EQ(quad->texture.Get(), texture.Get());
    EXPECT_EQ(quad->color.x, 0.25f);
    EXPECT_EQ(quad->color.z, 0.75f);
    EXPECT_EQ(quad->color.w, 0.6f) << "alpha comes from the opacity";
    EXPECT_EQ(quad->depth, 7.0f);
    // Corners run lower left, lower right, upper right, upper left, with y pointing up.
    const Math::Vector3D corners[4] = {{50, 80, 0}, {100, 80, 0}, {100, 100, 0}, {50, 100, 0}};
    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ(quad->vertices[i].x, corners[i].x) << i;
        EXPECT_EQ(quad->vertices[i].y, corners[i].y) << i;
    }
    // Cutting moves the texture coordinates with the edges, or the image would be squeezed: 50 of
    // 100 across and 20 of 40 up both give 0.5.
    EXPECT_FLOAT_EQ(quad->textureCoordinates[1].x, 0.5f);
    EXPECT_FLOAT_EQ(quad->textureCoordinates[2].y, 0.5f);

    graphics.SubmitImage(quad);
    EXPECT_EQ(queue.GetScreenObjectCount(), 1u);

    // The effect is chosen at each draw, so the same item changes over once filtering is switched
    // on.
    graphics.SetLinearFiltering(true);
    graphics.DrawImage(quad, TRectangle(0, 0, 10, 10), texture);
    EXPECT_EQ(quad->effect, graphics.GetLinearEffect());
}

// The three rectangles fail in different ways: one lies outside the clip, one is only 0.5 high to
// begin with, and one is 5 wide but cut to 99.5..100.
TEST_F(GraphicsTest, ImagesLeftWithLessThanAPixelAreHiddenAndNotQueued)
{
    graphics.SetClipRectangle(NRectangle(0, 0, 100, 100));
    for (const TRectangle& r :
         {TRectangle(200, 0, 10, 10), TRectangle(0, 10, 50, 0.5f), TRectangle(99.5f, 0, 5, 5)})
    {
        // A visible draw starts each round; otherwise the item would still be hidden from the
        // round before and the check would prove nothing.
        graphics.DrawImage(quad, TRectangle(0, 0, 10, 10), texture);
        ASSERT_TRUE(quad->enabled);
        // Corner 2 is at x 10 here. Had the 50 wide rectangle been written before the item was
        // hidden, it would be at 50.
        const Math::Vector3D before = quad->vertices[2];
        graphics.DrawImage(quad, r, texture);
        EXPECT_FALSE(quad->enabled);
        EXPECT_EQ(quad->vertices[2].x, before.x) << "nothing else changes";
        graphics.SubmitImage(quad);
        EXPECT_EQ(queue.GetScreenObjectCount(), 0u);
    }
}

TEST_F(GraphicsTest, FlipsMirrorTheTextureCoordinates)
{
    TRectangle r(0, 0, 10, 10);
    const Math::Point2D c[4] = {{0.1f, 0.2f}, {0.3f, 0.2f}, {0.3f, 0.4f}, {0.1f, 0.4f}};
    // Four different texture corners make a swap visible on either axis.
    for (int i = 0; i < 4; ++i)
        r.SetCorner(i, c[i]);
    struct Case
    {
        bool horizontal, vertical;
        int order[4];
    };
    // order[i] is the corner whose coordinates end up at corner i. A horizontal flip swaps 0 with
    // 1 and 2 with 3, a vertical one swaps 0 with 3 and 1 with 2, and both together swap the
    // diagonals.
    const Case cases[] = {{false, false, {0, 1, 2, 3}},
                          {true, false, {1, 0, 3, 2}},
                          {false, true, {3, 2, 1, 0}},
                          {true, true, {2, 3, 0, 1}}};
    for (const Case& k : cases)
    {
        graphics.SetHorizontalFlip(k.horizontal);
        graphics.SetVerticalFlip(k.vertical);
        graphics.DrawImage(quad, r, texture);
        for (int i = 0; i < 4; ++i)
        {
            EXPECT_EQ(quad->textureCoordinates[i].x, c[k.order[i]].x) << k.horizontal << k.vertical << i;
            EXPECT_EQ(quad->textureCoordinates[i].y, c[k.order[i]].y) << k.horizontal << k.vertical << i;
        }
    }
}

// The clip reaches below zero so that a left edge of -1.5 is seen as laid out, not cut to 0.
TEST_F(GraphicsTest, TextPenFollowsOffsetsSpacingTabsAndLines)
{
    // At pen x 0 the offset is used as it is and no spacing is added; later
    // glyphs round the offset up and add their spacing, which the advance
    // then takes back.
    graphics.SetClipRectangle(NRectangle(-100, -100, 1000, 1000));
    EXPECT_EQ(QuadLefts("a"), (std::vector<float>{-1.5f}));
    // The first a moves the pen to 10 - 2 = 8. The second adds its spacing and takes off its
    // rounded offset, 8 + 2 - 2 = 8.
    EXPECT_EQ(QuadLefts("aa"), (std::vector<float>{-1.5f, 8}));
    EXPECT_EQ(QuadLefts("ab"), (std::vector<float>{-1.5f, 8}));
    EXPECT_EQ(QuadLefts("a", 50), (std::vector<float>{50}));
    // The pen does not start at 0, so the first a gets its spacing too: it lies at 50 + 2 - 2 =
    // 50, and the pen moves on to 52 + 10 - 2 = 60.
    EXPECT_EQ(QuadLefts("aa", 50), (std::vector<float>{50, 60}));
    // A tab is four spaces; a space adds its advance and no quad.
    EXPECT_EQ(QuadLefts("a\tb"), (std::vector<float>{-1.5f, 8 + 4 * 5}));
    EXPECT_EQ(QuadLefts("a b"), (std::vector<float>{-1.5f, 8 + 5}));
    // A line feed goes one line height down, back to x; a carriage return does nothing.
    graphics.DrawText(item, 30, 100, "b\r\nb", font);
    ASSERT_EQ(item->vertices.size(), 8u);
    EXPECT_EQ(item->vertices[4].x, 30.0f);
    EXPECT_EQ(item->vertices[4].y, 80.0f);
    // Vertex 6 is the second quad's upper right corner: 80 + 16 = 96, although the glyph's own
    // height is 12.
    EXPECT_EQ(item->vertices[6].y, 96.0f) << "cells are the font's cell size high";
    EXPECT_EQ(item->effect, graphics.GetNearestEffect());

    // Linear filtering is for images: text keeps the nearest effect.
    graphics.SetLinearFiltering(true);
    graphics.DrawText(item, 30, 100, "b", font);
    EXPECT_EQ(item->effect, graphics.GetNearestEffect());
}

TEST_F(GraphicsTest, GlyphsAreCutAtTheClipAndTheIndicesContinueOverSkippedOnes)
{
    graphics.SetClipRectangle(NRectangle(0, 0, 12, 200));
    graphics.SetColor({1, 0, 0, 1});
    graphics.SetOpacity(0.5f);
    // a: -1.5..14.5 cut to 0..12; b: 8..24 cut to 8..12; the second a
    // (16..32) lies wholly outside; after the line feed b is at 0 again.
    graphics.DrawText(item, 0, 100, "aba\nb", font);
    ASSERT_TRUE(item->visible);
    // Three of the four letters leave a quad, four vertices each.
    ASSERT_EQ(item->vertices.size(), 12u);
    EXPECT_EQ(item->vertices[0].x, 0.0f);
    EXPECT_EQ(item->vertices[1].x, 12.0f);
    EXPECT_EQ(item->vertices[4].x, 8.0f);
    EXPECT_EQ(item->vertices[5].x, 12.0f);
    EXPECT_EQ(item->vertices[8].y, 80.0f);
    // Each quad is two triangles sharing its diagonal. Indices count stored quads, not letters, so
    // the last b starts at 8 even though a letter before it was skipped.
    const std::vector<uint16_t> indices = {0, 1, 2, 0, 2, 3, 4, 5, 6, 4, 6, 7, 8, 9, 10, 8, 10, 11};
    EXPECT_EQ(item->indices, indices);
    EXPECT_EQ(item->GetIndexCount(), 18);
    // b's cell spans a tenth of the texture: a quarter of it is left.
    const Engine::GlyphCorners& b = font->GetGlyphTextureCoordinates('b');
    EXPECT_FLOAT_EQ(item->textureCoordinates[4].x, b[0].x);
    // Of b's 16 pixels, 8..12 remain, so the right edge moves to 4 / 16 of the cell.
    EXPECT_FLOAT_EQ(item->textureCoordinates[5].x, b[0].x + (b[1].x - b[0].x) * 0.25f);
    EXPECT_EQ(item->color.x, 1.0f);
    EXPECT_EQ(item->color.w, 0.5f);
}

TEST_F(GraphicsTest, TextOutsideTheClipOrEmptyIsHiddenAndNotQueued)
{
    graphics.DrawText(item, 10, 10, "ab", font);
    ASSERT_TRUE(item->visible);
    item->texture = texture; // the font in memory has no page
    graphics.SubmitText(item);
    EXPECT_EQ(queue.GetScreenObjectCount(), 1u);
    // Emptied so that the zero counts below speak for the hidden items alone.
    queue.ClearScreenObjects();

    // An empty text, one starting right of the 640 wide screen, and one whose last cell ends at
    // -90 + 16 = -74, left of it.
    for (const auto& [x, text] : {std::pair<float, const char*>{10, ""}, {700, "ab"}, {-100, "ab"}})
    {
        graphics.DrawText(item, x, 10, text, font);
        EXPECT_FALSE(item->visible) << text << " at " << x;
        EXPECT_TRUE(item->vertices.empty());
        graphics.SubmitText(item);
        EXPECT_EQ(queue.GetScreenObjectCount(), 0u);
    }
    graphics.DrawText(item, 10, 10, "ab", nullptr);
    EXPECT_FALSE(item->visible) << "no font, no text";
}

// Both texts give four quads, so the vectors can be refilled in place; unchanged data pointers
// show that nothing was reallocated.
TEST_F(GraphicsTest, TextRefilledWithTheSameLengthKeepsItsStorage)
{
    graphics.DrawText(item, 0, 100, "abab", font);
    const Math::Vector3D* vertices = item->vertices.data();
    const uint16_t* indices = item->indices.data();
    graphics.DrawText(item, 0, 100, "baba", font);
    EXPECT_EQ(item->vertices.data(), vertices);
    EXPECT_EQ(item->indices.data(), indices);
}

TEST_F(GraphicsTest, AVeryLongTextStopsAtTheLastIndexASixteenBitListHolds)
{
    const Core::String text(GUI::Graphics::kMaxGlyphQuads + 100, 'b');
    // The quads reach x 16384 * 8 = 131072. With a screen-sized clip most would be skipped and the
    // limit would never be met.
    graphics.SetClipRectangle(NRectangle(-1e9f, -1e9f, 2e9f, 2e9f));
    graphics.DrawText(item, 0, 0, text, font);
    ASSERT_EQ(item->indices.size(), GUI::Graphics::kMaxGlyphQuads * 6);
    // Quad n uses vertices 4n to 4n + 3, so 65535 is the last corner of quad 16383. One more quad
    // would wrap around to index 0.
    EXPECT_EQ(item->indices.back(), 65535);
}

TEST(StringRenderContextTest, NewAndResetItemsHoldNothingAndAreNotValid)
{
    Engine::StringRenderContext item;
    // The same check runs on a new item and on a reset one, so Reset has to restore the initial
    // state.
    auto check = [](const Engine::StringRenderContext& i)
    {
        EXPECT_EQ(i.GetVertices(), nullptr);
        EXPECT_EQ(i.GetTextureCoordinates(), nullptr);
        EXPECT_EQ(i.GetIndices(), nullptr);
        EXPECT_EQ(i.GetIndexCount(), 0);
        EXPECT_FALSE(i.IsValid());
        EXPECT_TRUE(i.GetEnabled());
        EXPECT_EQ(i.GetKind(), 1);
        EXPECT_EQ(i.GetColor().w, 1.0f);
    };
    check(item);
    item.effect = new (__FILE__, __LINE__) GUI::ImageEffect();
    EXPECT_FALSE(item.IsValid()) << "an effect alone is not enough";
    item.texture = new (__FILE__, __LINE__) SceneTest::FakeTexture();
    // Validity needs both effect and texture but no vertices: none have been added yet.
    EXPECT_TRUE(item.IsValid());
    item.vertices.emplace_back(1.0f, 2.0f, 0.0f);
    item.indices.push_back(0);
    item.visible = false;
    item.depth = 3;
    item.Reset();
    check(item);
    EXPECT_EQ(item.GetDepth(), 0.0f);
}

TEST(ImageEffectTest, OnePassOfTheFiveStatesWithTheFilterFromTheItem)
{
    // The 1 is the filter mode, which ApplyFilterMode brings to the texture unit state checked
    // below.
    Core::Pointer<GUI::ImageEffect> effect = new (__FILE__, __LINE__) GUI::ImageEffect(1);
    effect->ApplyFilterMode();
    ASSERT_EQ(effect->GetTechniqueCount(), 1);
    Core::Pointer<Renderer::Pass> pass = effect->GetTechnique(0)->GetPass(0);
    ASSERT_EQ(pass->GetStateCount(), 5);
    auto* unit = dynamic_cast<Renderer::TextureUnit0State*>(pass->GetState(0).Get());
    auto* depth = dynamic_cast<Renderer::DepthBufferState*>(pass->GetState(1).Get());
    auto* blending = dynamic_cast<Renderer::AlphaBlendingState*>(pass->GetState(2).Get());
    auto* alphaTest = dynamic_cast<Renderer::AlphaTestingState*>(pass->GetState(3).Get());
    auto* lighting = dynamic_cast<Renderer::LightingState*>(pass->GetState(4).Get());
    // A state of another type at any of these positions gives a null pointer, so the order is
    // checked here before the fields are read.
    ASSERT_TRUE(unit && depth && blending && alphaTest && lighting);
    EXPECT_TRUE(unit->enabled);
    EXPECT_EQ(unit->environmentMode, 2);
    EXPECT_EQ(unit->wrapS, 2);
    EXPECT_EQ(unit->wrapT, 2);
    EXPECT_EQ(unit->filter, 1);
    EXPECT_TRUE(depth->testEnabled);
    EXPECT_FALSE(depth->writeEnabled);
    EXPECT_EQ(depth->function, 1);
    EXPECT_TRUE(blending->enabled);
    EXPECT_EQ(blending->sourceFactor, 6);
    EXPECT_EQ(blending->destinationFactor, 7);
    EXPECT_TRUE(alphaTest->enabled);
    EXPECT_EQ(alphaTest->function, 6);
    EXPECT_FALSE(lighting->enabled);
    EXPECT_EQ(effect->GetTechnique(0)->GetRestoreStates().size(), 5u);

    // A skin item's filter flag decides, just before it is drawn.
    Core::Pointer<GUI::ImageRenderContext> item = new (__FILE__, __LINE__) GUI::ImageRenderContext();
    item->effect = effect;
    // Prepare writes the item's flag into the effect it points to, which is why the unit found
    // earlier changes. Items sharing an effect overwrite each other's filter, so it has to be set
    // right before each draw.
    item->Prepare();
    EXPECT_EQ(unit->filter, 0);
    item->filterFlag = 1;
    item->Prepare();
    EXPECT_EQ(unit->filter, 1);
    // The item lets go of the effect, which lives on through the test's own pointer.
    item->Reset();
    EXPECT_EQ(item->filterFlag, 0);
    EXPECT_FALSE(item->effect);
}
} // namespace
