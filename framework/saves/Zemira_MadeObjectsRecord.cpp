/*
 * Writes and reads the record of made and kept objects that a save can carry. Writing builds the
 * body in memory, then puts out a head, the body and a checksum over both. Reading checks the head
 * first; a version 3 body is then checked as a whole and parsed from a memory copy, while older
 * ones are parsed straight from the stream. Both paths share one body parser, which takes its
 * layout from the version member, so that must be set before it runs. Broken rules are reported by
 * failing the stream, and what was parsed until then stays in the vectors.
 */
#include "framework/saves/Zemira_MadeObjectsRecord.h"

#include <zlib.h>

#include <cstring>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/core/Core_File.h"
#include "foundation/core/Core_MemoryFile.h"

namespace Zemira
{
namespace
{
// Eight characters with no terminating zero, so it is compared by size with memcmp and never as a
// C string.
constexpr char kBeginning[8] = {'Z', 'M', 'A', 'D', 'E', 'O', 'B', 'J'};
// The fewest bytes a run, an object a run made (by version) and a kept
// object take.
constexpr uint64_t kLeastRun = 8;
// Indexed by version. Version 1 has only the fate byte; version 2 adds two u32 string lengths (4 +
// 4 + 1 = 9); version 3 adds two floats (9 + 8 = 17).
constexpr uint64_t kLeastMade[] = {0, 1, 9, 17};
// Three u32 fields and two empty strings of a u32 length each: 12 + 8 = 20.
constexpr uint64_t kLeastKept = 20;

// The record's beginning, version and byte count.
void WriteRecordHead(Core::File& file, uint32_t version, uint32_t bodySize)
{
    file.Write(kBeginning, sizeof(kBeginning));
    file.WriteUInt32(version);
    file.WriteUInt32(bodySize);
}

// The checksum of the record's head and body, as written.
uint32_t RecordChecksum(uint32_t version, const uint8_t* body, uint32_t bodySize)
{
    // The head is made again by the function that writes it, so writer and reader sum the same
    // bytes.
    Core::MemoryFile head;
    WriteRecordHead(head, version, bodySize);
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, head.GetData(), head.GetSize());
    crc = crc32(crc, body, bodySize);
    return static_cast<uint32_t>(crc);
}
} // namespace

void MadeObjectsRecord::Write(Core::File& file) const
{
    // The head holds the body's size and comes before it, so the body has to be complete first.
    Core::MemoryFile body;
    WriteBody(body);
    WriteRecordHead(file, kVersion, body.GetSize());
    file.Write(body.GetData(), body.GetSize());
    file.WriteUInt32(RecordChecksum(kVersion, body.GetData(), body.GetSize()));
}

void MadeObjectsRecord::WriteBody(Core::File& file) const
{
    file.WriteUInt32(static_cast<uint32_t>(runs.size()));
    for (const Run& run : runs)
    {
        file.WriteUInt32(run.holderPlace);
        file.WriteUInt32(static_cast<uint32_t>(run.made.size()));
        for (const Made& made : run.made)
        {
            Core::WriteCoreString(file, made.name);
            Core::WriteCoreString(file, made.className);
            file.WriteFloat(made.position.x);
            file.WriteFloat(made.position.y);
            file.WriteByte(static_cast<uint8_t>(made.fate));
            // Only these two fates are followed by a place; ReadBody must branch the same way or
            // every later field shifts.
            if (made.fate == Fate::OfTheSave || made.fate == Fate::KeptByTheGame)
                file.WriteUInt32(made.place);
        }
    }
    file.WriteUInt32(static_cast<uint32_t>(kept.size()));
    for (const Kept& object : kept)
    {
        file.WriteUInt32(object.place);
        Core::WriteCoreString(file, object.name);
        Core::WriteCoreString(file, object.className);
        file.WriteUInt32(object.collisionHandle);
        file.WriteUInt32(object.bodyId);
    }
}

bool MadeObjectsRecord::Follows(Core::File& file)
{
    char next[sizeof(kBeginning)];
    return !file.HasFailed() && file.Peek(next, sizeof(next)) &&
           std::memcmp(next, kBeginning, sizeof(next)) == 0;
}

