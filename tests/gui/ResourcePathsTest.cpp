/*
 * Checks how resource names become paths below the executable's directory, and how paths from
 * saved data are brought back there. The builders join fixed folders and a name with backslashes,
 * and return an empty string when the name is not a single plain component. Resolving a saved path
 * either keeps it or hands its last component to one of those builders, so both routes obey the
 * same name rule. The last test opens built paths through the platform layer, which has to accept
 * the backslashes.
 */
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "foundation/pal/PAL_FileSystem.h"
#include "gui/Gui_ResourcePaths.h"
#include "tests/gui/GuiTestSupport.h"

namespace
{
TEST(ResourcePathsTest, PathsAreBuiltUnderTheExecutablesResourceFolder)
{
    const std::string d = PAL::GetExecutableDirectory();
    struct Case
    {
        Core::String path;
        std::string expected;
    };
    // Font and skin paths use the name twice, as folder and as base name, and carry no extension;
    // the caller appends one. The skin, overlay and cursor file functions take a complete file
    // name instead.
    const Case cases[] = {
        {GUI::GetResourceFolderName(), "Resources"},
        {GUI::GetSkinFolder(), d + "\\Resources\\Skins"},
        {GUI::GetOverlayFolder(), d + "\\Resources\\Skins\\Overlays"},
        {GUI::GetFontFolder(), d + "\\Resources\\Fonts"},
        {GUI::GetCursorFolder(), d + "\\Resources\\Cursors"},
        {GUI::GetFontPath("DefaultFont"), d + "\\Resources\\Fonts\\DefaultFont\\DefaultFont"},
        {GUI::GetSkinPath("Blue"), d + "\\Resources\\Skins\\Blue\\Blue"},
        {GUI::GetSkinFile("Blue.gui"), d + "\\Resources\\Skins\\Blue.gui"},
        {GUI::GetOverlayFile("Gray.png"), d + "\\Resources\\Skins\\Overlays\\Gray.png"},
        {GUI::GetCursorFile("Arrow.png"), d + "\\Resources\\Cursors\\Arrow.png"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.path.ToStdString(), c.expected);
}

TEST(ResourcePathsTest, NamesThatWouldLeaveTheirFolderGiveNoPath)
{
    // The entry x..y has no separator and is still refused: two dots in a row are enough, wherever
    // they stand.
    const char* refused[] = {"",          "..",   "../../etc/passwd", "a/b",  "a\\b", "/etc/passwd",
                             "\\Windows", "x..y", "Skin/..",          "C:\\x"};
    for (const char* name : refused)
    {
        EXPECT_FALSE(GUI::IsPlainResourceName(name)) << name;
        EXPECT_TRUE(GUI::GetFontPath(name).empty()) << name;
        EXPECT_TRUE(GUI::GetSkinPath(name).empty()) << name;
        EXPECT_TRUE(GUI::GetSkinFile(name).empty()) << name;
        EXPECT_TRUE(GUI::GetOverlayFile(name).empty()) << name;
        EXPECT_TRUE(GUI::GetCursorFile(name).empty()) << name;
    }
    // The explicit length of 10 keeps the zero byte and the four characters after it. Without it
    // the string would end at Arrow, a valid name.
    EXPECT_TRUE(GUI::GetCursorFile(Core::String("Arrow\0.png", 10)).empty())
        << "a zero byte ends the name early";
    for (const char* name : {"Arrow.png", ".hidden", "Default Form Skin", "a.b.c"})
        EXPECT_FALSE(GUI::GetCursorFile(name).empty()) << name;
}

TEST(ResourcePathsTest, SavedPathsStayInsideTheExecutablesDirectory)
{
    const std::string d = PAL::GetExecutableDirectory();
    struct Case
    {
        std::string stored;
        Core::String expected;
    };
    // A path is kept when it starts with the directory, a separator follows and it holds no double
    // dot. The separator matters: a sibling folder whose name merely begins with the directory's,
    // as in the case with Other, would pass a bare prefix test. The Animations case shows that the
    // folder function plays no part when a path is kept.
    const Case cases[] = {
        // Kept: what this installation wrote, wherever under its directory.
        {d + "\\Resources\\Cursors\\Arrow.png", GUI::GetCursorFile("Arrow.png")},
        {d + "\\Resources\\Animations\\Picture.png", (d + "\\Resources\\Animations\\Picture.png").c_str()},
        {d + "/Resources/Cursors/Arrow.png", (d + "/Resources/Cursors/Arrow.png").c_str()},
        {"", ""},
        // Rebuilt in the folder from the last component.
        {"C:\\Game\\Resources\\Cursors\\Hand.png", GUI::GetCursorFile("Hand.png")},
        {"/etc/Hand.png", GUI::GetCursorFile("Hand.png")},
        {"Hand.png", GUI::GetCursorFile("Hand.png")},
        {d + "\\Resources\\..\\..\\Hand.png", GUI::GetCursorFile("Hand.png")},
        {d + "/../Hand.png", GUI::GetCursorFile("Hand.png")},
        {d + "Other\\Hand.png", GUI::GetCursorFile("Hand.png")},
        // Nothing when the last component is no plain name.
        {d + std::string("\\Hand.png\0x", 11), ""},
        {d + "\\Resources\\..", ""},
        {"\\..", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GUI::ResolveSavedResourcePath(Core::String(c.stored), &GUI::GetCursorFile), c.expected)
            << c.stored;
}

TEST(ResourcePathsTest, ThePlatformLayerOpensThePathsAtTheFileBoundary)
{
    GuiTest::WriteResourceTree();
    // The engine's '\' paths reach the files the tree holds under '/'.
    const Core::String paths[] = {GUI::GetCursorFile("Arrow.png"), GUI::GetOverlayFile("Gray.png"),
                                  GUI::GetSkinPath("DefaultFormSkin") + ".gui",
                                  GUI::GetFontPath("DefaultFont") + ".fbf"};
    for (const Core::String& path : paths)
    {
        // Without a backslash in the path, a successful open would say nothing about the
        // separators being translated.
        ASSERT_NE(path.find('\\'), Core::String::npos);
        std::FILE* file = PAL::OpenFile(path.c_str(), "rb");
        EXPECT_NE(file, nullptr) << path.c_str();
        // The check above does not end the test, so the remaining paths are still tried, and
        // fclose must not be given a null pointer.
        if (file)
            std::fclose(file);
    }
}
} // namespace
