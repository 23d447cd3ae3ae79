/*
 * Checks text nodes: where each character's quad goes, the render item that is submitted, the
 * cases in which nothing is drawn, and saving and loading. MakeFont supplies a font with round
 * numbers, so that pen positions can be worked out by hand. The layout tests call Draw before they
 * read the mesh, where each byte of the string takes six vertices. The mesh's single range is
 * checked separately, since it has to exist before any Draw.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/core/Core_ClassRegistry.h"
#include "foundation/core/Core_MemoryFile.h"
#include "render/scene/Engine_Text.h"
#include "render/scene/Engine_TransformationGroup.h"
#include "tests/render/scene/SceneTestSupport.h"

using namespace SceneTest;

namespace
{
// A font of 16-unit cells on a 160-texel page: every glyph advances 10 with
// spacing 2, space advances 6, line height 20.
Core::Pointer<Engine::BitmapFont> MakeFont(float xOffset = 0.0f)
{
    Engine::GlyphTable table;
    table.header[Engine::GlyphTable::kCellSize] = 16;
    table.header[Engine::GlyphTable::kLineHeight] = 20;
    for (int i = 0; i < Engine::GlyphTable::kGlyphCount; ++i)
    {
        Engine::Glyph& glyph = table.glyphs[static_cast<size_t>(i)];
        // The codes start at 32, so glyph 0 is the space, which is why it alone gets the narrower
        // advance below.
        glyph.code = static_cast<uint16_t>(32 + i);
        glyph.width = 8;
        glyph.height = 12;
        glyph.advance = i == 0 ? 6 : 10;
        glyph.spacing = 2;
        glyph.xOffset = xOffset;
    }
    return new (__FILE__, __LINE__) Engine::BitmapFont("fixture", table, 160);
}

class TextTest : public SceneFixture
{
protected:
    TextTest()
    {
        scene->viewFrustum.SetProjection(Math::Matrix4::Perspective(45.0f, 640.0f / 480.0f, 1.0f, 1000.0f));
        group = new (__FILE__, __LINE__) Engine::TransformationGroup();
        // A depth of 500 lies between the near and far distances of 1 and 1000, so texts below
        // this group are in view until a test moves it.
        group->SetTransformation(Math::Matrix4::Translation(0, 0, -500));
        scene->AddChild(group.Get());
    }

    Core::Pointer<Engine::Text> Make(const std::string& string)
    {
        Core::Pointer<Engine::Text> text = new (__FILE__, __LINE__) Engine::Text(string.c_str(), false);
        text->SetFont(MakeFont());
        group->AddChild(text.Get());
        // Gives the new text the group's world matrix, which culling and the submitted item need.
        // Texts made earlier in the same test stay in the group, but the tests call Draw on one
        // text at a time.
        scene->UpdateScene(0.0f);
        return text;
    }

    // The left edge and bottom of the quad of character index i.
    static Math::Vector3D QuadOrigin(const Engine::Text& text, size_t i)
    {
        // The index counts bytes of the string, control characters included, as those take six
        // vertices too.
        return text.GetMesh()->vertices[6 * i];
    }

    Core::Pointer<Engine::TransformationGroup> group;
};
} // namespace

TEST_F(TextTest, GlyphsAdvanceWithSpacingAndCeiledOffsets)
{
    Core::Pointer<Engine::Text> text = Make("AB");
    text->Draw();
    EXPECT_FLOAT_EQ(QuadOrigin(*text, 0).x, 0.0f);
    // The pen goes to 10, then back to 8; B starts at 8 + 2.
    EXPECT_FLOAT_EQ(QuadOrigin(*text, 1).x, 10.0f);
    // The quad is as large as the font's cell, 16 x 16, and not as the glyph's 8 x 12, so its
    // right edge is at 10 + 16 = 26.
    EXPECT_FLOAT_EQ(text->GetMesh()->vertices[6 + 2].x, 26.0f) << "top right of B is one cell further";
    EXPECT_FLOAT_EQ(text->GetMesh()->vertices[6 + 2].y, 16.0f);

    // A fractional x offset counts as it is at the line's start, rounded up after.
    text->SetFont(MakeFont(1.5f));
    text->Draw();
    EXPECT_FLOAT_EQ(QuadOrigin(*text, 0).x, -1.5f);
    // The offset of 1.5 is rounded up to 2 and taken from B's place at 10, which gives 8. Without
    // the rounding it would be 8.5.
    EXPECT_FLOAT_EQ(QuadOrigin(*text, 1).x, 8.0f);
}

TEST_F(TextTest, ControlCharactersMoveThePenAsSpecified)
{
    struct Case
    {
        const char* text;
        size_t index; // of the character checked
        float x, y;
    };
    const Case cases[] = {
        {"A\nB", 2, 0, -20},   // line feed: down one line, back to x 0
        {"A\r\nB", 3, 0, -20}, // carriage return then line feed: the same
        {"A\rB", 2, 10, 0},    // a carriage return alone leaves the pen
        {"A B", 2, 16, 0},     // space advances 6 (pen 8 + 6 = 14, + spacing 2)
        {"A\tB", 2, 34, 0},    // tab: four space advances (8 + 24, + 2)
    };
    for (const Case& c : cases)
    {
        Core::Pointer<Engine::Text> text = Make(c.text);
        text->Draw();
        // A byte that draws nothing still takes its six vertices, so a character's place in the
        // string also gives its place in the mesh.
        ASSERT_EQ(text->GetMesh()->vertices.size(), 6 * std::string(c.text).size()) << c.text;
        // The spacing of 2 is added before a character that follows another on its line, but not
        // at the start of a line. B is therefore at 0 after a line feed and at 8 + 2 = 10 after a
        // lone carriage return.
        EXPECT_FLOAT_EQ(QuadOrigin(*text, c.index).x, c.x) << c.text;
        EXPECT_FLOAT_EQ(QuadOrigin(*text, c.index).y, c.y) << c.text;
        // Control characters leave six zero vertices.
        EXPECT_FLOAT_EQ(text->GetMesh()->vertices[6 * 1 + 2].x, 0.0f) << c.text;
    }
}

TEST_F(TextTest, OddBytesDrawTheSpaceCell)
{
    Core::Pointer<Engine::BitmapFont> font = MakeFont();
    const auto& space = font->GetGlyphTextureCoordinates(32);
    // Where char is signed, 200 is stored as -56, so an index made straight from the byte would be
    // negative. The 7 lies below the first code in the font, 32.
    for (char odd : {static_cast<char>(200), static_cast<char>(7)})
    {
        Core::Pointer<Engine::Text> text = Make(std::string(1, odd));
        // Uses the same font object that the expected coordinates were taken from.
        text->SetFont(font);
        text->Draw();
        const auto& uv = text->GetMesh()->textureCoordinates;
        ASSERT_EQ(uv.size(), 6u);
        // Four cell corners are spread over the six vertices of two triangles: vertex 2 takes
        // corner 2, and vertex 4 takes corner 3.
        EXPECT_FLOAT_EQ(uv[2].u, space[2].x) << int(odd);
        EXPECT_FLOAT_EQ(uv[2].v, space[2].y) << int(odd);
        EXPECT_FLOAT_EQ(uv[4].u, space[3].x) << int(odd);
    }
}

TEST_F(TextTest, ItemUsesTheTextEffectWithTheFontTexture)
{
    Core::Pointer<Engine::Text> text = Make("Hi");
    text->color = Math::Vector4D(0.5f, 0.25f, 1, 0);
    text->opacity = 0.75f;
    text->Draw();
    ASSERT_EQ(Queue().GetTransparentItems().size(), 1u);
    const Engine::RenderItem& item = Queue().GetTransparentItems()[0];
    EXPECT_EQ(item.effect, text->GetEffect());
    EXPECT_EQ(item.mesh, text->GetMesh());
    EXPECT_EQ(item.range, 0);
    // Two characters make 12 vertices, and the last index is inclusive, hence 11.
    EXPECT_EQ(text->GetMesh()->GetRange(0).lastIndex, 11);
    EXPECT_TRUE(text->GetMesh()->GetRange(0).transparent);
    EXPECT_FLOAT_EQ(item.color.w, 0.75f);
    EXPECT_TRUE(SameMatrix(item.worldMatrix, Math::Matrix4::Translation(0, 0, -500)));
    EXPECT_EQ(text->GetEffect()->GetTexture(1), text->GetFont()->GetTexture());
    ASSERT_EQ(text->GetMesh()->effects.size(), 1u);
    EXPECT_EQ(text->GetMesh()->effects[0], text->GetEffect());
}

TEST_F(TextTest, NotDrawnWithoutFontEmptyNearestCulledOrInvisible)
{
    Core::Pointer<Engine::Text> text = Make("Far");
    // Each Draw down to the check has one thing in its way: no font, an empty string, being
    // invisible, or lying out of view. Each obstacle is removed before the next is set up, so no
    // case hides behind another.
    text->SetFont(nullptr);
    text->Draw();
    text->SetFont(MakeFont());
    text->SetText("");
    text->Draw();
    text->SetText("Far");
    text->visible = false;
    text->Draw();
    text->visible = true;
    group->SetTransformation(Math::Matrix4::Translation(1e5f, 0, -500));
    scene->UpdateScene(0.0f);
    text->Draw();
    EXPECT_TRUE(Queue().GetTransparentItems().empty());
    text->screenSpace = true;
    text->Draw();
    EXPECT_EQ(Queue().GetOverlayItems().size(), 1u) << "head-up texts are never culled";

    Core::Pointer<Engine::Text> nearest = new (__FILE__, __LINE__) Engine::Text("x", true);
    nearest->SetFont(MakeFont());
    nearest->Draw();
    // The one item is still the head-up text from above, so the text with nearest filtering has
    // gone to neither list.
    EXPECT_EQ(Queue().GetOverlayItems().size(), 1u);
    EXPECT_TRUE(Queue().GetTransparentItems().empty());
}

TEST(TextStream, SavedFieldsComeBackAndTheRegistryMakesAnEmptyText)
{
    Core::Pointer<Engine::Text> text = new (__FILE__, __LINE__) Engine::Text("hello", true);
    text->color = Math::Vector4D(0.1f, 0.2f, 0.3f, 0.4f);
    text->opacity = 0.5f;
    text->anchor = Math::Point2D(3, 4);
    text->reserved[3] = 7;
    Core::MemoryFile out;
    out.WriteObject(text.Get());
    // The bytes go into a second stream so that the reader builds a new object instead of handing
    // back the one just written.
    Core::MemoryFile in(out.GetData(), out.GetSize());
    Core::Pointer<Engine::Text> loaded = in.ReadObjectAs<Engine::Text>();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->GetText(), "hello");
    EXPECT_TRUE(loaded->GetNearestFiltering());
    EXPECT_FLOAT_EQ(loaded->color.z, 0.3f);
    EXPECT_FLOAT_EQ(loaded->opacity, 0.5f);
    EXPECT_FLOAT_EQ(loaded->anchor.y, 4.0f);
    // This element was never set and reads 1, so the 7 in the next one must have come through the
    // stream.
    EXPECT_FLOAT_EQ(loaded->reserved[2], 1.0f);
    EXPECT_FLOAT_EQ(loaded->reserved[3], 7.0f);
    EXPECT_TRUE(loaded->GetFont()) << "a text saved without a font gets the default one";

    Core::Pointer<Core::Object> made = Core::ClassRegistry::Create("Engine::Text");
    auto* empty = dynamic_cast<Engine::Text*>(made.Get());
    ASSERT_NE(empty, nullptr);
    EXPECT_TRUE(empty->GetText().empty());
    EXPECT_FALSE(empty->GetNearestFiltering());
}

// The mesh's one range exists from construction, so an item queued before
// the first layout names a range the mesh has.
TEST(TextMesh, HasItsOneTransparentRangeBeforeAnyLayout)
{
    struct Case
    {
        const char* text;
        int32_t lastIndex;
    };
    // The last index is 6 * length - 1, which gives 17, 5 and, for an empty string, -1. A last
    // index below the first marks a range without vertices.
    for (const Case& c : {Case{"abc", 17}, Case{"a", 5}, Case{"", -1}})
    {
        Core::Pointer<Engine::Text> text = new (__FILE__, __LINE__) Engine::Text(c.text, false);
        const auto& ranges = text->GetMesh()->ranges;
        ASSERT_EQ(ranges.size(), 1u) << c.text;
        EXPECT_EQ(ranges[0].firstIndex, 0) << c.text;
        EXPECT_EQ(ranges[0].lastIndex, c.lastIndex) << c.text;
        EXPECT_TRUE(ranges[0].transparent) << c.text;
    }
    Core::Pointer<Core::Object> made = Core::ClassRegistry::Create("Engine::Text");
    auto* empty = dynamic_cast<Engine::Text*>(made.Get());
    ASSERT_NE(empty, nullptr);
    ASSERT_EQ(empty->GetMesh()->ranges.size(), 1u);
    EXPECT_EQ(empty->GetMesh()->ranges[0].lastIndex, -1);
}
