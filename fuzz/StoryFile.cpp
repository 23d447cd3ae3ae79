// libFuzzer target over the story files: the bytes become a file of the
// Scripts folder beside the program, which a story text then tells to its
// end with Space held (each line fades at once). After every update what is
// on screen must be the typed part of the line, each '@' turned into its
// break, and the story must end within a bound set by the file's size.
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

#include "foundation/pal/PAL_FileSystem.h"
#include "game/levels/The_Varnok_StoryText.h"

namespace
{
void Check(bool condition)
{
    if (!condition)
        __builtin_trap();
}

class FuzzStory : public StoryText
{
public:
    using StoryText::OpenScript;
    using StoryText::StartTelling;
    using StoryText::Tell;
    bool ended = false;

protected:
    void OnScriptEnded() override { ended = true; }
};

// This process's story file, beside the program. It is removed once open.
const std::string& FileName()
{
    static const std::string name = "fuzz-" + std::to_string(getpid()) + ".varnok";
    return name;
}

const std::string& FilePath()
{
    static const std::string path = []
    {
        const std::string folder = std::string(PAL::GetExecutableDirectory()) + "/Scripts";
        std::error_code ignored;
        std::filesystem::create_directories(folder, ignored);
        return folder + "/" + FileName();
    }();
    return path;
}

// What the screen shows of `line` once `typed` characters are typed.
std::string Expected(const std::string& line, size_t typed)
{
    std::string shown;
    for (size_t i = 0; i < typed && i < line.size(); ++i)
        shown += line[i] == '@' ? std::string("\n ") : std::string(1, line[i]);
    return shown;
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FILE* file = std::fopen(FilePath().c_str(), "wb");
    if (!file)
        return 0;
    std::fwrite(data, 1, size, file);
    std::fclose(file);

    FuzzStory story;
    story.StartTelling();
    story.OpenScript(FileName().c_str());
    std::remove(FilePath().c_str());
    // Every line takes at most 42 updates (41 to fade, one to read the next).
    const size_t bound = (size + 2) * 42;
    size_t bytesShown = 0;
    for (size_t update = 0; update < bound && !story.ended; ++update)
    {
        story.skipRequested = 1;
        story.Tell();
        const std::string line = story.line.ToStdString();
        Check(line.find('\n') == std::string::npos);
        Check(story.revealIndex >= 0 && static_cast<size_t>(story.revealIndex) <= line.size() + 1);
        const std::string expected = Expected(line, static_cast<size_t>(story.revealIndex));
        Check(story.shownText.ToStdString() == expected);
        Check(story.GetText().ToStdString() == expected);
        Check(static_cast<size_t>(story.insertedCount) +
                  std::min(static_cast<size_t>(story.revealIndex), line.size()) ==
              expected.size());
        bytesShown = std::max(bytesShown, line.size());
    }
    Check(story.ended);
    Check(bytesShown <= size);
    Check(!story.script.IsOpen());
    return 0;
}
