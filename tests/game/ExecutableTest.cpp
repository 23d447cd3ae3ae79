#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "tests/support/GLFrame.h"

namespace
{
// What the script reports on its standard output, one "key value" per line.
std::string RunCommand(const std::string& command)
{
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r"))
    {
        char buffer[256];
        while (std::fgets(buffer, sizeof buffer, pipe))
            output += buffer;
        pclose(pipe);
    }
    return output;
}

// A copy of the X server's screen in XWD form: a header of big-endian 32-bit
// fields, a colour table, then rows of 32-bit pixels, blue first.
class ScreenFile
{
public:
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

    bool IsValid() const { return width == 1024 && height == 768; }

    // y from the top.
    Test::RGB At(uint32_t x, uint32_t y) const
    {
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

// The real program on a private Xvfb: it opens its window on the intro,
// Enter (a real key press through the X server) skips to the menu before the
// intro's own 19 seconds are up, and the game ends normally when its process
// is asked to stop (SDL turns the signal into a quit). The frames the script
// judged by are checked again here.
TEST(ExecutableTest, TheGamePlaysTheIntroSkipsToTheMenuOnEnterAndQuitsWhenItsProcessIsStopped)
{
    char folder[] = "/tmp/varnok-screen-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    const std::string script = std::string(GAME_TEST_DATA_DIR) + "/run-executable.sh";
    const std::string output =
        RunCommand(std::string("env -u DISPLAY XVFB_FBDIR='") + folder + "' '" + WITH_DISPLAY_SCRIPT + "' '" +
                   script + "' '" + THE_VARNOK_PROGRAM + "' '" + folder + "' 2>&1");
    EXPECT_NE(output.find("window The_Varnok\n"), std::string::npos) << output;
    // The game's 1024 x 768 (Xvfb offers just that one mode for full screen).
    EXPECT_NE(output.find("size 1024 768\n"), std::string::npos) << output;
    EXPECT_NE(output.find("intro seen\n"), std::string::npos) << output;
    const size_t menu = output.find("menu after ");
    ASSERT_NE(menu, std::string::npos) << output;
    // Before the intro would have ended by itself.
    EXPECT_LT(std::atoi(output.c_str() + menu + 11), 18000) << output;
    EXPECT_NE(output.find("running yes\n"), std::string::npos) << output;
    EXPECT_NE(output.find("exit 0\n"), std::string::npos) << output;

    const ScreenFile intro(std::string(folder) + "/intro.xwd");
    const ScreenFile menuScreen(std::string(folder) + "/menu.xwd");
    std::filesystem::remove_all(folder);
    ASSERT_TRUE(intro.IsValid());
    ASSERT_TRUE(menuScreen.IsValid());
    // The intro: the white clear in every corner.
    for (const auto& [x, y] : {std::pair{20u, 20u}, {1000u, 20u}, {20u, 740u}, {1000u, 740u}})
        EXPECT_TRUE(IsWhite(intro.At(x, y))) << x << "," << y << ": " << intro.At(x, y);
    // The menu: the dark background, "start" highlighted red, "time trial"
    // below it plain grey.
    const ::Test::RGB corner = menuScreen.At(50, 50);
    EXPECT_LT(corner.r, 80) << corner;
    const ::Test::RGB start = menuScreen.At(330, 235);
    EXPECT_GE(start.r, start.g + 6) << start;
    const ::Test::RGB timeTrial = menuScreen.At(330, 335);
    EXPECT_LT(std::abs(timeTrial.r - timeTrial.g), 6) << timeTrial;
}
} // namespace
