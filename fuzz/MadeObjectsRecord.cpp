// Fuzzes the reader of the record a save carries after its last field, of
// what its scripts' "Constructor"s made and of what the game keeps: the
// input as it stands, and the input taken for the body of a record of the
// present form, sealed with its byte count and checksum (which a mutated
// record rarely keeps right, so its body would go unread). A record of the
// present form that reads writes one that reads back and writes the same
// bytes again. (One of an earlier form written in the present form may not
// read back: its objects carry no class to match those the game keeps.)
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "foundation/core/Core_MemoryFile.h"
#include "framework/saves/Zemira_MadeObjectsRecord.h"

namespace
{
void Check(bool condition)
{
    if (!condition)
        std::abort();
}

void ReadAndWriteAgain(const uint8_t* data, size_t size)
{
    Core::MemoryFile file(data, static_cast<uint32_t>(size));
    Zemira::MadeObjectsRecord record;
    record.Read(file);
    if (file.HasFailed() || record.version != Zemira::MadeObjectsRecord::kVersion)
        return;
    Core::MemoryFile written;
    record.Write(written);
    Core::MemoryFile reread(written.GetData(), written.GetSize());
    Zemira::MadeObjectsRecord again;
    again.Read(reread);
    Check(!reread.HasFailed() && reread.GetRemaining() == 0);
    Core::MemoryFile twice;
    again.Write(twice);
    Check(twice.GetSize() == written.GetSize() &&
          std::memcmp(twice.GetData(), written.GetData(), written.GetSize()) == 0);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size > (1u << 20))
        return 0;
    ReadAndWriteAgain(data, size);
    Core::MemoryFile sealed;
    sealed.Write("ZMADEOBJ", 8);
    sealed.WriteUInt32(Zemira::MadeObjectsRecord::kVersion);
    sealed.WriteUInt32(static_cast<uint32_t>(size));
    sealed.Write(data, static_cast<uint32_t>(size));
    sealed.WriteUInt32(
        static_cast<uint32_t>(crc32(crc32(0L, Z_NULL, 0), sealed.GetData(), sealed.GetSize())));
    ReadAndWriteAgain(sealed.GetData(), sealed.GetSize());
    return 0;
}
