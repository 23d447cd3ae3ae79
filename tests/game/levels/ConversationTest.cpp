#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "foundation/core/Core_Time.h"
#include "foundation/input/Input_KeyTable.h"
#include "foundation/pal/PAL_FileSystem.h"
#include "game/levels/The_Varnok_ConversationEngine.h"
#include "game/levels/The_Varnok_StoryScript.h"
#include "tests/game/support/PlayTestSupport.h"

namespace
{
using GameTest::ScriptFolder;
using GameTest::SmallGame;

// The play level's conversation text alone in its HUD layer.
struct ConversationGame
{
    ConversationGame()
        : small(
              [](Zemira::Level& level)
              {
                  auto* text = new ConversationEngine("MyText", "");
                  text->SetName("ConversationObject");
                  GameTest::AddLayer(level, "level1_HUD").AddGameObject(text);
              })
    {
    }

    ConversationEngine& Text() const { return *FindObject<ConversationEngine>("ConversationObject"); }
    std::string Shown() const { return Text().GetText().ToStdString(); }
    MyGame& State() const { return *small.game; }

    // Updates until the conversation index moves on (at most `limit`
    // updates), collecting every line that was shown in full.
    std::vector<std::string> PlayToEnd(int32_t limit = 5000)
    {
        std::vector<std::string> lines;
        const int32_t index = State().conversationIndex;
        for (int32_t i = 0; i < limit && State().conversationIndex == index; ++i)
        {
            small.Update();
            const ConversationEngine& text = Text();
            const bool complete =
                !text.line.empty() && text.revealIndex == static_cast<int32_t>(text.line.size());
            if (complete)
                lines.push_back(Shown());
        }
        return lines;
    }

    ScriptFolder scripts;
    SmallGame small;
};

TEST(StoryScriptTest, ReadsTheWorkingDirectoryFirstThenBesideTheProgramAndAMissingFileAsEmpty)
{
    ScriptFolder scripts;
    scripts.Write("intro.varnok", "from the working directory\n");
    StoryScript script;
    EXPECT_TRUE(script.Open("intro.varnok"));
    EXPECT_EQ(script.ReadLine(), "from the working directory");

    // The game's own act files lie beside the program.
    const std::string besideProgram = std::string(PAL::GetExecutableDirectory()) + "/Scripts/act2.varnok";
    std::string expected;
    std::getline(std::ifstream(besideProgram), expected);
    ASSERT_FALSE(expected.empty()) << besideProgram;
    EXPECT_TRUE(script.Open("act2.varnok"));
    EXPECT_EQ(script.ReadLine().ToStdString(), expected);

    EXPECT_FALSE(script.Open("no-such-story.varnok"));
    EXPECT_TRUE(script.IsOpen());
    EXPECT_EQ(script.ReadLine(), "");
    script.Close();
    EXPECT_FALSE(script.IsOpen());
}

// A line of n characters types in n + 1 updates, stays 2000 ms after the
// last step, fades over 41 updates, and the 41st begins the next line.
TEST(ConversationTest, TypesALineHoldsItTwoSecondsAndFadesItOutIn41Updates)
{
    ConversationGame play;
    play.scripts.Write("intro.varnok", "abc\nde\n");
    play.small.Begin();

    std::vector<std::string> typed;
    for (int i = 0; i < 4; ++i)
    {
        play.small.Update();
        typed.push_back(play.Shown());
    }
    EXPECT_EQ(typed, (std::vector<std::string>{"a", "ab", "abc", "abc"}));
    EXPECT_EQ(play.Text().revealIndex, 4);
    const uint32_t lastStep = play.Text().lastStepTime;

    // The hold: full opacity until the first update 2000 ms after the last step.
    uint32_t now = Core::GetMilliseconds();
    while (play.Text().GetOpacity() == 1.0f)
    {
        ASSERT_LT(now - lastStep, 2000u) << "the fade started late";
        now = Core::GetMilliseconds();
        play.small.Update();
    }
    EXPECT_GE(now - lastStep, 2000u);
    EXPECT_FLOAT_EQ(play.Text().GetOpacity(), 0.975f);
    EXPECT_EQ(play.Shown(), "abc");

    int32_t fadingUpdates = 1;
    while (play.Shown() == "abc" && fadingUpdates < 100)
    {
        play.small.Update();
        ++fadingUpdates;
    }
    EXPECT_EQ(fadingUpdates, 41);
    EXPECT_EQ(play.Shown(), "d");
    EXPECT_EQ(play.Text().GetOpacity(), 1.0f);
    EXPECT_EQ(play.State().conversationIndex, 1);
}

// The first empty line or the end of the file ends a conversation, which
// moves the conversation index on; '\r' before '\n' is dropped.
TEST(ConversationTest, TheFirstEmptyLineOrTheEndOfTheFileEndsTheConversation)
{
    struct Case
    {
        const char* file;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"", {}},
        {"\nnever shown\n", {}},
        {"one\r\ntwo\r\n", {"one", "two"}},
        {"one\n\nnever shown\n", {"one"}},
        {"no line feed", {"no line feed"}},
        {"carriage\rreturn\r", {"carriage\rreturn\r"}},
    };
    for (const Case& c : cases)
    {
        ConversationGame play;
        play.scripts.Write("intro.varnok", c.file);
        play.small.Begin();
        EXPECT_EQ(play.PlayToEnd(), c.lines) << c.file;
        EXPECT_EQ(play.State().conversationIndex, 2) << c.file;
        EXPECT_EQ(play.Text().scriptOpen, 0) << c.file;
        EXPECT_FALSE(play.Text().script.IsOpen()) << c.file;
        EXPECT_EQ(play.Text().line, "") << c.file;
    }
}

