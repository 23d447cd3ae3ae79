/*
 * Runs a binary file through C stdio as a File stream that either reads or writes. Open closes the
 * previous file first, and a path it refuses leaves no handle, which HasFailed reports as a
 * failure. GetRemaining measures against the size taken at opening, and Peek relies on it before
 * looking ahead. A failure sticks until a later Open succeeds.
 */
#include "foundation/core/Core_DiskFile.h"

#include <cstring>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace Core
{
DiskFile::DiskFile(const char* path, int mode)
{
    Open(path, mode);
}

DiskFile::~DiskFile()
{
    Close();
}

bool DiskFile::Close()
{
    bool closed = true;
    if (handle)
    {
        // Asked before fclose, since HasFailed needs the handle and is true without one.
        closed = !HasFailed();
        if (std::fclose(handle) != 0)
        {
            SetFailed();
            closed = false;
        }
        handle = nullptr;
    }
    size = 0;
    ResetObjectTable();
    return closed;
}

bool DiskFile::Flush()
{
    // fflush first moves stdio's buffer to the system; fsync alone would miss those bytes.
    if (!handle || std::fflush(handle) != 0 || ::fsync(fileno(handle)) != 0)
        SetFailed();
    return !HasFailed();
}

void DiskFile::Open(const char* path, int mode)
{
    Close();
    if (!path || (mode != kRead && mode != kWrite))
        return;
    std::string native(path);
    for (char& c : native)
        if (c == '\\')
            c = '/';
    std::FILE* opened = std::fopen(native.c_str(), mode == kRead ? "rb" : "wb");
    if (!opened)
        return;
    // Only a regular file opens (a directory opens for reading on Linux).
    struct stat info;
    if (fstat(fileno(opened), &info) != 0 || !S_ISREG(info.st_mode))
    {
        std::fclose(opened);
        return;
    }
    handle = opened;
    size = mode == kRead ? static_cast<uint64_t>(info.st_size) : 0;
    // A stream that opens is in its good state again.
    ClearFailed();
}

void DiskFile::Write(const void* bytes, uint32_t count)
{
    if (!handle)
    {
        SetFailed();
        return;
    }
    if (count && std::fwrite(bytes, 1, count, handle) != count)
        SetFailed();
}

void DiskFile::Read(void* bytes, uint32_t count)
{
    std::size_t got = handle && count ? std::fread(bytes, 1, count, handle) : 0;
    // With 4 bytes wanted and 3 left, got is 3, the fourth byte becomes 0 and the stream fails.
    if (got < count)
    {
        std::memset(static_cast<uint8_t*>(bytes) + got, 0, count - got);
        SetFailed();
    }
}

uint64_t DiskFile::GetRemaining() const
{
    if (!handle)
        return 0;
    off_t position = ftello(handle);
    // The position passes size while writing (size is 0 then) or when the file grew after opening;
    // the subtraction below would wrap.
    if (position < 0 || static_cast<uint64_t>(position) > size)
        return 0;
    return size - static_cast<uint64_t>(position);
}

bool DiskFile::Peek(void* bytes, uint32_t count)
{
    if (HasFailed() || GetRemaining() < count)
        return false;
    const off_t position = ftello(handle);
    const std::size_t got = count ? std::fread(bytes, 1, count, handle) : 0;
    // The stream reads on from where it was.
    if (position < 0 || fseeko(handle, position, SEEK_SET) != 0)
        SetFailed();
    return got == count && !HasFailed();
}

bool DiskFile::HasFailed() const
{
    return !handle || File::HasFailed() || std::ferror(handle);
}
} // namespace Core
