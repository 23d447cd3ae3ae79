#pragma once

#include <cstdint>
#include <cstdio>

#include "foundation/core/Core_File.h"

namespace Core
{
// A stream over a binary file. Mode 0 reads, mode 1 writes (creating or
// truncating); any other mode opens nothing. Paths may use '\' separators.
class DiskFile : public File
{
public:
    static constexpr int kRead = 0;
    static constexpr int kWrite = 1;

    DiskFile() = default;
    DiskFile(const char* path, int mode);
    ~DiskFile() override;

    // Closes what is open (restarting object ids), then opens the path.
    void Open(const char* path, int mode);
    // False when the stream had failed or the system could not finish
    // writing the file (a full disk shows here at the latest).
    bool Close();
    // Hands what was written to the system and waits until it is on the
    // disk; false (and the stream failed) when that does not succeed.
    bool Flush();

    void Write(const void* bytes, uint32_t count) override;
    void Read(void* bytes, uint32_t count) override;
    uint64_t GetRemaining() const override;
    bool Peek(void* bytes, uint32_t count) override;
    // True when no file is open or the stream is not in its good state.
    bool HasFailed() const override;

private:
    std::FILE* handle = nullptr;
    uint64_t size = 0;
};
} // namespace Core
