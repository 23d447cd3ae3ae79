/*
 * Checks the file layer that accepts paths with backslashes and any letter case and maps them to a
 * Linux file system. Pure path functions are tested on strings alone, while the rest work in a
 * temporary directory that is created and deleted for each test. Files are set up and inspected
 * with the standard library, so the functions under test are not used to confirm themselves.
 * Failure is reported by return value: false, a null file, or a list with nothing added.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/pal/PAL_FileSystem.h"

namespace
{
namespace fs = std::filesystem;

// A private directory tree, removed afterwards.
struct TempTree : ::testing::Test
{
    fs::path root;
    void SetUp() override
    {
        // mkdtemp overwrites the X characters with the name it chose, so this has to be a writable
        // array and not a pointer to a literal.
        char pattern[] = "/tmp/pal_fs_XXXXXX";
        ASSERT_NE(mkdtemp(pattern), nullptr);
        root = pattern;
    }
    void TearDown() override { fs::remove_all(root); }
    // Creates missing parent directories and replaces existing content. A failed assertion leaves
    // this helper only; the calling test carries on.
    void Touch(const fs::path& path, const char* text = "x")
    {
        fs::create_directories(path.parent_path());
        FILE* f = std::fopen(path.c_str(), "wb");
        ASSERT_NE(f, nullptr);
        std::fputs(text, f);
        std::fclose(f);
    }
    std::vector<std::string> List(const std::string& directory)
    {
        std::vector<Core::String> names;
        PAL::ListDirectory(directory.c_str(), names);
        std::vector<std::string> sorted;
        for (const Core::String& n : names)
            sorted.push_back(n.ToStdString());
        // Directories are read in no fixed order, so the names are sorted. Byte order puts the
        // dots first and capitals before small letters, hence "Sub" before "a.png".
        std::sort(sorted.begin(), sorted.end());
        return sorted;
    }
};

TEST(FileSystem, ExecutableNameAndDirectoryComeFromTheRunningProcess)
{
    // Linux exposes the running program as this link, which gives an answer independent of the
    // functions tested.
    std::string self = fs::read_symlink("/proc/self/exe").string();
    EXPECT_EQ(std::string(PAL::GetExecutableName()), fs::path(self).filename().string());
    EXPECT_EQ(std::string(PAL::GetExecutableDirectory()), fs::path(self).parent_path().string());
    EXPECT_NE(std::string(PAL::GetExecutableDirectory()).back(), '/');
}

TEST(FileSystem, SplitsAFullPathAtItsLastSeparator)
{
    struct Case
    {
        const char *path, *directory, *name;
    };
    // Either kind of slash separates, and the last one of either kind is the split. In the final
    // row that is a backslash, and the remaining one in the directory part is turned into a slash.
    const Case cases[] = {
        {"C:\\Games\\app.exe", "C:/Games", "app.exe"},
        {"/opt/game/the_varnok", "/opt/game", "the_varnok"},
        {"app.exe", "app.exe", "app.exe"}, // no separator: the whole path for both
        {"/usr\\mixed/dir\\run", "/usr/mixed/dir", "run"},
    };
    for (const Case& c : cases)
    {
        std::string directory, name;
        PAL::SplitExecutablePath(c.path, directory, name);
        EXPECT_EQ(directory, c.directory) << c.path;
        EXPECT_EQ(name, c.name) << c.path;
    }
}

TEST(FileSystem, BackslashesBecomeSlashes)
{
    EXPECT_EQ(PAL::ToSystemPath("/game\\Resources\\Fonts\\DefaultFont"), "/game/Resources/Fonts/DefaultFont");
    EXPECT_EQ(PAL::ToSystemPath(""), "");
    // A null pointer is accepted and treated like an empty path.
    EXPECT_EQ(PAL::ToSystemPath(nullptr), "");
}

TEST_F(TempTree, ListsEveryEntryWithDotAndDotDot)
{
    EXPECT_EQ(List(root.string()), std::vector<std::string>({".", ".."}));
    Touch(root / "b.txt");
    Touch(root / "a.png");
    fs::create_directory(root / "Sub");
    EXPECT_EQ(List(root.string()), std::vector<std::string>({".", "..", "Sub", "a.png", "b.txt"}));
    // Engine paths with backslashes work too, and entries are appended.
    std::vector<Core::String> names{"kept"};
    PAL::ListDirectory((root.string() + "\\Sub").c_str(), names);
    // "kept" plus the two dot entries of the empty Sub directory; the list is not cleared first.
    EXPECT_EQ(names.size(), 3u);
    EXPECT_EQ(names[0], "kept");
}

TEST_F(TempTree, AMissingDirectoryAddsNothing)
{
    EXPECT_TRUE(List((root / "missing").string()).empty());
    Touch(root / "file");
    // A path that names a plain file is handled like a missing directory.
    EXPECT_TRUE(List((root / "file").string()).empty());
}

TEST_F(TempTree, TellsDirectoriesFromFiles)
{
    Touch(root / "Saves" / "slot1_gameSaved");
    EXPECT_TRUE(PAL::IsDirectory(root.c_str()));
    EXPECT_TRUE(PAL::IsDirectory((root.string() + "\\Saves").c_str()));
    EXPECT_FALSE(PAL::IsDirectory((root / "Saves" / "slot1_gameSaved").c_str()));
    EXPECT_FALSE(PAL::IsDirectory((root / "nothing").c_str()));
    // Neither an ordinary file nor a missing path counts as a system file.
    EXPECT_FALSE(PAL::IsSystemFile((root / "Saves" / "slot1_gameSaved").c_str()));
    EXPECT_FALSE(PAL::IsSystemFile((root / "nothing").c_str()));
}

TEST_F(TempTree, FindsFilesWhoseLetterCaseDiffers)
{
    Touch(root / "Resources" / "Fonts" / "DefaultFont.fbf", "font");
    std::string exact = (root / "Resources" / "Fonts" / "DefaultFont.fbf").string();
    EXPECT_EQ(PAL::ResolvePath(exact.c_str()), exact);

    // Every part below the root differs in case, so the search has to match each directory as well
    // as the file name. On a case-sensitive file system a direct open would fail.
    std::string wrongCase = root.string() + "\\resources\\FONTS\\defaultfont.FBF";
    EXPECT_EQ(PAL::ResolvePath(wrongCase.c_str()), exact);
    FILE* f = PAL::OpenFile(wrongCase.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    // Zero-filled and longer than the four bytes read, so the text is terminated for the string
    // comparison.
    char text[8] = {};
    EXPECT_EQ(std::fread(text, 1, 4, f), 4u);
    std::fclose(f);
    EXPECT_STREQ(text, "font");

    // Nothing matches: the mapped path comes back, and opening fails.
    std::string missing = root.string() + "\\Resources\\Fonts\\Other.fbf";
    EXPECT_EQ(PAL::ResolvePath(missing.c_str()), PAL::ToSystemPath(missing.c_str()));
    EXPECT_EQ(PAL::OpenFile(missing.c_str(), "rb"), nullptr);
}

TEST_F(TempTree, NewFilesAreCreatedBesideExistingDirectories)
{
    fs::create_directory(root / "Saves");
    // The file does not exist yet, so only its directory can be matched: "saves" must resolve to
    // "Saves". Otherwise the open would fail, since opening for writing creates no directories.
    std::string target = root.string() + "\\saves\\new_gameSaved";
    FILE* f = PAL::OpenFile(target.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_TRUE(fs::exists(root / "Saves" / "new_gameSaved"));
}
} // namespace

// TempTree is declared in an unnamed namespace, yet it can be used here because such names are
// visible in the rest of the same source file.
TEST_F(TempTree, MakesReplacesAndRemovesFiles)
{
    const std::string saves = root.string() + "\\Saves";
    EXPECT_TRUE(PAL::MakeDirectory(saves.c_str()));
    EXPECT_TRUE(PAL::MakeDirectory(saves.c_str())) << "one that exists is fine";
    EXPECT_TRUE(fs::is_directory(root / "Saves"));
    // Only the last level is created, so a missing parent makes the call fail.
    EXPECT_FALSE(PAL::MakeDirectory((root.string() + "\\No\\Parent").c_str()));
    Touch(root / "plain");
    EXPECT_FALSE(PAL::MakeDirectory((root / "plain").c_str())) << "a file stands there";

    Touch(root / "Saves" / "slot", "old");
    Touch(root / "Saves" / "slot.tmp", "new");
    // The target already exists and is overwritten; afterwards the source name is gone, as with a
    // rename.
    EXPECT_TRUE(PAL::ReplaceFile((saves + "\\slot.tmp").c_str(), (saves + "\\slot").c_str()));
    EXPECT_FALSE(fs::exists(root / "Saves" / "slot.tmp"));
    EXPECT_EQ(fs::file_size(root / "Saves" / "slot"), 3u);
    // When the source is missing the call fails and the old target must survive, so a failed save
    // does not cost the previous one.
    EXPECT_FALSE(PAL::ReplaceFile((saves + "\\gone").c_str(), (saves + "\\slot").c_str()));
    EXPECT_TRUE(fs::exists(root / "Saves" / "slot"));

    EXPECT_TRUE(PAL::RemoveFile((saves + "\\slot").c_str()));
    // The file was removed by the line above, and removing a missing file counts as failure.
    EXPECT_FALSE(PAL::RemoveFile((saves + "\\slot").c_str()));
}
