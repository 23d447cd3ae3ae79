/*
 * Checks the two ways a message box can be answered: written to stderr with a default answer, or
 * handed to the platform, here a fake that records the box and replies with boxAnswer. The mode is
 * state shared by the whole process, so each test sets or resets it before relying on it.
 */
#include <gtest/gtest.h>

#include "foundation/pal/PAL_FakeBackend.h"
#include "foundation/pal/PAL_MessageBox.h"

namespace
{
struct MessageBoxFixture : ::testing::Test
{
    PAL::FakeBackendScope fake;
    // The mode outlives the fixture; putting stderr back keeps later tests from asking for a real
    // box.
    void TearDown() override { PAL::SetMessageBoxMode(PAL::MessageBoxMode::Stderr); }
};

TEST_F(MessageBoxFixture, StderrModeWritesTheTextAndAnswersWithTheDefaultButton)
{
    PAL::SetMessageBoxMode(PAL::MessageBoxMode::Stderr);
    struct Case
    {
        int32_t buttonSet, answer;
    };
    // The answer depends on the button set alone: 134 gives 2 and 72 gives 0, while 0 and -5 fall
    // back to 32.
    const Case cases[] = {{34, 32}, {66, 64}, {72, 0}, {272, 256}, {274, 256},
                          {134, 2}, {32, 32}, {0, 32}, {-5, 32}};
    for (const Case& c : cases)
    {
        ::testing::internal::CaptureStderr();
        int32_t answer = PAL::ShowMessageBox("Script Error", "bad.lua:3: unexpected symbol", 3, c.buttonSet);
        std::string written = ::testing::internal::GetCapturedStderr();
        EXPECT_EQ(answer, c.answer) << c.buttonSet;
        EXPECT_EQ(written, "Script Error: bad.lua:3: unexpected symbol\n");
    }
    EXPECT_TRUE(fake->boxes.empty());
}

TEST_F(MessageBoxFixture, BoxModeHandsTheBoxToThePlatform)
{
    PAL::SetMessageBoxMode(PAL::MessageBoxMode::Box);
    fake->boxAnswer = PAL::kAnswerNo;
    EXPECT_EQ(PAL::ShowMessageBox("Question", "Quit?", 4, 272), 16);
    fake->boxAnswer = PAL::kAnswerAbort;
    EXPECT_EQ(PAL::ShowMessageBox("Problem", "Retry?", 2, 72), 0);
    ASSERT_EQ(fake->boxes.size(), 2u);
    EXPECT_EQ(fake->boxes[0].caption, "Question");
    EXPECT_EQ(fake->boxes[0].text, "Quit?");
    EXPECT_EQ(fake->boxes[0].icon, 4);
    EXPECT_EQ(fake->boxes[0].buttonSet, 272);
}

TEST_F(MessageBoxFixture, DefaultModeFollowsTheVideoDriver)
{
    // Without this the stderr mode left by an earlier TearDown would still win over the driver.
    PAL::ResetMessageBoxMode();
    const std::pair<const char*, PAL::MessageBoxMode> cases[] = {
        {"x11", PAL::MessageBoxMode::Box},          {"wayland", PAL::MessageBoxMode::Box},
        {"offscreen", PAL::MessageBoxMode::Stderr}, {"dummy", PAL::MessageBoxMode::Stderr},
        {"", PAL::MessageBoxMode::Stderr},
    };
    for (const auto& [driver, mode] : cases)
    {
        // Nothing is reset between passes, so the mode must be worked out anew at each call and
        // not remembered.
        fake->videoDriver = driver;
        EXPECT_EQ(PAL::GetMessageBoxMode(), mode) << driver;
    }
    fake->videoDriver = "x11";
    PAL::SetMessageBoxMode(PAL::MessageBoxMode::Stderr);
    EXPECT_EQ(PAL::GetMessageBoxMode(), PAL::MessageBoxMode::Stderr) << "a set mode wins";
}
} // namespace
