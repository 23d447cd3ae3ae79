/*
 * Checks that a text takes its bitmap font from a path, keeps its string in a scene node, and
 * survives cloning and saving. Fonts are written to disk by the tests and recognised by their cell
 * size: kFontCell when the glyph files were found, 0 when they were not. The last test sends a
 * text through a byte record and back, with its font in the game's own fonts folder.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <unistd.h>

#include "foundation/core/Core_ClassRegistry.h"
#include "framework/drawn/Zemira_Text.h"
#include "gui/Gui_ResourcePaths.h"
#include "tests/framework/support/DrawnObjectsTestSupport.h"
#include "tests/framework/support/ObjectStreams.h"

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
    // Compares the pointers, so an equal font loaded a second time would fail.
    EXPECT_EQ(second.GetNode()->GetFont(), loaded);
    EXPECT_EQ(first.GetNode()->parent, first.GetSceneNode().Get());

    // A path without files still gives a font object, so the node's font can be dereferenced here;
    // only its cell size of 0 tells that nothing was loaded.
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
    // Cloning the node stops at the font: both nodes point to the same one, while their strings
    // are independent, as the change to the copy shows next.
    EXPECT_EQ(copy->GetNode()->GetFont(), text.GetNode()->GetFont());
    copy->SetText("third");
    EXPECT_EQ(text.GetText(), "second");

    // Creating by class name uses no font path or string, so the text has to start out empty.
    Core::Pointer<Core::Object> made = Core::ClassRegistry::Create("Zemira::Text");
    auto* registered = dynamic_cast<Zemira::Text*>(made.Get());
    ASSERT_NE(registered, nullptr);
    EXPECT_EQ(registered->GetText(), "");
}
// A text whose font lives in the game's fonts folder keeps only the font's
// name in its record; loaded, it finds the font in that folder again. Its
// visibility comes back as it was saved.
TEST(TextTest, ASavedTextFindsItsFontInTheFontsFolderAndStaysAsVisibleAsItWas)
{
    DrawnLevel scene;
    // The process id keeps test runs going on at the same time out of each other's folders.
    const std::string name = "SavedText" + std::to_string(::getpid());
    std::string folder = (GUI::GetFontFolder() + "\\" + name.c_str()).c_str();
    // The game's paths use backslashes, which std::filesystem on a POSIX system takes for ordinary
    // characters of a name, not for separators.
    std::replace(folder.begin(), folder.end(), '\\', '/');
    std::filesystem::create_directories(folder);
    DrawnTest::WriteFontFiles(folder + "/" + name, {{'A', DrawnTest::kRed}});
    const Core::String fontPath = GUI::GetFontPath(name.c_str());

    for (const bool visible : {false, true})
    {
        SCOPED_TRACE(visible ? "visible" : "invisible");
        Zemira::Text text("A", fontPath);
        // Makes sure that the path leads to the written files before anything is saved; otherwise
        // the check after loading would say nothing about the record.
        ASSERT_EQ(text.GetNode()->GetFont()->GetCellSize(), DrawnTest::kFontCell);
        text.SetVisible(visible);
        const FrameworkTest::Bytes bytes = FrameworkTest::WriteObjectBytes(&text);
        // Built from the byte range and not from a C string, so zero bytes in the record do not
        // cut the search short.
        const std::string record(bytes.begin(), bytes.end());
        EXPECT_EQ(record.find(GUI::GetFontFolder().c_str()), std::string::npos)
            << "the name alone, not where it was";
        EXPECT_NE(record.find(name), std::string::npos);

        // Starts as true so that the reader has to clear it; a flag left untouched counts as a
        // failure.
        bool failed = true;
        Core::Pointer<Zemira::Text> loaded = FrameworkTest::ReadObjectBytes<Zemira::Text>(bytes, &failed);
        ASSERT_NE(loaded, nullptr);
        EXPECT_FALSE(failed);
        const Core::Pointer<Engine::BitmapFont>& font = loaded->GetNode()->GetFont();
        ASSERT_NE(font, nullptr);
        EXPECT_EQ(font->GetName(), fontPath);
        EXPECT_EQ(font->GetCellSize(), DrawnTest::kFontCell) << "the glyphs of the folder's files";
        EXPECT_EQ(loaded->GetText(), "A");
        EXPECT_EQ(loaded->GetVisible(), visible);
        EXPECT_EQ(loaded->GetNode()->GetVisible(), visible) << "the drawn text too";
    }
    // This folder lies among the game's fonts and not in the scene's temporary folder, so the test
    // removes it itself.
    std::filesystem::remove_all(folder);
}
} // namespace
