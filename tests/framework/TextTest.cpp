/*
 * Checks that a Zemira::Text keeps its string, font and head-up flag in a node below its own scene
 * node, by setting values on the text and reading them from the node. Each test makes a DrawnLevel
 * first, as it supplies the folder the font files are written to.
 */
#include <gtest/gtest.h>

#include "foundation/core/Core_ClassRegistry.h"
#include "framework/Zemira_Text.h"
#include "tests/framework/DrawnObjectsTestSupport.h"

using DrawnTest::DrawnLevel;

namespace
{
// Texts find their font in the application's font cache by path: the first
// text loads it from the path's files, later ones share it.
TEST(TextTest, TextsOfOneFontPathShareTheFontTheCacheLoadedFromThatPath)
{
    DrawnLevel scene;
    const std::string font = DrawnTest::WriteFont(scene.folder, "Blocks", {{'A', DrawnTest::kRed}});
    Zemira::Text first("one", font.c_str());
    Zemira::Text second("two", font.c_str());
    const Core::Pointer<Engine::BitmapFont>& loaded = first.GetNode()->GetFont();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->GetCellSize(), DrawnTest::kFontCell) << "the glyph table of the path";
    EXPECT_NE(loaded->GetTexture(), nullptr) << "the page of the path";
    EXPECT_EQ(second.GetNode()->GetFont(), loaded);
    EXPECT_EQ(first.GetNode()->parent, first.GetSceneNode().Get());

    // A path without files still yields a font object, so callers can use GetFont without a null
    // check.
    Zemira::Text missing("drawn by nobody", scene.folder.Path("NoSuchFont").c_str());
    EXPECT_EQ(missing.GetNode()->GetFont()->GetCellSize(), 0) << "a font without glyphs";
}

TEST(TextTest, TheStringAndTheHeadUpFlagLiveInTheNodeAndACopyClonesIt)
{
    DrawnLevel scene;
    const std::string font = DrawnTest::WriteFont(scene.folder, "Blocks", {});
    Zemira::Text text("first", font.c_str());
    EXPECT_EQ(text.GetText(), "first");
    text.SetText("second");
    EXPECT_EQ(text.GetNode()->GetText(), "second");
    EXPECT_FALSE(text.IsHUDObject());
    text.SetHUDObject(true);
    EXPECT_TRUE(text.GetNode()->screenSpace);

    Core::Pointer<Zemira::Text> copy = static_cast<Zemira::Text*>(text.Clone());
    EXPECT_NE(copy->GetNode(), text.GetNode());
    EXPECT_EQ(copy->GetNode()->parent, copy->GetSceneNode().Get());
    EXPECT_EQ(copy->GetText(), "second");
    EXPECT_TRUE(copy->IsHUDObject());
    // The node is cloned but the font is not: both nodes point to the same one.
    EXPECT_EQ(copy->GetNode()->GetFont(), text.GetNode()->GetFont());
    copy->SetText("third");
    EXPECT_EQ(text.GetText(), "second");

    // Made by class name alone, without text or font arguments. The pointer keeps the object alive
    // while the raw cast result is used.
    Core::Pointer<Core::Object> made = Core::ClassRegistry::Create("Zemira::Text");
    auto* registered = dynamic_cast<Zemira::Text*>(made.Get());
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->GetText(), "");
}
} // namespace
