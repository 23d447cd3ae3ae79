#pragma once

#include <cstdint>
#include <vector>

#include "foundation/input/Input_InputRecord.h"
#include "foundation/input/Input_Mouse.h"
#include "framework/saves/Zemira_GameClock.h"

namespace Core
{
class File;
}

namespace Zemira
{
// One recorded frame of a replay: the keyboard's and the mouse's changes of
// that frame (each only when the device reported any), the mouse position,
// the frame time the update ran with and the game's clocks in that update.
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
    GameClock::Reading clock;
};

// What a replay holds besides its frames: the state of the random generator
// at its first frame. Files of the first form hold neither that nor the
// frames' clocks; `timed` is false for them.
struct ReplayOrigin
{
    bool timed = false;
    uint32_t randomState = 0;
};

// The replay data file, written in its second form:
//   the mark "ZRPL", u32 version 2, u32 random state at the first frame,
//   u32 frame count, then per frame the keyboard's changed byte (with, when
//   1, u32 n, n key index bytes, u32 m, m five-byte key records), the same
//   for the mouse's buttons, the mouse x and y (i32), dt (f32), and the
//   game's millisecond clock and calendar seconds (u32 each).
// The first form, still read, is the bare frame count and the frames without
// the two clocks. (Its count could only equal the mark in a file of 18 GB.)
class ReplayData
{
public:
    // A replay holds at most this many keys and buttons a frame, and frame
    // times within (0, kMaxFrameTime].
    static constexpr uint32_t kMaxKeys = 256;
    static constexpr uint32_t kMaxButtons = 3;
    static constexpr float kMaxFrameTime = 0.25f;
    // "ZRPL" read as a little-endian u32.
    static constexpr uint32_t kMark = 0x4C50525Au;
    static constexpr uint32_t kVersion = 2;

    static void Write(Core::File& file, const std::vector<ReplayFrame>& frames, uint32_t randomState);
    // Appends the file's frames (either form) and tells what it holds
    // beyond them; false, with nothing appended and the stream failed, for
    // a file that is cut short, of an unknown version or holds a frame
    // outside the bounds above.
    static bool Read(Core::File& file, std::vector<ReplayFrame>& frames, ReplayOrigin& origin);
};
} // namespace Zemira
