/*
 * Turns recorded frames into a stream and back. Write and Read must go through the fields in the
 * same order, as nothing in the stream names them; WriteChanges pairs with ReadChanges, and
 * ReadFrame with the body of Write's loop. Read tells the two forms apart by the first number,
 * checks counts before it allocates, and hands frames over only after the last one has passed.
 */
#include "framework/saves/Zemira_ReplayData.h"

#include <cmath>

#include "foundation/core/Core_File.h"

namespace Zemira
{
namespace
{
void WriteChanges(Core::File& file, const std::vector<uint8_t>& indices,
                  const std::vector<Input::InputRecord>& records)
{
    file.WriteUInt32(static_cast<uint32_t>(indices.size()));
    if (!indices.empty())
        file.Write(indices.data(), static_cast<uint32_t>(indices.size()));
    file.WriteUInt32(static_cast<uint32_t>(records.size()));
    // Records go out as their bytes in memory, so a change to the layout of InputRecord changes
    // the file format too.
    for (const Input::InputRecord& record : records)
        file.Write(&record, sizeof record);
}

// Each index names the record at the same place: both lists are as long,
// and no longer than the device has keys or buttons.
bool ReadChanges(Core::File& file, uint32_t limit, std::vector<uint8_t>& indices,
                 std::vector<Input::InputRecord>& records)
{
    const uint32_t count = file.ReadUInt32();
    // The count is tested before the resize, so a damaged one cannot make the vector grow past the
    // limit.
    if (file.HasFailed() || count > limit || !file.CanRead(count))
        return false;
    indices.resize(count);
    if (count != 0)
        file.Read(indices.data(), count);
    const uint32_t recordCount = file.ReadUInt32();
    if (file.HasFailed() || recordCount != count || !file.CanRead(count, sizeof(Input::InputRecord)))
        return false;
    records.resize(count);
    for (Input::InputRecord& record : records)
        file.Read(&record, sizeof record);
    return !file.HasFailed();
}

bool ReadFrame(Core::File& file, bool timed, ReplayFrame& frame)
{
    frame.keyboardChanged = file.ReadBool();
    if (frame.keyboardChanged && !ReadChanges(file, ReplayData::kMaxKeys, frame.keyIndices, frame.keyRecords))
        return false;
    frame.mouseChanged = file.ReadBool();
    if (frame.mouseChanged &&
        !ReadChanges(file, ReplayData::kMaxButtons, frame.buttonIndices, frame.buttonRecords))
        return false;
    frame.mouse.x = file.ReadInt32();
    frame.mouse.y = file.ReadInt32();
    frame.dt = file.ReadFloat();
    if (timed)
    {
        frame.clock.milliseconds = file.ReadUInt32();
        frame.clock.calendarSeconds = file.ReadUInt32();
    }
    // A dt of 0.25 passes; 0, a negative one, infinity and NaN fail the whole read.
    return !file.HasFailed() && std::isfinite(frame.dt) && frame.dt > 0.0f &&
           frame.dt <= ReplayData::kMaxFrameTime;
}
} // namespace

void ReplayData::Write(Core::File& file, const std::vector<ReplayFrame>& frames, uint32_t randomState)
{
    file.WriteUInt32(kMark);
    file.WriteUInt32(kVersion);
    file.WriteUInt32(randomState);
    // The frame in which recording stopped is not part of the replay.
    const uint32_t count = frames.empty() ? 0 : static_cast<uint32_t>(frames.size() - 1);
    // 10 recorded frames give a count of 9 and a single one gives 0; an empty list is set apart
    // because size() - 1 would wrap round.
    file.WriteUInt32(count);
    for (uint32_t i = 0; i < count; ++i)
    {
        const ReplayFrame& frame = frames[i];
        file.WriteBool(frame.keyboardChanged);
        if (frame.keyboardChanged)
            WriteChanges(file, frame.keyIndices, frame.keyRecords);
        file.WriteBool(frame.mouseChanged);
        if (frame.mouseChanged)
            WriteChanges(file, frame.buttonIndices, frame.buttonRecords);
        file.WriteInt32(frame.mouse.x);
        file.WriteInt32(frame.mouse.y);
        file.WriteFloat(frame.dt);
        file.WriteUInt32(frame.clock.milliseconds);
        file.WriteUInt32(frame.clock.calendarSeconds);
    }
}

bool ReplayData::Read(Core::File& file, std::vector<ReplayFrame>& frames, ReplayOrigin& origin)
{
    ReplayOrigin read;
    // Either the mark or, in the first form, already the frame count.
    uint32_t count = file.ReadUInt32();
    if (!file.HasFailed() && count == kMark)
    {
        const uint32_t version = file.ReadUInt32();
        read.timed = true;
        read.randomState = file.ReadUInt32();
        count = file.ReadUInt32();
        if (version != kVersion)
            file.SetFailed();
    }
    // The smallest frame: two changed bytes, x, y and dt (and the clocks).
    const uint64_t minFrameSize = read.timed ? 22 : 14;
    // Two bools and three 4-byte fields make 14, and two 4-byte clocks bring it to 22. Testing the
    // count against that first keeps a damaged one from sizing frameList.
    if (file.HasFailed() || !file.CanRead(count, minFrameSize))
    {
        file.SetFailed();
        return false;
    }
    // Frames collect here first, so a failure midway leaves the caller's frames and origin as they
    // were.
    std::vector<ReplayFrame> frameList(count);
    for (ReplayFrame& frame : frameList)
    {
        if (!ReadFrame(file, read.timed, frame))
        {
            file.SetFailed();
            return false;
        }
    }
    frames.insert(frames.end(), std::make_move_iterator(frameList.begin()),
                  std::make_move_iterator(frameList.end()));
    origin = read;
    return true;
}
} // namespace Zemira
