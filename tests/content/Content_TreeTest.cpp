// The tree beside the executable holds exactly the files the game opens, under
// their exact names, and the generator writes the same bytes every time.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <set>
#include <unistd.h>

#include "tests/content/ContentTree.h"

using namespace ContentTest;
namespace fs = std::filesystem;

namespace
{
// Builds the reference list by hand, as paths relative to Resources with forward slashes, the same
// form FilesUnder returns, so the two sets compare as plain strings. Being a set, it would
// silently merge a name entered twice; the size check in the first test is what exposes that.
std::set<std::string> ExpectedResources()
{
    std::set<std::string> files;
    const char* sheets[] = {
        "REDGLOW",        "YES",           "NO",         "FILMGRID",   "FILMGRAIN",   "TOGGLEFULLSCREEN",
        "TOGGLESOUND",    "RESUMEGAME",    "QUITGAME",   "RETICULE",   "ROOM",        "ITEM",
        "TRIGGER",        "BULLET",        "SHADOW",     "SPOTLIGHT",  "FADE",        "CEILING",
        "COMPASS",        "MENU",          "CONTROLS",   "CREDITS",    "STARTBUTTON", "TIMETRIAL",
        "CONTROLSBUTTON", "CREDITSBUTTON", "EXITBUTTON", "FULLSCREEN", "MUTE",        "BACKBUTTON",
        "CURSOR",         "INTRO",         "TUTORIAL1",  "TUTORIAL2",  "TUTORIAL3",   "TUTORIAL4",
        "TUTORIAL5",      "BRASSWICK",     "ZEMIRA",     "HALVARD"};
    for (const char* s : sheets)
        files.insert(std::string("Animations/") + s + ".png");
    // Two names times eight facings give 16 sheets, such as PLAYERFRONTLEFT.png.
    for (const char* who : {"PLAYER", "ENEMY"})
        for (const char* facing :
             {"FRONT", "BACK", "LEFT", "RIGHT", "FRONTLEFT", "FRONTRIGHT", "BACKLEFT", "BACKRIGHT"})
            files.insert(std::string("Animations/") + who + facing + ".png");
    files.insert("ParticleSystems/Particle_Texture.png");
    files.insert("ParticleSystems/120px-Sparkle_sprite2.png");
    files.insert("Fonts/DefaultFont/DefaultFont.png");
    files.insert("Fonts/DefaultFont/DefaultFont.fbf");
    const char* sounds[] = {"59 - Synth Energy Zap #6- Single Burst. Slower And Lower Pitched Than Fx 58.wav",
                            "66 - Heart Beat, Slow- 63 Beats Per Minute.wav",
                            "67 - Heart Beat, Medium- 80 Beats Per Minute.wav",
                            "68 - Heart Beat, Fast- 106 Beats Per Minute.wav",
                            "69 - Heart Beat, Very Fast- 158 Beats Per Minute.wav",
                            "Menu_Horror11.wav",
                            "enemyDie.wav",
                            "hitPlayer.wav",
                            "Book_PageTurn08.wav",
                            "Paper_MapFold1.wav",
                            "Book_PageTurn08_0.wav"};
    for (const char* s : sounds)
        files.insert(std::string("Sounds/") + s);
    files.insert("JukeBoxes/JukeBox0/11 - Machine Hum With Very Low Frequency.wav");
    files.insert("JukeBoxes/JukeBox1/51 - Just For Me.wav");
    // Five levels of three layers give 15 files, from level0_layer0.txt to level4_layer2.txt.
    for (int level = 0; level < 5; ++level)
        for (int layer = 0; layer < 3; ++layer)
            files.insert("Layers Collisions/level" + std::to_string(level) + "_layer" +
                         std::to_string(layer) + ".txt");
    files.insert("GameIcon/GameIcon.ico");
    files.insert("Cursors/Arrow.png");
    return files;
}

// Collects regular files at any depth, as paths relative to root. Directories are not recorded, so
// an empty one goes unnoticed by the tests.
std::set<std::string> FilesUnder(const fs::path& root)
{
    std::set<std::string> files;
    // The directory iterator throws on a missing root; an empty set instead lets the caller's
    // comparisons report what is absent.
    if (!fs::exists(root))
        return files;
    for (const auto& e : fs::recursive_directory_iterator(root))
        if (e.is_regular_file())
            files.insert(fs::relative(e.path(), root).generic_string());
    // generic_string above keeps the separators as forward slashes, matching the hand-written
    // names.
    return files;
}
} // namespace

TEST(ContentTree, HoldsExactlyTheFilesTheGameOpens)
{
    std::set<std::string> expected = ExpectedResources();
    // 40 single sheets, 16 facings, 2 particle images, 2 font files, 11 sounds, 2 music pieces, 15
    // layers, the icon and the arrow make 90. Adding or dropping a resource means changing this
    // number along with the list.
    ASSERT_EQ(expected.size(), 90u);
    std::set<std::string> actual = FilesUnder(TreePath("Resources"));
    // Checking each direction in its own loop names every missing and every unexpected file,
    // rather than only saying that the sets differ.
    for (const std::string& f : expected)
        EXPECT_TRUE(actual.count(f)) << "missing: Resources/" << f;
    for (const std::string& f : actual)
        EXPECT_TRUE(expected.count(f)) << "unexpected: Resources/" << f;

    std::set<std::string> scripts = FilesUnder(TreePath("Scripts"));
    std::set<std::string> story = {"intro.varnok", "act2.varnok",   "act3.varnok",   "act4.varnok",
                                   "act5.varnok",  "report.varnok", "report2.varnok"};
    EXPECT_EQ(scripts, story);
}

TEST(ContentTree, GeneratorWritesTheSameBytesEveryTime)
{
    // The process id in the name keeps test processes running at the same time out of each other's
    // output.
    fs::path again = fs::temp_directory_path() / ("content_again_" + std::to_string(::getpid()));
    // Leftovers from an earlier process with the same id would otherwise be counted as generated
    // files. Removing a path that does not exist is not an error.
    fs::remove_all(again);
    // Both paths are quoted because the shell would split them at spaces.
    std::string command = std::string("\"") + CONTENT_GENERATOR + "\" \"" + again.string() + "\"";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::set<std::string> files = FilesUnder(again / "Resources");
    // Comparing the names first catches a file present on one side only; the loop then compares
    // contents byte for byte. Only Resources is compared here, not Scripts.
    EXPECT_EQ(files, FilesUnder(TreePath("Resources")));
    for (const std::string& f : files)
        EXPECT_TRUE(ReadBytes((again / "Resources" / f).string()) == ReadBytes(TreePath("Resources/" + f)))
            << "differs: " << f;
    fs::remove_all(again);
}
