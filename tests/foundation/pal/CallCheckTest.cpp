/*
 * Tests the pair of calls placed around a platform function: BeginWin32Call records the call site
 * and clears the last error, and CheckWin32Call reports a failure and ends the process with the
 * error code. Most tests run on a fake backend that records message boxes and exits, so the test
 * itself survives a failure. The last one lets a child process really end, to check its exit code
 * and its stderr text.
 */
#include <gtest/gtest.h>

#include <string>

#include "foundation/pal/Internal_SDLBackend.h"
#include "foundation/pal/PAL_CallCheck.h"
#include "foundation/pal/PAL_FakeBackend.h"
#include "foundation/pal/PAL_MessageBox.h"
#include "foundation/pal/PAL_Window.h"

namespace
{
struct CallCheckFixture : ::testing::Test
{
    PAL::FakeBackendScope fake;
    // The mode is not part of the fixture and outlives it, so TearDown sets Stderr again for
    // whatever test runs next.
    void SetUp() override { PAL::SetMessageBoxMode(PAL::MessageBoxMode::Box); }
    void TearDown() override { PAL::SetMessageBoxMode(PAL::MessageBoxMode::Stderr); }
};

TEST_F(CallCheckFixture, PassesWhenTheCallDidNotFailOrLeftNoError)
{
    // Without the clearing in Begin, this old error 5 would be blamed on the next call.
    PAL::SetLastError(5, "stale");
    PAL::BeginWin32Call("DestroyWindow", "Caller", 10, "File");
    EXPECT_EQ(PAL::GetLastError(), 0) << "Begin clears the last error";
    PAL::CheckWin32Call(true); // failed, but no error code: unnoticed
    PAL::SetLastError(5, "Access is denied.");
    PAL::CheckWin32Call(false);
    EXPECT_TRUE(fake->boxes.empty());
    EXPECT_TRUE(fake->exits.empty());
}

TEST_F(CallCheckFixture, AFailureShowsTheReportAndEndsTheProcessWithTheCode)
{
    PAL::BeginWin32Call("SwapBuffers", "Renderer::OGLRenderer::Present", 99, "Internal_OGLRenderer");
    // Set after Begin, which would otherwise wipe it. The check needs both the failed flag and a
    // non-zero error to report anything.
    PAL::SetLastError(6, "The handle is invalid.");
    PAL::CheckWin32Call(true);
    ASSERT_EQ(fake->boxes.size(), 1u);
    EXPECT_EQ(fake->boxes[0].caption, "Error");
    // The report gives the line passed to Begin plus one: 99 becomes 100.
    EXPECT_EQ(fake->boxes[0].text,
              "The \"SwapBuffers\" function failed with error 6: The handle is invalid.\n"
              "Enclosing Function: Renderer::OGLRenderer::Present\n"
              "File: Internal_OGLRenderer\n"
              "Line: 100");
    EXPECT_EQ(fake->boxes[0].icon, PAL::kIconError);
    EXPECT_EQ(PAL::DefaultAnswer(fake->boxes[0].buttonSet), PAL::kAnswerOK);
    EXPECT_EQ(fake->exits, std::vector<int32_t>({6}));
}

TEST_F(CallCheckFixture, FailingWindowTeardownReportsItsFixedSites)
{
    struct Case
    {
        bool failRelease;
        const char* function;
        const char* line;
    };
    for (const Case& c : {Case{true, "wglMakeCurrent", "670"}, Case{false, "DestroyWindow", "677"}})
    {
        // Both rounds share one fake, so records from the first would spoil the counts of the
        // second.
        fake->boxes.clear();
        fake->exits.clear();
        PAL::Window window(64, 64);
        (c.failRelease ? fake->failReleaseWith : fake->failDestroyWith) = 1400;
        window.Destroy();
        ASSERT_EQ(fake->boxes.size(), 1u) << c.function;
        const std::string& text = fake->boxes[0].text;
        EXPECT_EQ(text.rfind(std::string("The \"") + c.function + "\" function failed with error 1400: ", 0),
                  0u)
            << text;
        EXPECT_NE(text.find("\nEnclosing Function: PAL::Window::Destory\nFile: PAL_Window\nLine: " +
                            std::string(c.line)),
                  std::string::npos)
            << text;
        EXPECT_EQ(fake->exits, std::vector<int32_t>({1400}));
    }
}

TEST_F(CallCheckFixture, LongReportsAreCutToTheBuffer)
{
    std::string longName(600, 'x');
    PAL::BeginWin32Call(longName.c_str(), "Caller", 1, "File");
    PAL::SetLastError(2, "The system cannot find the file specified.");
    PAL::CheckWin32Call(true);
    ASSERT_EQ(fake->boxes.size(), 1u);
    // 511 characters and the terminating zero fill 512 bytes. The name alone is longer than that,
    // so the start of the report survives and its tail is lost.
    EXPECT_EQ(fake->boxes[0].text.size(), 511u);
    EXPECT_EQ(fake->boxes[0].text.rfind("The \"xxxx", 0), 0u);
}

// The real process end, in a child process: stderr mode, then exit.
class ExitingFake : public PAL::FakeBackend
{
public:
    // The fake normally just records the exit; here the code goes to the real backend, so the
    // process does end.
    void ExitProcess(int32_t code) override { PAL::SDLBackend().ExitProcess(code); }
};

// Runs in the death test's child. Destroy must not return: if it did, the exit code would be 99
// and the expectation would fail. The backend lives on this stack frame, which is never left
// normally.
void FailTeardownAndExit(int32_t code)
{
    ExitingFake backend;
    PAL::SetBackend(&backend);
    PAL::SetMessageBoxMode(PAL::MessageBoxMode::Stderr);
    PAL::Window window(64, 64);
    backend.failDestroyWith = code;
    window.Destroy();
    std::fprintf(stderr, "still running\n");
    std::_Exit(99);
}

TEST(CallCheckDeathTest, EndsTheProcessWithTheErrorCodeAfterTheReport)
{
    // This style starts the test binary afresh for the child instead of continuing from a fork,
    // which is more reliable when threads may exist.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(FailTeardownAndExit(5), ::testing::ExitedWithCode(5),
                "Error: The \"DestroyWindow\" function failed with error 5: Invalid window handle.\n"
                "Enclosing Function: PAL::Window::Destory\nFile: PAL_Window\nLine: 677");
    // Only the low byte reaches the parent: an error of 256 must not read as success.
    EXPECT_EXIT(FailTeardownAndExit(256), ::testing::ExitedWithCode(1), "error 256");
}
} // namespace