void MadeObjectsRecord::Read(Core::File& file)
{
    runs.clear();
    kept.clear();
    char beginning[sizeof(kBeginning)] = {};
    file.Read(beginning, sizeof(beginning));
    version = file.ReadUInt32();
    if (std::memcmp(beginning, kBeginning, sizeof(beginning)) != 0 || version < 1 || version > kVersion)
        file.SetFailed();
    // Past this point the version is 1 to 3, which keeps the index into kLeastMade in range.
    if (file.HasFailed())
        return;
    if (version < 3)
    {
        ReadBody(file);
        return;
    }
    // The body is read from its bytes once the checksum has vouched for
    // them, and is all of them.
    const uint32_t bodySize = file.ReadUInt32();
    // Checked before the allocation, so a damaged size can't ask for up to 4 GB.
    if (!file.CanRead(bodySize))
        return;
    std::vector<uint8_t> bytes(bodySize);
    file.Read(bytes.data(), bodySize);
    const uint32_t checksum = file.ReadUInt32();
    if (file.HasFailed() || checksum != RecordChecksum(version, bytes.data(), bodySize))
    {
        file.SetFailed();
        return;
    }
    // This stream has a failure state of its own, which has to be carried over to the caller's
    // stream below.
    Core::MemoryFile body(bytes.data(), bodySize);
    ReadBody(body);
    if (body.HasFailed() || body.GetRemaining() != 0)
        file.SetFailed();
}

void MadeObjectsRecord::ReadBody(Core::File& file)
{
    const uint32_t runCount = file.ReadUInt32();
    if (!file.CanRead(runCount, kLeastRun))
        return;
    // Declared outside the loop over runs, so a place named by two different runs fails as well.
    std::unordered_set<uint32_t> ofTheSave;
    // The objects a run made that the game keeps, by their places in its list.
    std::unordered_map<uint32_t, const Made*> keptMade;
    runs.resize(runCount);
    for (uint32_t i = 0; i < runCount && !file.HasFailed(); ++i)
    {
        Run& run = runs[i];
        run.holderPlace = file.ReadUInt32();
        // Places must rise strictly from 1 up: 3, 7, 7 fails at the third run.
        if (run.holderPlace == 0 || (i > 0 && run.holderPlace <= runs[i - 1].holderPlace))
            file.SetFailed();
        const uint32_t count = file.ReadUInt32();
        if (!file.CanRead(count, kLeastMade[version]))
            return;
        // Sized once, before keptMade takes pointers to the elements; growing it later would leave
        // them dangling.
        run.made.resize(count);
        for (Made& made : run.made)
        {
            if (version != 1)
            {
                Core::ReadCoreString(file, made.name);
                Core::ReadCoreString(file, made.className);
            }
            if (version >= 3)
            {
                made.position.x = file.ReadFloat();
                made.position.y = file.ReadFloat();
            }
            const uint8_t fate = file.ReadByte();
            // The enum's underlying type is uint8_t, so any byte can be cast; an unknown one, such
            // as 9, reaches the last branch and fails.
            made.fate = static_cast<Fate>(fate);
            if (made.fate == Fate::OfTheSave)
            {
                made.place = file.ReadUInt32();
                if (made.place == 0 || !ofTheSave.insert(made.place).second)
                    file.SetFailed();
            }
            else if (made.fate == Fate::KeptByTheGame)
            {
                made.place = file.ReadUInt32();
                if (!keptMade.emplace(made.place, &made).second)
                    file.SetFailed();
            }
            else if (made.fate != Fate::Ended && made.fate != Fate::KeptByScripts)
            {
                file.SetFailed();
            }
            if (file.HasFailed())
                return;
        }
    }
    const uint32_t keptCount = file.ReadUInt32();
    if (!file.CanRead(keptCount, kLeastKept))
        return;
    kept.resize(keptCount);
    for (uint32_t i = 0; i < keptCount && !file.HasFailed(); ++i)
    {
        Kept& object = kept[i];
        object.place = file.ReadUInt32();
        if (i > 0 && object.place <= kept[i - 1].place)
            file.SetFailed();
        Core::ReadCoreString(file, object.name);
        Core::ReadCoreString(file, object.className);
        object.collisionHandle = file.ReadUInt32();
        object.bodyId = file.ReadUInt32();
        // A run's object the game keeps is of the class it is kept as.
        if (const auto made = keptMade.find(object.place); made != keptMade.end())
        {
            // Version 1 reads no class for made objects, so there is nothing to compare.
            if (version != 1 && made->second->className != object.className)
                file.SetFailed();
            // What is still in the map after the loop has no kept object to match.
            keptMade.erase(made);
        }
    }
    // Every object a run made that the game keeps is one of its kept objects.
    if (!keptMade.empty())
        file.SetFailed();
}
} // namespace Zemira
