// The real program on an X server of the test's own, driven like a player
// would: its window, its intro on the screen, Enter through the X server,
// the menu, and an orderly end when its process is asked to stop.
//
// Every stage waits for what it needs (the window, a frame on the screen,
// the process's end), not for a set time: on a busy machine each comes
// late, but it comes. The stages' times since the start are printed as they
// are reached, so a run that fails says where it stopped and how long each
// part took. The only limit is a last resort against a hang, well inside
// ctest's own.
//
// That Enter ended the intro is judged on the intro's own clock, read from
// its frames: the intro runs on the real clock, shows its story from its
// tenth second and ends by itself only at its nineteenth. A menu that came
// with no story shown before it came from the key, however slowly the
// machine drew. The wall-clock time from the window to the menu is only
// printed: on a busy machine building the intro and the menu alone can
// take longer than the intro's whole length.
#include <gtest/gtest.h>

#include <signal.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "game/levels/The_Varnok_Intro.h"
#include "tests/support/ChildProcess.h"
#include "tests/support/GLFrame.h"
#include "tests/support/PrivateDisplay.h"

namespace
{
using ::Test::ChildProcess;
using ::Test::MonotonicMilliseconds;

// A copy of the X server's screen in XWD form: a header of big-endian 32-bit
// fields, a colour table, then rows of 32-bit pixels, blue first.
class ScreenFile
{
public:
    ScreenFile() = default;
    explicit ScreenFile(const std::string& path)
    {
        std::ifstream file(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
        if (bytes.size() < 100)
            return;
        width = Field(4);
        height = Field(5);
        pitch = Field(12);
        pixels = Field(0) + Field(19) * 12;
        if (Field(11) != 32 || pixels + uint64_t(pitch) * height > bytes.size())
            width = height = 0;
    }

    // The screen holds the game's 1024 x 768 window (at its top-left corner).
    bool IsValid() const { return width >= 1024 && height >= 768; }

    // y from the top; black outside a valid copy.
    Test::RGB At(uint32_t x, uint32_t y) const
    {
        if (!IsValid())
            return {0, 0, 0};
        const uint8_t* p = &bytes[pixels + size_t(y) * pitch + size_t(x) * 4];
        return {p[2], p[1], p[0]};
    }

private:
    uint32_t Field(int index) const
    {
        const uint8_t* p = &bytes[size_t(index) * 4];
        return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
    }

    std::vector<uint8_t> bytes;
    uint32_t width = 0;
    uint32_t height = 0;
    uint32_t pitch = 0;
    size_t pixels = 0;
};

bool IsWhite(const Test::RGB& c)
{
    return c.r > 240 && c.g > 240 && c.b > 240;
}

// The intro clears to white; its first splash leaves the corners white.
bool IntroShown(const ScreenFile& screen)
{
    for (const auto& [x, y] : {std::pair{20u, 20u}, {1000u, 20u}, {20u, 740u}, {1000u, 740u}})
        if (!IsWhite(screen.At(x, y)))
            return false;
    return true;
}

// The intro's story: white lines of text on black, which the intro shows
// from its tenth second to its eighteenth (left of where the menu has any
// bright pixel; the menu is never this dark where it shows text).
bool IntroStoryShown(const ScreenFile& screen)
{
    for (const auto& [x, y] : {std::pair{20u, 20u}, {1000u, 20u}, {20u, 740u}, {1000u, 740u}})
        if (screen.At(x, y).r >= 10)
            return false;
    for (uint32_t y = 190; y < 470; ++y)
        for (uint32_t x = 300; x < 450; ++x)
            if (IsWhite(screen.At(x, y)))
                return true;
    return false;
}

// The menu is dark, with its highlighted first button ("start") red inside
// and the second ("time trial") grey.
bool MenuShown(const ScreenFile& screen)
{
    const Test::RGB corner = screen.At(50, 50);
    const Test::RGB start = screen.At(330, 235);
    const Test::RGB timeTrial = screen.At(330, 335);
    return corner.r < 80 && start.r >= start.g + 6 && std::abs(timeTrial.r - timeTrial.g) < 6;
}

// The menu has faded in: the lit "start" label's letters are at their full
// brightness. Its fade takes 100 updates, longer than the time in which a click
// after the key that opened the menu starts nothing.
bool MenuFadedIn(const ScreenFile& screen)
{
    for (uint32_t y = 222; y < 248; ++y)
        for (uint32_t x = 455; x < 575; ++x)
            if (const Test::RGB c = screen.At(x, y); c.r > 235 && c.g > 215)
                return true;
    return false;
}

bool IsLit(const Test::RGB& c)
{
    return c.r >= c.g + 6;
}

bool IsGrey(const Test::RGB& c)
{
    return std::abs(c.r - c.g) < 6;
}

// Where the menu's buttons are on the screen: "controls" on the main page, and
// the left part of "full screen" and "mute" once the controls page has
// scrolled in (a button's frame and letters are grey, or red while it is lit).
constexpr uint32_t kControlsX = 400;
constexpr uint32_t kControlsY = 434;
constexpr uint32_t kButtonLeft = 330;
constexpr uint32_t kFullScreenY = 316;
constexpr uint32_t kMuteY = 416;

// The run's clock, its stages and its last-resort limit.
class Stages
{
public:
    // Well inside ctest's limit (300 s), so that a hang is still reported here.
    static constexpr double kLastResortMs = 240000.0;