TEST(ConversationTest, AnAtSignBreaksTheLineAndOtherBytesStayAsTheyAre)
{
    ConversationGame play;
    play.scripts.Write("intro.varnok", "a@b\t\xE9.@\n");
    play.small.Begin();
    EXPECT_EQ(play.PlayToEnd(), (std::vector<std::string>{"a\n b\t\xE9.\n "}));

    ConversationGame short3;
    short3.scripts.Write("intro.varnok", "a@b\n");
    short3.small.Begin();
    short3.small.Update(4);
    EXPECT_EQ(short3.Shown(), "a\n b");
    EXPECT_EQ(short3.Text().insertedCount, 1);
    EXPECT_EQ(short3.Text().revealIndex, 4);
}

// Space starts the fade at once, mid-line; the rest of the line is dropped
// when the next line takes over.
TEST(ConversationTest, SpaceFadesTheLineAtOnceAndDropsWhatWasNotTyped)
{
    ConversationGame play;
    const std::string longLine(60, 'x');
    play.scripts.Write("intro.varnok", longLine + "\nnext\n");
    play.small.Begin();
    play.small.Update(10);
    play.small.harness.PressKey(Input::kKeySpace);
    play.small.Update();
    play.small.harness.ReleaseKey(Input::kKeySpace);
    EXPECT_FLOAT_EQ(play.Text().GetOpacity(), 0.975f);

    size_t longest = 0;
    int32_t updates = 1;
    while (play.Shown() != "n" && updates < 100)
    {
        longest = std::max(longest, play.Shown().size());
        play.small.Update();
        ++updates;
    }
    EXPECT_EQ(updates, 41);
    EXPECT_LT(longest, longLine.size());
    EXPECT_EQ(play.Text().skipRequested, 0);
}

// While the game is paused the text is hidden and still; the hold runs on
// the millisecond clock, so a pause longer than the hold fades the line at
// once when the game resumes.
TEST(ConversationTest, APauseHidesAndFreezesTheTextButNotTheHoldClock)
{
    ConversationGame play;
    play.scripts.Write("intro.varnok", "abcdef\nnext\n");
    play.small.Begin();
    play.small.Update(3);
    play.State().paused = 1;
    play.small.Update(40);
    EXPECT_FALSE(play.Text().GetVisible());
    EXPECT_EQ(play.Shown(), "abc") << "no typing while paused";
    play.State().paused = 0;
    play.small.Update(5);
    EXPECT_TRUE(play.Text().GetVisible());
    EXPECT_EQ(play.Shown(), "abcdef");
    EXPECT_EQ(play.Text().GetOpacity(), 1.0f);

    play.State().paused = 1;
    play.small.Update(180);
    EXPECT_EQ(play.Text().GetOpacity(), 1.0f);
    play.State().paused = 0;
    play.small.Update();
    EXPECT_FLOAT_EQ(play.Text().GetOpacity(), 0.975f);
}

// Conversation k plays while the act is k and the conversation index k:
// the intro also in the time trial, the act files only in story mode.
TEST(ConversationTest, TheGameStateChoosesTheFile)
{
    struct Case
    {
        int32_t act;
        int32_t conversation;
        uint8_t timeAttack;
        const char* firstLine;
    };
    const Case cases[] = {
        {1, 1, 0, "intro"}, {1, 1, 1, "intro"}, {2, 2, 0, "two"}, {3, 3, 0, "three"}, {4, 4, 0, "four"},
        {5, 5, 0, "five"},  {2, 2, 1, ""},      {2, 3, 0, ""},    {3, 2, 0, ""},      {1, 2, 0, ""},
    };
    for (const Case& c : cases)
    {
        ConversationGame play;
        play.scripts.Write("intro.varnok", "intro\n");
        play.scripts.Write("act2.varnok", "two\n");
        play.scripts.Write("act3.varnok", "three\n");
        play.scripts.Write("act4.varnok", "four\n");
        play.scripts.Write("act5.varnok", "five\n");
        play.small.Begin();
        play.State().actIndex = c.act;
        play.State().conversationIndex = c.conversation;
        play.State().timeAttack = c.timeAttack;
        play.small.Update(12);
        const std::string expected = c.firstLine;
        EXPECT_EQ(play.Shown(), expected) << c.act << " " << c.conversation << " " << int(c.timeAttack);
        EXPECT_EQ(play.Text().scriptOpen, expected.empty() ? 0 : 1);
    }
}

// A trigger touched while a file is still told restarts the text with its
// own line; the file stays open and goes on after that line, and the next
// act's file waits until the conversation index has caught up.
TEST(ConversationTest, ARestartShowsItsLineAndTheOpenFileGoesOnAfterIt)
{
    ConversationGame play;
    play.scripts.Write("intro.varnok", "first\nsecond\n");
    play.scripts.Write("act2.varnok", "act two\n");
    play.small.Begin();
    play.small.Update(3);
    play.Text().Restart(" Objectives found: 1");
    play.State().actIndex = 2;
    EXPECT_EQ(play.Text().GetZOrder(), 5.0f);

    EXPECT_EQ(play.PlayToEnd(), (std::vector<std::string>{" Objectives found: 1", "second"}));
    EXPECT_EQ(play.State().conversationIndex, 2);
    EXPECT_EQ(play.PlayToEnd(), (std::vector<std::string>{"act two"}));
    EXPECT_EQ(play.State().conversationIndex, 3);
}
} // namespace
