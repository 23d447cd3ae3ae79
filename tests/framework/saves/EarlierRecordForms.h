#pragma once

// A save whose record of what its scripts made is written as saves written
// before the present form carry it: version 1 (no names, classes or places)
// or version 2 (names and classes), neither with a byte count or checksum.
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "foundation/core/Core_MemoryFile.h"
#include "framework/saves/Zemira_MadeObjectsRecord.h"
#include "tests/support/ByteFixture.h"

namespace ReadOnceSaveGame
{
inline std::string WithTheRecordOfVersion(const std::string& save, uint32_t version)
{
    using Record = Zemira::MadeObjectsRecord;
    const size_t at = save.find("ZMADEOBJ");
    EXPECT_NE(at, std::string::npos);
    if (at == std::string::npos)
        return save;
    Core::MemoryFile file(reinterpret_cast<const uint8_t*>(save.data()) + at,
                          static_cast<uint32_t>(save.size() - at));
    Record record;
    record.Read(file);
    EXPECT_FALSE(file.HasFailed());
    ::Test::ByteFixture bytes;
    bytes.Text("ZMADEOBJ").U32(version).U32(static_cast<uint32_t>(record.runs.size()));
    for (const Record::Run& run : record.runs)
    {
        bytes.U32(run.holderPlace).U32(static_cast<uint32_t>(run.made.size()));
        for (const Record::Made& made : run.made)
        {
            if (version >= 2)
                bytes.Str(made.name.c_str()).Str(made.className.c_str());
            bytes.U8(static_cast<uint8_t>(made.fate));
            if (made.fate == Record::Fate::OfTheSave || made.fate == Record::Fate::KeptByTheGame)
                bytes.U32(made.place);
        }
    }
    bytes.U32(static_cast<uint32_t>(record.kept.size()));
    for (const Record::Kept& kept : record.kept)
        bytes.U32(kept.place)
            .Str(kept.name.c_str())
            .Str(kept.className.c_str())
            .U32(kept.collisionHandle)
            .U32(kept.bodyId);
    return save.substr(0, at) + std::string(bytes.data.begin(), bytes.data.end());
}
} // namespace ReadOnceSaveGame