    double Elapsed() const { return MonotonicMilliseconds() - start; }
    bool TimeLeft() const { return Elapsed() < kLastResortMs; }
    // Printed at once: a run that ctest has to stop still shows how far it got.
    double Reached(const std::string& stage)
    {
        const double at = Elapsed();
        std::printf("executable test: %-40s at %7.0f ms\n", stage.c_str(), at);
        std::fflush(stdout);
        return at;
    }

private:
    double start = MonotonicMilliseconds();
};

std::string ReadText(const std::string& path)
{
    std::ifstream file(path);
    std::string text((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    return text.size() > 3000 ? text.substr(text.size() - 3000) : text;
}

class ExecutableTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The intro must put a frame on the screen within its first nine
        // seconds on the real clock, which a sanitised game at an even share
        // of a machine loaded six times its cores does not (its first frame
        // came after the intro's white had gone). This process, and so the
        // game and the X server it starts, asks for a larger share where it
        // may (as root); elsewhere it runs as it is.
        errno = 0;
        niceness = getpriority(PRIO_PROCESS, 0);
        if (errno == 0)
            setpriority(PRIO_PROCESS, 0, niceness - 10);
        char name[] = "/tmp/varnok-executable-XXXXXX";
        ASSERT_NE(mkdtemp(name), nullptr);
        folder = name;
        display = std::make_unique<::Test::PrivateDisplay>(folder);
    }

    void TearDown() override
    {
        game.Kill();
        display.reset();
        std::filesystem::remove_all(folder);
        setpriority(PRIO_PROCESS, 0, niceness);
    }

    // Why a wait ended early: the game or the server ended, or time ran out.
    std::string WhyStopped()
    {
        if (!game.IsRunning())
            return "the game ended (" + game.DescribeEnd() + "); its output:\n" +
                   ReadText(folder + "/game.log");
        if (!display->IsRunning())
            return "the X server ended; its log:\n" + ReadText(folder + "/xvfb.log");
        return "no sign after " + std::to_string(int(stages.Elapsed())) + " ms (the last-resort limit)";
    }

    // Takes copies of the screen until one passes the check, while the game
    // and the server run and time is left; the last copy taken stays in
    // `seen` either way.
    bool WaitForScreen(const std::function<bool(const ScreenFile&)>& check, ScreenFile& seen)
    {
        while (game.IsRunning() && display->IsRunning() && stages.TimeLeft())
        {
            ScreenFile screen(display->GetScreenFile());
            if (screen.IsValid())
            {
                seen = screen;
                if (check(screen))
                    return true;
            }
            usleep(20000);
        }
        return false;
    }

    // Starts the game on the display (its real video driver and SDL's own
    // signal handling, whatever the test environment set; it reads its
    // resources beside itself) and looks for its window until it is there:
    // only this game can make one on this server. Empty when none came;
    // `windowNotYetAt` is when the last search that found none began, which
    // bounds the intro's start from below: its level is built after the
    // window appears.
    std::string StartGame(double& windowNotYetAt)
    {
        ChildProcess::Options options;
        options.environment = display->GetClientEnvironment();
        options.environment.insert(options.environment.end(), {"SDL_VIDEODRIVER", "SDL_NO_SIGNAL_HANDLERS"});
        options.folder = std::filesystem::path(THE_VARNOK_PROGRAM).parent_path();
        options.outputFile = folder + "/game.log";
        if (!game.Start({THE_VARNOK_PROGRAM}, options))
            return "";
        stages.Reached("game started");
        windowNotYetAt = stages.Elapsed();
        std::string window;
        while (game.IsRunning() && stages.TimeLeft())
        {
            const double searchAt = stages.Elapsed();
            Xdotool({"search", "--onlyvisible", "--pid", std::to_string(game.GetPid())}, &window);
            window = window.substr(0, window.find('\n'));
            if (!window.empty())
                break;
            windowNotYetAt = searchAt;
            usleep(50000);
        }
        return window;
    }

    // Moves the pointer to (x, y) unless it is there already (xdotool's
    // waiting move waits long for a move that moves nothing).
    bool KeepPointerAt(uint32_t x, uint32_t y)
    {
        std::string location;
        Xdotool({"getmouselocation", "--shell"}, &location);
        const std::string wanted = "X=" + std::to_string(x) + "\nY=" + std::to_string(y) + "\n";
        return location.rfind(wanted, 0) == 0 ||
               Xdotool({"mousemove", "--sync", std::to_string(x), std::to_string(y)}) == 0;
    }

    // An xdotool command on the private display.
    int Xdotool(const std::vector<std::string>& arguments, std::string* output = nullptr)
    {
        std::vector<std::string> command = {"xdotool"};
        command.insert(command.end(), arguments.begin(), arguments.end());
        return ::Test::RunTool(command, output, display->GetClientEnvironment(),
                               std::max(1000.0, Stages::kLastResortMs - stages.Elapsed()));
    }

    Stages stages;
    int niceness = 0;
    std::string folder;
    std::unique_ptr<::Test::PrivateDisplay> display;
    ChildProcess game;
};

// The real program: it opens its window on the intro, Enter (a real key
// press through the X server) skips to the menu before the intro's own 19
// seconds are up, and the game ends normally when its process is asked to
// stop (SDL turns the signal into a quit).
TEST_F(ExecutableTest, TheGamePlaysTheIntroSkipsToTheMenuOnEnterAndQuitsWhenItsProcessIsStopped)
{
    ASSERT_TRUE(display->Start(Stages::kLastResortMs)) << display->GetError();
    stages.Reached("Xvfb up on " + display->GetName());

    double windowNotYetAt = 0.0;
    const std::string window = StartGame(windowNotYetAt);
    ASSERT_FALSE(window.empty()) << "no window: " << WhyStopped();
    stages.Reached("window (none yet at " + std::to_string(int(windowNotYetAt)) + " ms)");

    ScreenFile screen;
    ASSERT_TRUE(WaitForScreen(IntroShown, screen))
        << "no intro (corners " << screen.At(20, 20) << " " << screen.At(1000, 740) << "): " << WhyStopped();
    stages.Reached("intro seen");
    // A frame on the screen means the game has updated once, which is when
    // its keyboard stops ignoring keys held from before: a press now is a
    // new one. Enter is tapped, as a player skips the intro: the game keeps a
    // press that comes and goes between two of its updates until an update
    // sees it, however long a frame takes. A key held on into the menu is
    // pressed there too once the menu's keyboard stops waiting for it to be
    // let go (120 updates at most), which starts the game.
    Xdotool({"windowfocus", "--sync", window});
    ASSERT_EQ(Xdotool({"key", "Return"}), 0);
    stages.Reached("Enter pressed");
    bool storySeen = false;
    const bool menuSeen = WaitForScreen(
        [&](const ScreenFile& seen)
        {
            storySeen = storySeen || IntroStoryShown(seen);
            return MenuShown(seen);
        },
        screen);
    ASSERT_TRUE(menuSeen) << "no menu (corner " << screen.At(50, 50) << ", start " << screen.At(330, 235)
                          << ", time trial " << screen.At(330, 335) << "): " << WhyStopped();
    const double menuAt = stages.Reached("menu seen");
    std::printf("executable test: the menu came %.0f ms after the window\n", menuAt - windowNotYetAt);
    EXPECT_FALSE(storySeen) << "the intro reached its story (its tenth second) before the menu came";
    std::string title;
    Xdotool({"getwindowname", window}, &title);
    EXPECT_EQ(title, "The_Varnok\n");
    std::string geometry;
    Xdotool({"getwindowgeometry", "--shell", window}, &geometry);
    // The game's 1024 x 768 (Xvfb offers just that one mode for full screen).
    EXPECT_NE(geometry.find("WIDTH=1024\nHEIGHT=768\n"), std::string::npos) << geometry;

    ASSERT_TRUE(game.IsRunning()) << WhyStopped();
    game.Signal(SIGTERM);
    while (game.IsRunning() && stages.TimeLeft())
        usleep(20000);
    stages.Reached("game ended (" + game.DescribeEnd() + ")");
    EXPECT_EQ(game.DescribeEnd(), "exit 0") << ReadText(folder + "/game.log");
}

// Full screen turned off and on again from the menu's controls page, on a
// screen larger than the game's 1024 x 768 and without a window manager: the
// window keeps its size and place whichever way full screen is (SDL's record
// of it takes the display mode's size while full screen is on), and after
// every switch the button the player points at is the one that lights.
TEST_F(ExecutableTest, AfterEveryFullScreenSwitchTheMenuLightsTheButtonThePlayerPointsAt)
{
    display = std::make_unique<::Test::PrivateDisplay>(folder, 1280, 1024);
    ASSERT_TRUE(display->Start(Stages::kLastResortMs)) << display->GetError();
    stages.Reached("Xvfb 1280 x 1024 up on " + display->GetName());
    double windowNotYetAt = 0.0;
    const std::string window = StartGame(windowNotYetAt);
    ASSERT_FALSE(window.empty()) << "no window: " << WhyStopped();
    stages.Reached("window");

    // The pointer starts in the middle of the larger screen, where the menu
    // has "credits", which would light in place of "start": it goes where it
    // starts on the game's own screen, on no button.
    ASSERT_EQ(Xdotool({"mousemove", "--sync", "512", "384"}), 0);
    ScreenFile screen;
    ASSERT_TRUE(WaitForScreen(IntroShown, screen)) << "no intro: " << WhyStopped();
    Xdotool({"windowfocus", "--sync", window});
    ASSERT_EQ(Xdotool({"key", "Return"}), 0);
    ASSERT_TRUE(WaitForScreen(MenuShown, screen)) << "no menu: " << WhyStopped();
    ASSERT_TRUE(WaitForScreen(MenuFadedIn, screen)) << "the menu does not fade in: " << WhyStopped();
    stages.Reached("menu faded in");

    // The player points at "full screen" or "mute" and waits until the game
    // lights that one and not the other. A switch of full screen puts the
    // pointer back where SDL last saw it in the window (the click's place, when
    // the move came after the click but before the switch): the hand stays on
    // the button, and the pointer is brought back to it.
    auto pointAt = [&](uint32_t y)
    {
        const uint32_t other = y == kFullScreenY ? kMuteY : kFullScreenY;
        return WaitForScreen(
            [&](const ScreenFile& seen) {
                return KeepPointerAt(512, y) && IsLit(seen.At(kButtonLeft, y)) &&
                       IsGrey(seen.At(kButtonLeft, other));
            },
            screen);
    };
    // "controls" on the main page turns to the controls page.
    ASSERT_EQ(Xdotool({"mousemove", "--sync", "512", std::to_string(kControlsY)}), 0);
    ASSERT_TRUE(
        WaitForScreen([](const ScreenFile& seen) { return IsLit(seen.At(kControlsX, kControlsY)); }, screen))
        << WhyStopped();
    ASSERT_EQ(Xdotool({"click", "1"}), 0);
    ASSERT_TRUE(pointAt(kMuteY)) << "no controls page: " << WhyStopped();
    stages.Reached("controls page");

    for (int toggle = 1; toggle <= 3; ++toggle)
    {
        SCOPED_TRACE("full screen switched " + std::to_string(toggle) + " times");
        ASSERT_TRUE(pointAt(kFullScreenY))
            << "the pointer does not land where the player points: " << WhyStopped();
        ASSERT_EQ(Xdotool({"click", "1"}), 0);
        stages.Reached("full screen switch " + std::to_string(toggle));
        ASSERT_TRUE(pointAt(kMuteY)) << "the pointer does not land where the player points: " << WhyStopped();
        std::string geometry;
        Xdotool({"getwindowgeometry", "--shell", window}, &geometry);
        EXPECT_NE(geometry.find("X=0\nY=0\nWIDTH=1024\nHEIGHT=768\n"), std::string::npos) << geometry;
    }
}
} // namespace
