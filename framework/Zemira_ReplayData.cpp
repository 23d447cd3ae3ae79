/*
 * Stores recorded input frames in a stream and reads them back, holding each frame read to the
 * limits in ReplayData. Write and Read go through the fields in the same order, with a device's
 * changes present only when its flag is set. Read fills a list of its own first, so the caller's
 * list changes only once each frame has passed.
 */
#include "framework/Zemira_ReplayData.h"

#include <cmath>

#include "foundation/core/Core_File.h"

namespace Zemira
{
namespace
{
// The two lists carry separate counts. Records go out as raw memory, so the layout of InputRecord
// is part of the file format.
void WriteChanges(Core::File& file, const std::vector<uint8_t>& indices,
                  const std::vector<Input::InputRecord>& records)
{
    file.WriteUInt32(static_cast<uint32_t>(indices.size()));
    if (!indices.empty())
        file.Write(indices.data(), static_cast<uint32_t>(indices.size()));
    file.WriteUInt32(static_cast<uint32_t>(records.size()));
    for (const Input::InputRecord& record : records)
        file.Write(&record, sizeof record);
}

// Each index names the record at the same place: both lists are as long,
// and no longer than the device has keys or buttons.
bool ReadChanges(Core::File& file, uint32_t limit, std::vector<uint8_t>& indices,
                 std::vector<Input::InputRecord>& records)
{
    const uint32_t count = file.ReadUInt32();
    // The limit is tested before the resize, so a bad count never sizes the lists.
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

bool ReadFrame(Core::File& file, ReplayFrame& frame)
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
    // Zero, negative, infinite and NaN times are refused, as is 0.3; exactly 0.25 passes.
    return !file.HasFailed() && std::isfinite(frame.dt) && frame.dt > 0.0f &&
           frame.dt <= ReplayData::kMaxFrameTime;
}
} // namespace

void ReplayData::Write(Core::File& file, const std::vector<ReplayFrame>& frames)
{
    // The frame in which recording stopped is not part of the replay.
    const uint32_t count = frames.empty() ? 0 : static_cast<uint32_t>(frames.size() - 1);
    // Ten recorded frames give a count of 9 and a single one gives 0. The empty list is tested
    // apart because size() - 1 would wrap round.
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
    }
}

bool ReplayData::Read(Core::File& file, std::vector<ReplayFrame>& frames)
{
    // The smallest frame: two changed bytes, x, y and dt.
    constexpr uint64_t kMinFrameSize = 14;
    const uint32_t count = file.ReadUInt32();
    // Three frames need at least 42 bytes. Checking this first keeps the list below from being
    // sized by a count the file cannot back.
    if (file.HasFailed() || !file.CanRead(count, kMinFrameSize))
        return false;
    std::vector<ReplayFrame> read(count);
    for (ReplayFrame& frame : read)
    {
        if (!ReadFrame(file, frame))
        {
            // A frame can be refused for its values while the stream itself is still good, so the
            // failure is set here.
            file.SetFailed();
            return false;
        }
    }
    // Moving the frames hands over their index and record lists without copying them; frames
    // already in the caller's list stay in front.
    frames.insert(frames.end(), std::make_move_iterator(read.begin()), std::make_move_iterator(read.end()));
    return true;
}
} // namespace Zemira
