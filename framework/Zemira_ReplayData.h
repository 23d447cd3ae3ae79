#pragma once

#include <cstdint>
#include <vector>

#include "foundation/input/Input_InputRecord.h"
#include "foundation/input/Input_Mouse.h"

namespace Core
{
class File;
}

namespace Zemira
{
// One recorded frame of a replay: the keyboard's and the mouse's changes of
// that frame (each only when the device reported any), the mouse position
// and the frame time the update ran with.
struct ReplayFrame
{
    bool keyboardChanged = false;
    std::vector<uint8_t> keyIndices;
    std::vector<Input::InputRecord> keyRecords;
    bool mouseChanged = false;
    Input::MouseChangeHeader mouse;
    std::vector<uint8_t> buttonIndices;
    std::vector<Input::InputRecord> buttonRecords;
    float dt = 0.0f;
};

// The replay data file: a u32 frame count, then per frame the keyboard's
// changed byte (with, when 1, u32 n, n key index bytes, u32 m, m five-byte
// key records), the same for the mouse's buttons, the mouse x and y (i32)
// and dt (f32).
class ReplayData
{
public:
    // A replay holds at most this many keys and buttons a frame, and frame
    // times within (0, kMaxFrameTime].
    static constexpr uint32_t kMaxKeys = 256;
    static constexpr uint32_t kMaxButtons = 3;
    static constexpr float kMaxFrameTime = 0.25f;

    static void Write(Core::File& file, const std::vector<ReplayFrame>& frames);
    // Appends the file's frames; false, with nothing appended and the stream
    // failed, for a file that is cut short or holds a frame outside the
    // bounds above.
    static bool Read(Core::File& file, std::vector<ReplayFrame>& frames);
};
} // namespace Zemira
