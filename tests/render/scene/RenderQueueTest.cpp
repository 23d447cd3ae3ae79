/*
 * Tests the render queue by the lists it fills and the draws it makes. Items from MakeItem carry
 * an id in their colour's x; Add puts them in a list or drops them, and Flush draws what was kept,
 * which the tests read back from the renderer's recorded draws. Flush leaves the lists filled, so
 * tests that run several cases either call Clear or give their items new ids. The checks also
 * cover the renderer state that a draw sees and the state left behind after Flush.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

#include "render/renderer/Renderer_DepthBufferState.h"
#include "render/renderer/Renderer_ParticleEffect.h"
#include "tests/render/scene/SceneTestSupport.h"

using namespace SceneTest;

namespace
{
// The list an item ended up in after Add, with Dropped for an item found in none of them.
enum class List
{
    Dropped,
    Opaque,
    Transparent,
    Overlay
};

// The table fills these fields by position. Swapping two neighbouring bools here would still
// compile and would silently change what the rows mean.
struct ClassifyCase
{
    const char* name;
    bool mesh;
    bool rangeTransparent;
    bool effect;
    bool effectTransparent;
    // In the rows below 0 goes with points, 1 with lines and 4 with triangles.
    int32_t primitiveType;
    bool spriteQuad;
    bool overlay;
    bool particle;
    // The test uses two viewports, so true means index 1 and false index 0.
    bool lastViewport;
    List expected;
};

class RenderQueueTest : public SceneFixture
{
protected:
    // Looks an item up by the id in its colour's x, since the lists hold items by value and an
    // address would not match. Ids must therefore be unique among everything queued, or an older
    // item could be found instead.
    List Where(const Engine::RenderItem& item)
    {
        auto contains = [&](const std::vector<Engine::RenderItem>& list)
        {
            for (const auto& queued : list)
                if (queued.color.x == item.color.x)
                    return true;
            return false;
        };
        if (contains(Queue().GetOpaqueItems()))
            return List::Opaque;
        if (contains(Queue().GetTransparentItems()))
            return List::Transparent;
        if (contains(Queue().GetOverlayItems()))
            return List::Overlay;
        return List::Dropped;
    }
};
} // namespace

TEST_F(RenderQueueTest, ClassifiesItemsIntoTheirLists)
{
    // A transparent range or a transparent effect is each enough to move a mesh item out of the
    // opaque list. Without a mesh, lines and points are kept but triangles are dropped. Overlay
    // items are kept in the last viewport and dropped in the earlier one. A mesh without an effect
    // still joins the opaque list, though Flush later skips it.
    const ClassifyCase cases[] = {
        {"opaque mesh, no effect", true, false, false, false, 4, false, false, false, true, List::Opaque},
        {"opaque mesh, opaque effect", true, false, true, false, 4, false, false, false, true, List::Opaque},
        {"opaque range, transparent effect", true, false, true, true, 4, false, false, false, true,
         List::Transparent},
        {"transparent range", true, true, true, false, 4, false, false, false, true, List::Transparent},
        {"particle keeps own effect's choice", true, false, true, false, 4, false, false, true, true,
         List::Opaque},
        {"lines without mesh", false, false, true, false, 1, false, false, false, true, List::Transparent},
        {"points without mesh", false, false, false, false, 0, false, false, false, true, List::Transparent},
        {"triangles without mesh", false, false, true, false, 4, false, false, false, true, List::Dropped},
        {"sprite", false, false, false, false, 4, true, false, false, false, List::Transparent},
        {"sprite overlay, last viewport", false, false, false, false, 4, true, true, false, true,
         List::Overlay},
        {"sprite overlay, earlier viewport", false, false, false, false, 4, true, true, false, false,
         List::Dropped},
        {"overlay mesh, last viewport", true, false, true, false, 4, false, true, false, true, List::Overlay},
        {"overlay mesh, earlier viewport", true, false, true, false, 4, false, true, false, false,
         List::Dropped},
    };
    float id = 1;
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        scene->viewportCount = 2;
        scene->viewportIndex = c.lastViewport ? 1 : 0;
        // Nothing is cleared between rows, so earlier items stay queued; the rising id keeps each
        // lookup on its own row.
        Engine::RenderItem item = MakeItem(id++);
        if (c.mesh)
        {
            item.mesh = MakeTriangleMesh(c.rangeTransparent);
            item.range = 0;
        }
        if (c.effect)
            item.effect = MakeEffect(c.effectTransparent);
        item.primitiveType = c.primitiveType;
        item.spriteQuad = c.spriteQuad;
        // The range MakeItem gives is one the unit quad lacks, so a sprite left with it would be
        // dropped whatever its other fields say.
        if (c.spriteQuad)
            item.range = 0;
        item.overlay = c.overlay;
        item.particle = c.particle;
        Queue().Add(item);
        EXPECT_EQ(Where(item), c.expected);
    }
}

TEST_F(RenderQueueTest, SpriteItemsTakeTheSpriteEffectAndUnitQuad)
{
    Engine::RenderItem item = MakeItem(1);
    item.spriteQuad = true;
    item.range = 0;
    // The item brings its own effect and mesh to show that Add replaces them. Add changes the
    // caller's item too, which the comparisons on item below rely on.
    item.effect = MakeEffect(false);
    item.mesh = MakeTriangleMesh(false);
    item.range = 0;
    Queue().Add(item);
    ASSERT_EQ(Queue().GetTransparentItems().size(), 1u);
    EXPECT_EQ(item.effect, Queue().GetSpriteEffect());
    EXPECT_EQ(item.mesh, Queue().GetUnitQuad());
    EXPECT_EQ(Queue().GetTransparentItems()[0].mesh, Queue().GetUnitQuad());
}

TEST_F(RenderQueueTest, ItemsNamingARangeTheMeshLacksAreDropped)
{
    Engine::RenderItem item = MakeItem(1);
    item.mesh = MakeTriangleMesh(false);
    // The mesh has range 0 alone, so these lie below it, just past it and well past it.
    for (int32_t range : {-1, 1, 7})
    {
        item.range = range;
        Queue().Add(item);
    }
    // A sprite names a range of the unit quad, which has one.
    Engine::RenderItem sprite = MakeItem(2);
    sprite.spriteQuad = true;
    // This first Add uses the range MakeItem set, which the quad does not have; the second names
    // the one just past its end.
    Queue().Add(sprite);
    sprite.range = 1;
    Queue().Add(sprite);
    EXPECT_TRUE(Queue().GetOpaqueItems().empty());
    EXPECT_TRUE(Queue().GetTransparentItems().empty());
}

TEST_F(RenderQueueTest, OpaqueItemsGroupByEffectMeshAndRange)
{
    // Made in an order unlike their addresses' or submission's.
    Core::Pointer<Renderer::Effect> e1 = MakeEffect(false);
    Core::Pointer<Renderer::Effect> e2 = MakeEffect(false);
    // Six ranges, so that range 5 in the entries is the last valid one and no entry is dropped by
    // Add.
    Core::Pointer<Engine::Mesh> m1 = MakeTriangleMesh(false, 6);
    Core::Pointer<Engine::Mesh> m2 = MakeTriangleMesh(false, 6);
    struct Entry
    {
        float id;
        // Raw pointers: the Core::Pointer variables above own the effects and meshes while the
        // entries are in use.
        Renderer::Effect* effect;
        Engine::Mesh* mesh;
        int32_t range;
    };
    // Sorted by hand: e1 with m1 gives range 3 (items 3 and 6) and range 5 (item 1), and e1 with
    // m2 gives item 4. Then e2 with m1 gives items 2 and 8, and e2 with m2 gives item 7.
    const Entry entries[] = {
        {1, e1.Get(), m1.Get(), 5}, {2, e2.Get(), m1.Get(), 0}, {3, e1.Get(), m1.Get(), 3},
        {4, e1.Get(), m2.Get(), 0}, {5, nullptr, m1.Get(), 0},  {6, e1.Get(), m1.Get(), 3},
        {7, e2.Get(), m2.Get(), 1}, {8, e2.Get(), m1.Get(), 0},
    };
    for (const auto& entry : entries)
    {
        Engine::RenderItem item = MakeItem(entry.id);
        item.effect = entry.effect;
        item.mesh = entry.mesh;
        item.range = entry.range;
        Queue().Add(item);
    }
    Queue().Flush();
    // e1 before e2 (made first); within e1, m1 before m2 and ranges
    // ascending; equal keys keep submission order (3 before 6). Item 5 has no
    // effect to draw with and is skipped.
    EXPECT_EQ(DrawnIds(*renderer), (std::vector<float>{3, 6, 1, 4, 2, 8, 7}));
}

TEST_F(RenderQueueTest, TransparentItemsDrawBackToFrontStably)
{
    // Back to front here means ascending z: -3 (items 2 and 5), 0 (item 4), 5 (items 1 and 3),
    // then 10 (item 6). The two pairs of equal depths test the stability.
    const float zs[] = {5, -3, 5, 0, -3, 10};
    float id = 1;
    for (float z : zs)
    {
        Engine::RenderItem item = MakeItem(id++);
        item.spriteQuad = true;
        item.range = 0;
        item.worldMatrix = Math::Matrix4::Translation(100, 50, z);
        Queue().Add(item);
    }
    Queue().Flush();
    EXPECT_EQ(DrawnIds(*renderer), (std::vector<float>{2, 5, 4, 1, 3, 6}));
    // The depth stored with a queued item is the z of its world matrix; the x of 100 and y of 50
    // play no part.
    EXPECT_EQ(Queue().GetTransparentItems()[1].depth, -3.0f);
}

// An item whose world z is NaN has no place among the others: it is drawn
// after every item with a depth (NaN items in the order they came), and the
// rest stay back to front, in short lists and in long ones alike.
TEST_F(RenderQueueTest, NaNDepthsDrawLastAndLeaveTheOthersBackToFront)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Long lists: depths from a fixed sequence, NaN at the given places.
    auto longList = [](size_t count, size_t nanEvery, size_t firstNaN)
    {
        std::vector<float> zs;
        // A fixed start gives the same depths in each run.
        uint32_t state = 11;
        for (size_t i = 0; i < count; ++i)
        {
            state = state * 1103515245u + 12345u;
            // Whole numbers from -250 to 249, so long lists are likely to contain ties as well as
            // NaNs.
            zs.push_back(static_cast<float>((state >> 16) % 500) - 250.0f);
        }
        // Starting at 3 with a step of 7 marks places 3, 10, 17 and so on. A step that reaches
        // past the end of the list leaves a single NaN.
        for (size_t i = firstNaN; i < count; i += nanEvery)
            zs[i] = std::numeric_limits<float>::quiet_NaN();
        return zs;
    };
    struct Case
    {
        const char* name;
        std::vector<float> zs;
    };
    const Case cases[] = {
        {"one NaN among three", {1, 3, nan, 2}},
        {"NaN first and last", {nan, 5, -1, 5, nan}},
        {"NaNs of either sign", {-nan, 2, nan, -7, -nan, 0}},
        {"among infinities and zeros", {inf, nan, -0.0f, -inf, 0.0f, nan}},
        {"only NaNs", {nan, nan, nan}},
        {"one NaN in a long list", longList(Engine::RenderOrder::kRadixThreshold + 44, 1000, 150)},
        {"many NaNs in a long list", longList(3 * Engine::RenderOrder::kRadixThreshold, 7, 3)},
    };
    for (const Case& c : cases)
        for (const bool overlay : {false, true})
        {
            SCOPED_TRACE(testing::Message() << c.name << (overlay ? ", overlay" : ", transparent"));
            // The renderer keeps recording across cases, so the draws of the previous one must go
            // before the ids are compared.
            renderer->draws.clear();
            // The items point at this array instead of holding the points, so it has to outlive
            // the Flush below.
            const float line[6] = {0, 0, 0, 1, 1, 0};
            std::vector<float> numbered, nans; // ids, in the order they must be drawn
            std::vector<std::pair<float, float>> depthAndId;
            float id = 1;
            for (float z : c.zs)
            {
                Engine::RenderItem item = MakeItem(id);
                item.worldMatrix = Math::Matrix4::Translation(3, 4, z);
                if (overlay)
                {
                    item.spriteQuad = true;
                    item.range = 0;
                    item.overlay = true;
                }
                else
                {
                    // Lines without a mesh go to the transparent list, so this branch tests that
                    // list while the other tests the overlay.
                    item.primitiveType = 1;
                    item.vertices = line;
                    item.vertexCount = 2;
                }
                Queue().Add(item);
                // NaNs are kept out of the pairs sorted below, as a comparison with NaN would
                // break the ordering the sort needs.
                if (std::isnan(z))
                    nans.push_back(id);
                else
                    depthAndId.push_back({z, id});
                ++id;
            }
            // Compares z alone, so -0.0 and 0.0 tie. For inf, NaN, -0.0, -inf, 0.0, NaN the ids
            // must come out as 4, 3, 5, 1, 2, 6.
            std::stable_sort(depthAndId.begin(), depthAndId.end(),
                             [](const auto& a, const auto& b) { return a.first < b.first; });
            for (const auto& entry : depthAndId)
                numbered.push_back(entry.second);
            numbered.insert(numbered.end(), nans.begin(), nans.end());
            Queue().Flush();
            EXPECT_EQ(DrawnIds(*renderer), numbered);
            // Flush does not empty the lists, and ids start at 1 again in the next case.
            Queue().Clear();
        }
}

TEST_F(RenderQueueTest, FlushDrawsBackgroundThenOpaqueThenTransparentThenOverlay)
{
    auto texture = Core::Pointer<FakeTexture>(new (__FILE__, __LINE__) FakeTexture());
    // Items are added in the reverse of the expected order and numbered by their expected place,
    // so a queue drawing in submission order would fail.
    Engine::RenderItem overlayItem = MakeItem(4);
    overlayItem.spriteQuad = true;
    overlayItem.range = 0;
    overlayItem.overlay = true;
    Queue().Add(overlayItem);
    Engine::RenderItem transparentItem = MakeItem(3);
    transparentItem.spriteQuad = true;
    transparentItem.range = 0;
    Queue().Add(transparentItem);
    Engine::RenderItem opaqueItem = MakeItem(2);
    opaqueItem.mesh = MakeTriangleMesh(false);
    opaqueItem.range = 0;
    opaqueItem.effect = MakeEffect(false);
    Queue().Add(opaqueItem);
    Engine::TextRenderContext background;
    background.texture = texture;
    // A background has no MakeItem id; the x of 1 in its colour serves as one in DrawnIds.
    background.color = Math::Vector4D(1, 0, 0, 1);
    Queue().AddBackground(background);
    // AddBackground fills in the effect on the context passed to it.
    EXPECT_EQ(background.effect, Queue().GetBackgroundEffect());

    Queue().Flush();
    EXPECT_EQ(DrawnIds(*renderer), (std::vector<float>{1, 2, 3, 4}));
}

TEST_F(RenderQueueTest, LinesItemsUseTheLineEffectWhateverTheyCarry)
{
    const float points[6] = {0, 0, 0, 10, 10, 0};
    Engine::RenderItem item = MakeItem(1);
    item.primitiveType = 1;
    item.vertices = points;
    item.vertexCount = 2;
    item.effect = nullptr; // no effect of its own: the line effect still draws it
    Queue().Add(item);
    Queue().Flush();
    ASSERT_EQ(renderer->draws.size(), 1u);
    EXPECT_STREQ(renderer->draws[0].name, "Draw");
    EXPECT_EQ(renderer->draws[0].last, 2);
    // Compares addresses, not coordinates: the queue passes the caller's pointer on to the
    // renderer, so the points must stay alive until Flush has run.
    EXPECT_EQ(renderer->draws[0].vertices, points);
    EXPECT_EQ(renderer->draws[0].primitiveType, 1);
    // The line effect blends.
    EXPECT_TRUE(renderer->draws[0].blending.enabled);
}

TEST_F(RenderQueueTest, ItemStateDoesNotLeakToTheNextItem)
{
    Engine::RenderItem blended = MakeItem(1);
    blended.mesh = MakeTriangleMesh(true);
    blended.range = 0;
    blended.effect = Renderer::Effect::CreateColorBlend();
    Queue().Add(blended);
    Queue().Flush();
    ASSERT_EQ(renderer->draws.size(), 1u);
    // The record holds the blending state at the moment of the draw, while the query below reads
    // what remains after Flush. Both are needed: blending was on for the item and is off again
    // afterwards.
    EXPECT_TRUE(renderer->draws[0].blending.enabled);
    Renderer::AlphaBlendingState after;
    renderer->GetAlphaBlending(after);
    EXPECT_FALSE(after.enabled);
    EXPECT_EQ(renderer->GetTexture(0).Get(), nullptr);
}

TEST_F(RenderQueueTest, ParticleItemsSetTheirBlendPairEachDraw)
{
    auto texture = Core::Pointer<FakeTexture>(new (__FILE__, __LINE__) FakeTexture());
    Engine::RenderItem additive = MakeItem(1);
    additive.particle = true;
    additive.mesh = MakeTriangleMesh(true);
    additive.range = 0;
    additive.blendDestination = 1;
    additive.texture = texture;
    additive.worldMatrix = Math::Matrix4::Translation(0, 0, 1);
    // The copy shares the mesh and texture and differs in id, destination factor and z. The z of 1
    // and 2 fixes which one draws first.
    Engine::RenderItem plain = additive;
    plain.color.x = 2;
    plain.blendDestination = 7;
    plain.worldMatrix = Math::Matrix4::Translation(0, 0, 2);
    Queue().Add(additive);
    Queue().Add(plain);
    Queue().Flush();
    ASSERT_EQ(renderer->draws.size(), 2u);
    // The items set just the destination factor; the source factor of 6 comes with particle
    // drawing. The second draw must show its own 7 and not the 1 left by the first.
    EXPECT_EQ(renderer->draws[0].blending.sourceFactor, 6);
    EXPECT_EQ(renderer->draws[0].blending.destinationFactor, 1);
    EXPECT_EQ(renderer->draws[1].blending.destinationFactor, 7);
    // The particle's texture rides in slot 1 of the particle effect, bound to unit 0.
    EXPECT_EQ(renderer->draws[0].texture0Bound, texture.Get());
    EXPECT_EQ(Queue().GetParticleEffect()->GetTexture(1).Get(), texture.Get());
}

TEST_F(RenderQueueTest, OverlayDrawsOverTheWholeWindowWithOnePixelPerUnit)
{
    scene->viewportCount = 2;
    scene->viewportIndex = 1;
    // A viewport and scissor smaller than the window, so an overlay drawn without replacing them
    // would show the wrong sizes below.
    renderer->SetViewport({100, 50, 200, 100, 0, 1});
    renderer->SetScissor(Renderer::ScissorState(100, 50, 200, 100, true));
    // A view that moves things by 3, 4 and 5 would shift the item off its expected pixel if it
    // took part in the overlay's drawing.
    const Math::Matrix4 view = Math::Matrix4::Translation(3, 4, 5);
    renderer->SetViewMatrix(view);

    Engine::RenderItem item = MakeItem(1);
    item.spriteQuad = true;
    item.range = 0;
    item.overlay = true;
    // The overlay's origin is the window's centre with y pointing up. In a 640 by 480 window, x =
    // -310 is 10 pixels from the left edge and y = 220 is 20 below the top.
    item.worldMatrix = Math::Matrix4::Translation(-320 + 10, 240 - 20, 0);
    Queue().Add(item);
    Queue().Flush();

    ASSERT_EQ(renderer->draws.size(), 1u);
    const auto& draw = renderer->draws[0];
    EXPECT_EQ(draw.viewport.width, 640);
    EXPECT_EQ(draw.viewport.height, 480);
    EXPECT_FALSE(draw.scissor.enabled);
    EXPECT_EQ(draw.scissor.width, 640);
    // The item's origin lands 10 pixels from the left, 20 from the top.
    Math::Vector4D clip = (draw.projection * draw.view * draw.world) * Math::Vector4D(0, 0, 0, 1);
    // Dividing by w gives -1 to 1, which is then scaled to 0 to 640. Window y counts from the
    // bottom, so 20 pixels from the top is 480 - 20 = 460.
    const float windowX = (clip.x / clip.w + 1) / 2 * 640;
    const float windowY = (clip.y / clip.w + 1) / 2 * 480;
    EXPECT_NEAR(windowX, 10.0f, 0.01f);
    EXPECT_NEAR(windowY, 460.0f, 0.01f);
    // A unit step in x is one pixel.
    Math::Vector4D next = (draw.projection * draw.view * draw.world) * Math::Vector4D(1, 0, 0, 1);
    // Subtracting the origin's position leaves the length of the step itself, wherever the item
    // stands.
    EXPECT_NEAR((next.x / next.w + 1) / 2 * 640 - windowX, 1.0f, 0.001f);

    // Everything is put back.
    EXPECT_EQ(renderer->GetViewport().x, 100);
    EXPECT_EQ(renderer->GetViewport().width, 200);
    Renderer::ScissorState scissor;
    renderer->GetScissor(scissor);
    EXPECT_EQ(scissor, Renderer::ScissorState(100, 50, 200, 100, true));
    EXPECT_TRUE(SameMatrix(renderer->GetViewMatrix(), view));
}

TEST_F(RenderQueueTest, EmptyFlushLeavesTheRendererAsItWas)
{
    const Math::Matrix4 view = Math::Matrix4::Translation(1, 2, 3);
    const Math::Matrix4 projection = Math::Matrix4::Perspective(60, 1.5f, 1, 100);
    renderer->SetViewMatrix(view);
    renderer->SetProjectionMatrix(projection);
    // Set to something other than the identity so that the check after Flush can see it being
    // reset.
    renderer->SetTextureMatrix(0, Math::Matrix4::Scaling(2, 2, 2));
    renderer->SetViewport({10, 20, 30, 40, 0, 1});
    Queue().Flush();
    EXPECT_TRUE(renderer->draws.empty());
    EXPECT_TRUE(SameMatrix(renderer->GetViewMatrix(), view));
    EXPECT_TRUE(SameMatrix(renderer->GetProjectionMatrix(), projection));
    // Texture matrix 0 is the exception: it comes back as the identity, not as the scaling set
    // above, while view and projection keep their values.
    EXPECT_TRUE(SameMatrix(renderer->GetTextureMatrix(0), Math::Matrix4()));
    EXPECT_EQ(renderer->GetViewport().x, 10);
    EXPECT_EQ(renderer->GetViewport().height, 40);
}

TEST_F(RenderQueueTest, BackgroundQuadsSharingStatesBindAndBeginOncePerRun)
{
    auto texture = Core::Pointer<FakeTexture>(new (__FILE__, __LINE__) FakeTexture());
    Engine::TextRenderContext quad;
    quad.texture = texture;
    // The same context goes in twice. Its two quads share their states and merge, so the three
    // calls leave two entries in GetBackgrounds.
    Queue().AddBackground(quad);
    Queue().AddBackground(quad);
    Engine::TextRenderContext untextured;
    Queue().AddBackground(untextured);
    EXPECT_EQ(Queue().GetBackgrounds().size(), 2u);

    Queue().Flush();
    size_t binds = 0, unbinds = 0;
    for (const auto& call : renderer->calls)
        if (std::string(call.name) == "SetTexture")
            ++(call.pointer ? binds : unbinds);
    EXPECT_EQ(binds, 1u);
    EXPECT_EQ(unbinds, 1u);
    ASSERT_EQ(renderer->draws.size(), 2u);
    EXPECT_EQ(renderer->draws[0].first, 0);
    EXPECT_EQ(renderer->draws[0].last, 5);
    EXPECT_TRUE(renderer->draws[0].indices16);
    // Drawn in viewport pixels: the projection maps the viewport's corners.
    const Renderer::Viewport viewport = renderer->GetViewport();
    // The viewport's far corner, x + width and y + height, must land on 1, 1 in clip space, the
    // edge of what is visible.
    const Math::Vector4D corner = renderer->draws[0].projection *
                                  Math::Vector4D(static_cast<float>(viewport.x + viewport.width),
                                                 static_cast<float>(viewport.y + viewport.height), 0, 1);
    EXPECT_NEAR(corner.x, 1.0f, 1e-5f);
    EXPECT_NEAR(corner.y, 1.0f, 1e-5f);
}

TEST_F(RenderQueueTest, ClearEmptiesTheOverlayOnlyInTheLastViewport)
{
    scene->viewportCount = 2;
    // The overlay item has to be added as the last viewport, index 1 of 2, because Add drops it in
    // an earlier one.
    scene->viewportIndex = 1;
    Engine::RenderItem item = MakeItem(1);
    item.spriteQuad = true;
    item.range = 0;
    item.overlay = true;
    Queue().Add(item);
    // Clearing as viewport 0 must keep the overlay item; going back to index 1 lets the second
    // Clear remove it.
    scene->viewportIndex = 0;
    Queue().Clear();
    EXPECT_EQ(Queue().GetOverlayItems().size(), 1u);
    scene->viewportIndex = 1;
    Queue().Clear();
    EXPECT_TRUE(Queue().GetOverlayItems().empty());
}

TEST_F(RenderQueueTest, ViewIndependentItemsDrawWithTheIdentityView)
{
    const Math::Matrix4 view = Math::Matrix4::Translation(0, 0, -50);
    renderer->SetViewMatrix(view);
    Engine::RenderItem item = MakeItem(1);
    item.spriteQuad = true;
    item.range = 0;
    item.viewIndependent = true;
    Queue().Add(item);
    Engine::RenderItem other = MakeItem(2);
    other.spriteQuad = true;
    other.range = 0;
    // The z of 1 makes this item draw second. Its draw shows that the identity view used for the
    // first item is replaced by the renderer's view again.
    other.worldMatrix = Math::Matrix4::Translation(0, 0, 1);
    Queue().Add(other);
    Queue().Flush();
    ASSERT_EQ(renderer->draws.size(), 2u);
    EXPECT_TRUE(SameMatrix(renderer->draws[0].view, Math::Matrix4()));
    EXPECT_TRUE(SameMatrix(renderer->draws[1].view, view));
}

TEST_F(RenderQueueTest, ItemsWhoseEffectHasNoPassAreSkipped)
{
    Engine::RenderItem item = MakeItem(1);
    item.mesh = MakeTriangleMesh(false);
    item.range = 0;
    // An effect with no technique or pass added to it, so there is nothing to draw the mesh with,
    // although mesh and range are valid.
    item.effect = new (__FILE__, __LINE__) Renderer::Effect();
    Queue().Add(item);
    Queue().Flush();
    EXPECT_TRUE(renderer->draws.empty());
    EXPECT_EQ(renderer->GetTexture(0).Get(), nullptr);
}

// An item whose colour's alpha is 0 or below draws nothing when its effect
// blends by that alpha; the queue leaves it out. Where something else
// decides the alpha (a texture that replaces, colours per vertex, particles)
// or the effect writes depth, it is drawn as before.
TEST_F(RenderQueueTest, ItemsThatWouldLeaveNoMarkAreNotDrawn)
{
    const float line[6] = {0, 0, 0, 10, 10, 0};
    // Sets just the flag; the loop below has already set range 0, which the unit quad needs.
    auto sprite = [](Engine::RenderItem& item) { item.spriteQuad = true; };
    auto textLike = [](Engine::RenderItem& item)
    {
        item.mesh = MakeTriangleMesh(true);
        item.effect = Renderer::Effect::CreateTextureBlend();
    };
    struct Row
    {
        const char* name;
        float alpha;
        // Runs after the alpha and range are set, so a row adds what makes it special on top of
        // those.
        std::function<void(Engine::RenderItem&)> make;
        bool drawn;
    };
    // NaN is neither 0 nor below it, so that sprite is still drawn. The alpha of 0.004 lies just
    // above 1/255, about 0.0039.
    const Row rows[] = {
        {"sprite at 0", 0.0f, sprite, false},
        {"sprite below 0", -0.4f, sprite, false},
        {"sprite barely seen", 0.004f, sprite, true},
        {"sprite with no alpha to speak of", std::nanf(""), sprite, true},
        {"sprite in the overlay", 0.0f,
         [&](Engine::RenderItem& item)
         {
             sprite(item);
             item.overlay = true;
         },
         false},
        {"line list", 0.0f,
         [&](Engine::RenderItem& item)
         {
             item.primitiveType = 1;
             item.vertices = line;
             item.vertexCount = 2;
         },
         false},
        {"text-like mesh", 0.0f, textLike, false},
        {"mesh whose texture replaces", 0.0f,
         [](Engine::RenderItem& item)
         {
             item.mesh = MakeTriangleMesh(false);
             item.effect = MakeEffect(false);
         },
         true},
        {"mesh with colours per vertex", 0.0f,
         [&](Engine::RenderItem& item)
         {
             // Starts from the row that is left out at alpha 0, so the colours added next are the
             // one difference that makes it drawn.
             textLike(item);
             // One colour for each of the triangle's three vertices.
             for (int i = 0; i < 3; ++i)
                 item.mesh->AddColor(Math::Vector4D(1, 1, 1, 1));
         },
         true},
        {"mesh whose effect writes depth", 0.0f,
         [&](Engine::RenderItem& item)
         {
             textLike(item);
             Core::Pointer<Renderer::DepthBufferState> depth =
                 new (__FILE__, __LINE__) Renderer::DepthBufferState();
             depth->writeEnabled = true;
             // Added to the effect that textLike has just set, which is why that call comes first.
             // Depth writing leaves a mark even where the colour does not.
             item.effect->GetTechnique(0)->GetPass(0)->AddState(depth);
         },
         true},
        {"particles", 0.0f,
         [](Engine::RenderItem& item)
         {
             item.mesh = MakeTriangleMesh(true);
             item.particle = true;
         },
         true},
    };
    float id = 1;
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.name);
        // Draws and queue are both emptied, so the count at the end belongs to this row alone.
        renderer->draws.clear();
        Queue().Clear();
        Engine::RenderItem item = MakeItem(id++);
        item.color.w = row.alpha;
        item.range = 0;
        row.make(item);
        Queue().Add(item);
        Queue().Flush();
        EXPECT_EQ(DrawnIds(*renderer).size(), row.drawn ? 1u : 0u);
    }
}
